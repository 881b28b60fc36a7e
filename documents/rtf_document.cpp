#include "documents/rtf_document.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <array>

namespace {

using Kind = RtfToken::Kind;

// A template is a page or two of text with perhaps a picture; these are far beyond any,
// and keep a damaged or hostile file from taking the machine's memory (a token of the
// text costs some tens of bytes).
constexpr qint64 kMaxSourceBytes = 64 * 1024 * 1024;
// Checked before each token is read, so run fails as soon as the count passes this limit.
constexpr size_t kMaxTokens = 2 * 1024 * 1024;

// Destinations whose content is no text of the document. Any group opened with \* is one
// too.
bool isHiddenDestination(const QByteArray& word) {
    // Consulted only for the first control word of a group: "{\fonttbl ...}" hides its group, but
    // an \info that is not first in its group hides nothing.
    static const QSet<QByteArray> words{"fonttbl",
                                        "colortbl",
                                        "stylesheet",
                                        "info",
                                        "pict",
                                        "object",
                                        "fldinst",
                                        "listtable",
                                        "listoverridetable",
                                        "rsidtbl",
                                        "generator",
                                        "xmlnstbl",
                                        "themedata",
                                        "colorschememapping",
                                        "latentstyles",
                                        "datastore",
                                        "pgdsctbl",
                                        "revtbl",
                                        "filetbl",
                                        "nonshppict",
                                        "bkmkstart",
                                        "bkmkend",
                                        "fldtype",
                                        "template"};
    return words.contains(word);
}

// Control words that read as a character of the text.
char16_t separatorOf(const QByteArray& word) {
    // The character returned makes the control visible to readText: \par reads as '\r', so find
    // can locate a paragraph end, while matchAll never matches across it.
    if (word == "par" || word == "sect")
        return u'\r';
    if (word == "cell" || word == "row" || word == "nestcell" || word == "nestrow")
        return u'\a';
    if (word == "line")
        return u'\v';
    if (word == "tab")
        return u'\t';
    if (word == "page")
        return u'\f';
    return 0;
}

char16_t characterOf(const QByteArray& word) {
    if (word == "emdash")
        return u'\u2014';
    if (word == "endash")
        return u'\u2013';
    if (word == "lquote")
        return u'\u2018';
    if (word == "rquote")
        return u'\u2019';
    if (word == "ldblquote")
        return u'\u201C';
    if (word == "rdblquote")
        return u'\u201D';
    if (word == "bullet")
        return u'\u2022';
    return 0;
}

// The characters of one code page by byte, for \'xx and raw bytes above 127.
std::array<char16_t, 256> codePage(int number) {
    std::array<char16_t, 256> table{};
    QByteArray bytes(256, '\0');
    for (int i = 0; i < 256; ++i)
        bytes[i] = char(i);
    // For an unknown code page number the decoder is invalid, and for a multi-byte page the
    // decoded length is not 256. In both cases each byte maps to the code point of the same value.
    QStringDecoder decoder(QByteArray("windows-" + QByteArray::number(number)).constData());
    const QString decoded = decoder.isValid() ? decoder.decode(bytes) : QString();
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = decoded.size() == 256 ? decoded.at(i).unicode() : char16_t(i);
    return table;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether the source ends in a control word without its delimiter ("\b", "\fs24"): what
// follows it directly would be read as part of the word, its number or its delimiter.
bool endsInBareControlWord(const QByteArray& src) {
    // Walks back over digits, an optional minus, then letters, then backslashes. For "{\fs24" it
    // passes "24" and "fs" and finds one backslash, so the result is true. For "\\fs24" it finds
    // two backslashes, which are escaped text, so the result is false.
    qsizetype i = src.size();
    qsizetype digits = 0;
    while (i > 0 && isDigit(src[i - 1])) {
        --i;
        ++digits;
    }
    if (digits > 0 && i > 0 && src[i - 1] == '-')
        --i;
    qsizetype letters = 0;
    while (i > 0 && isLetter(src[i - 1])) {
        --i;
        ++letters;
    }
    if (letters == 0)
        return false;
    // An odd run of backslashes starts a control word; an even one is escaped backslashes
    // followed by text.
    qsizetype slashes = 0;
    while (i > 0 && src[i - 1] == '\\') {
        --i;
        ++slashes;
    }
    return slashes % 2 == 1;
}

// Whether source starting so would run into a control word before it.
bool continuesControlWord(const QByteArray& next) {
    if (next.isEmpty())
        return false;
    const char c = next[0];
    // A space counts too: after a bare "\b", a space of the text would be eaten as the word's
    // delimiter.
    return isLetter(c) || isDigit(c) || c == '-' || c == ' ';
}

// Where text put in or taken out brings a control word and what follows together, the
// word gets its delimiting blank: "{\b#KN#}" filled with "12345" becomes "{\b 12345}".
void separate(QByteArray& before, const QByteArray& next) {
    if (continuesControlWord(next) && endsInBareControlWord(before))
        before += ' ';
}

class Parser {
  public:
    // Windows-1251 is the code page until \ansicpg names another.
    explicit Parser(const QByteArray& s) : s_(s), n_(int(s.size())), page_(codePage(1251)) {}

    bool run(std::vector<RtfToken>& out) {
        if (!s_.startsWith("{\\rtf"))
            return false;
        out_ = &out;
        states_.push_back({1, false});
        while (i_ < n_) {
            if (out.size() > kMaxTokens)
                return false;
            const char c = s_[i_];
            if (c == '{') {
                states_.push_back(states_.back());
                add(Kind::Open, 0, i_, 1);
                groupStart_ = true;
                continue;
            }
            if (c == '}') {
                // A '}' with no group open means the source is malformed, and the parse fails.
                if (states_.size() <= 1)
                    return false;
                add(Kind::Close, 0, i_, 1);
                states_.pop_back();
                if (states_.size() == 1)  // the document's own group ended
                    depthZero_ = true;
                continue;
            }
            const bool atStart = groupStart_;
            groupStart_ = false;
            if (c == '\\') {
                control(atStart);
            } else if (c == '\r' || c == '\n') {
                add(Kind::Control, 0, i_, 1);
            } else {
                add(Kind::Char, page_[uchar(c)], i_, 1);
            }
        }
        // True only when every group is closed and the document's own group closed at some point.
        // Bytes after the final '}' are still kept as tokens.
        return states_.size() == 1 && depthZero_;
    }

  private:
    struct State {
        int uc;
        bool hidden;
    };

    void add(Kind kind, char16_t ch, int from, int length) {
        // Hidden content (a picture's data, font names) is never searched: a run of it is
        // kept as one token, so a picture does not cost a token for each of its bytes.
        const bool hidden = states_.back().hidden;
        // Only Char and Control tokens merge. Open and Close tokens stay separate, so depthChange
        // and hideGroup still see group edges inside hidden content.
        if (hidden && isRun(kind) && !out_->empty() && out_->back().hidden &&
            isRun(out_->back().kind)) {
            out_->back().src += s_.mid(from, length);
            // i_ moves here for every token; this is how run's loop advances.
            i_ = from + length;
            return;
        }
        RtfToken t;
        t.kind = kind;
        t.ch = ch;
        t.hidden = hidden;
        t.src = s_.mid(from, length);
        out_->push_back(std::move(t));
        i_ = from + length;
    }

    static bool isRun(Kind kind) { return kind == Kind::Char || kind == Kind::Control; }

    // The destination word is read after its '{' was already added. The backward walk marks the
    // tokens added since then, down to and including that Open token, and the state hides
    // everything still to come in the group.
    void hideGroup() {
        states_.back().hidden = true;
        for (auto it = out_->rbegin(); it != out_->rend(); ++it) {
            it->hidden = true;
            if (it->kind == Kind::Open)
                break;
        }
    }

    void control(bool atStart) {
        const int from = i_;
        // A backslash as the last byte becomes a one-byte control token.
        if (i_ + 1 >= n_) {
            add(Kind::Control, 0, from, 1);
            return;
        }
        const char next = s_[i_ + 1];
        if (!isLetter(next)) {
            symbol(from, next, atStart);
            return;
        }
        int j = i_ + 1;
        while (j < n_ && isLetter(s_[j]))
            ++j;
        const QByteArray word = s_.mid(i_ + 1, j - i_ - 1);
        const int numberFrom = j;
        if (j < n_ && s_[j] == '-')
            ++j;
        while (j < n_ && s_[j] >= '0' && s_[j] <= '9')
            ++j;
        // A '-' with no digits after it stays in the token but gives no number: "\li-x" ends after
        // the '-' and has number 0.
        const bool hasNumber = j > numberFrom && s_[j - 1] != '-';
        const int number = hasNumber ? s_.mid(numberFrom, j - numberFrom).toInt() : 0;
        // One space after the word is its delimiter. It belongs to the token, not to the text.
        if (j < n_ && s_[j] == ' ')
            ++j;
        const int length = j - from;

        if (atStart && isHiddenDestination(word))
            hideGroup();
        if (word == "u" && hasNumber) {
            unicodeChar(from, length, number);
            return;
        }
        if (word == "uc" && hasNumber)
            states_.back().uc = number;
        else if (word == "ansicpg" && hasNumber)
            page_ = codePage(number);
        else if (word == "bin" && hasNumber) {
            // The data runs to the file's end at most; a negative length holds none (it
            // must never take the reader back over what it read).
            const qint64 data = qBound(0, number, n_ - from - length);
            add(Kind::Control, 0, from, int(length + data));
            return;
        }
        // Words such as \emdash become Char tokens, so they can be part of a matched placeholder.
        // Other words are controls, carrying a separator character when they have one.
        if (const char16_t ch = characterOf(word))
            add(Kind::Char, ch, from, length);
        else
            add(Kind::Control, separatorOf(word), from, length);
    }

    void symbol(int from, char next, bool atStart) {
        switch (next) {
            case '\'': {
                const int hi = i_ + 2 < n_ ? hexValue(s_[i_ + 2]) : -1;
                const int lo = i_ + 3 < n_ ? hexValue(s_[i_ + 3]) : -1;
                // \'xx needs two hex digits. A malformed escape keeps its two bytes as a control
                // with no character, and the bytes after it are read as text.
                if (hi < 0 || lo < 0) {
                    add(Kind::Control, 0, from, 2);
                    return;
                }
                // The byte's value indexes the current code page table, so the same escape reads
                // differently after an \ansicpg.
                add(Kind::Char, page_[size_t(hi * 16 + lo)], from, 4);
                return;
            }
            case '\\':
            case '{':
            case '}':
                add(Kind::Char, char16_t(next), from, 2);
                return;
            case '~':
                add(Kind::Char, u'\u00A0', from, 2);
                return;
            case '_':
                add(Kind::Char, u'\u2011', from, 2);
                return;
            case '\r':
            case '\n':
                add(Kind::Control, u'\r', from, 2);  // a paragraph, as \par
                return;
            case '*':
                // \* hides the group only as its first token; anywhere else it is a plain control.
                if (atStart)
                    hideGroup();
                add(Kind::Control, 0, from, 2);
                return;
            default:
                add(Kind::Control, 0, from, 2);
        }
    }

    // \uN and the characters that stand in for it in readers without Unicode: one token.
    void unicodeChar(int from, int length, int number) {
        int j = from + length;
        for (int skip = states_.back().uc; skip > 0 && j < n_; --skip) {
            const char c = s_[j];
            if (c == '{' || c == '}')
                break;
            if (c == '\\' && j + 1 < n_) {
                if (s_[j + 1] == '\'') {
                    j += 4;
                } else if (isLetter(s_[j + 1])) {
                    j += 2;
                    while (j < n_ &&
                           (isLetter(s_[j]) || s_[j] == '-' || (s_[j] >= '0' && s_[j] <= '9')))
                        ++j;
                    if (j < n_ && s_[j] == ' ')
                        ++j;
                } else {
                    j += 2;
                }
            } else {
                ++j;
            }
        }
        // RTF writes code points above 32767 as negative numbers, so -1 becomes 65535. qMin keeps
        // the token inside the source when a skipped \' escape ran past its end.
        add(Kind::Char, char16_t(number < 0 ? number + 65536 : number), from, qMin(j, n_) - from);
    }

    const QByteArray& s_;
    const int n_;
    int i_ = 0;
    std::array<char16_t, 256> page_;
    std::vector<State> states_;
    std::vector<RtfToken>* out_ = nullptr;
    bool groupStart_ = false;
    bool depthZero_ = false;
};

RtfToken charToken(char16_t ch, QByteArray src) {
    RtfToken t;
    t.kind = Kind::Char;
    t.ch = ch;
    t.src = std::move(src);
    return t;
}

RtfToken controlToken(QByteArray src, char16_t ch) {
    RtfToken t;
    t.kind = Kind::Control;
    t.ch = ch;
    t.src = std::move(src);
    return t;
}

}  // namespace

std::vector<RtfToken> rtfTextTokens(const QString& text) {
    std::vector<RtfToken> out;
    out.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // For CR followed by LF, the CR is skipped and the LF adds the single \line.
        if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                continue;
            out.push_back(controlToken("\\line ", u'\v'));
        } else if (c == u'\n') {
            out.push_back(controlToken("\\line ", u'\v'));
        } else if (c == u'\t') {
            out.push_back(controlToken("\\tab ", u'\t'));
        } else if (c == u'\\' || c == u'{' || c == u'}') {
            out.push_back(charToken(c, QByteArray("\\") + char(c)));
        } else if (c >= 0x20 && c < 0x7f) {
            out.push_back(charToken(c, QByteArray(1, char(c))));
        } else if (c >= 0x80) {
            // A group of its own keeps \uc1 from changing how the text around reads.
            const int n = c > 32767 ? int(c) - 65536 : int(c);
            out.push_back(charToken(c, "{\\uc1\\u" + QByteArray::number(n) + "?}"));
        }
    }
    return out;
}

bool RtfDocument::parse(const QByteArray& source) {
    std::vector<RtfToken> tokens;
    // A failed parse leaves the document's earlier tokens as they were.
    if (!Parser(source).run(tokens))
        return false;
    tokens_ = std::move(tokens);
    textRead_ = false;
    return true;
}

bool RtfDocument::load(const QString& path) {
    QFile file(path);
    // A file over the limit is refused before it is read, and read takes at most the limit as
    // well.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSourceBytes)
        return false;
    return parse(file.read(kMaxSourceBytes));
}

bool RtfDocument::save(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = source();
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

// Concatenates the tokens' bytes. Each source byte went into exactly one token, so an unedited
// document comes back as it was read.
QByteArray RtfDocument::source() const {
    qsizetype size = 0;
    for (const RtfToken& t : tokens_)
        size += t.src.size();
    QByteArray out;
    out.reserve(size);
    for (const RtfToken& t : tokens_)
        out += t.src;
    return out;
}

void RtfDocument::readText() const {
    if (textRead_)
        return;
    text_.clear();
    text_.reserve(qsizetype(tokens_.size()));
    map_.clear();
    map_.reserve(tokens_.size());
    for (int i = 0; i < int(tokens_.size()); ++i) {
        const RtfToken& t = tokens_[size_t(i)];
        // Hidden tokens and tokens without a character add nothing. A placeholder split by
        // formatting, such as "#K{\b N#}", is still found as "#KN#".
        if (t.hidden || t.ch == 0)
            continue;
        text_.append(QChar(t.ch));
        map_.push_back(i);
    }
    textRead_ = true;
}

QString RtfDocument::text() const {
    readText();
    return text_;
}

std::optional<RtfDocument::Found> RtfDocument::find(const QString& text, int from) const {
    if (text.isEmpty())
        return std::nullopt;
    readText();
    const QString& all = text_;
    const std::vector<int>& map = map_;
    qsizetype start = 0;
    // from is a token index, and start is the first text position whose token is at or after it.
    while (start < all.size() && map[size_t(start)] < from)
        ++start;
    const qsizetype at = all.indexOf(text, start);
    if (at < 0)
        return std::nullopt;
    // The result is a range of tokens, from the token of the first matched character to one past
    // the token of the last, so formatting between them falls inside it.
    return Found{map[size_t(at)], map[size_t(at + text.size() - 1)] + 1};
}

int RtfDocument::matchAll(const QList<RtfReplacement>& replacements,
                          std::vector<int>& action) const {
    readText();
    const QString& all = text_;
    const std::vector<int>& map = map_;

    // Search texts by their first character, longest first.
    QList<int> order;
    for (int k = 0; k < replacements.size(); ++k)
        if (!replacements[k].first.isEmpty())
            order << k;
    // Sorting longest first means that where several keys match at one position, the longest is
    // taken.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return replacements[a].first.size() > replacements[b].first.size();
    });
    // Positions whose character begins no key are skipped without comparing any key.
    QSet<char16_t> firsts;
    for (int k : order)
        firsts.insert(replacements[k].first.at(0).unicode());

    // For each token, action holds kKeep, kDrop, or the index of the replacement whose text goes
    // in place of that token. The replacement index sits on the token of the key's first
    // character.
    action.assign(tokens_.size(), kKeep);
    int count = 0;
    for (qsizetype pos = 0; pos < all.size();) {
        if (!firsts.contains(all.at(pos).unicode())) {
            ++pos;
            continue;
        }
        int matched = -1;
        for (int k : order) {
            const QString& key = replacements[k].first;
            if (QStringView(all).mid(pos, key.size()) != key)
                continue;
            // Separators (paragraph ends, cells) are never part of what is replaced.
            bool plain = true;
            for (qsizetype c = 0; c < key.size() && plain; ++c)
                plain = tokens_[size_t(map[size_t(pos + c)])].kind == Kind::Char;
            if (plain) {
                matched = k;
                break;
            }
        }
        if (matched < 0) {
            ++pos;
            continue;
        }
        const qsizetype length = replacements[matched].first.size();
        action[size_t(map[size_t(pos)])] = matched;
        for (qsizetype c = 1; c < length; ++c)
            action[size_t(map[size_t(pos + c)])] = kDrop;
        // Matches never overlap, and the scan goes on after each one.
        pos += length;
        ++count;
    }
    return count;
}

int RtfDocument::replaceAll(const QList<RtfReplacement>& replacements) {
    std::vector<int> action;
    const int count = matchAll(replacements, action);
    // When nothing matched, the tokens and the cached text are left untouched.
    if (count == 0)
        return 0;
    std::vector<std::vector<RtfToken>> texts(size_t(replacements.size()));
    std::vector<RtfToken> out;
    out.reserve(tokens_.size());
    bool seam = false;  // a text was put in or taken out right before
    auto join = [&out](const QByteArray& next) {
        if (!out.empty())
            separate(out.back().src, next);
    };
    // Only the key's Char tokens are dropped; formatting and group tokens between them are kept.
    // For "#K{\b N#}" the value goes where the first '#' was, and "{\b " and "}" stay after it.
    for (size_t i = 0; i < tokens_.size(); ++i) {
        const int a = action[i];
        if (a == kKeep) {
            if (seam)
                join(tokens_[i].src);
            out.push_back(std::move(tokens_[i]));
            seam = false;
            continue;
        }
        if (a >= 0) {
            auto& text = texts[size_t(a)];
            // Each replacement's tokens are built on its first use and copied for every later
            // match.
            if (text.empty())
                text = rtfTextTokens(replacements[a].second);
            if (!text.empty())
                join(text.front().src);
            out.insert(out.end(), text.begin(), text.end());
        }
        // seam marks that the next kept token follows text that was put in or taken out, so it may
        // need a delimiting blank.
        seam = true;
    }
    tokens_ = std::move(out);
    textRead_ = false;
    return count;
}

// Works like replaceAll but appends the filled bytes to out and leaves the document unchanged, so
// one parsed piece can be filled many times. seam starts set because the first kept token joins
// whatever out already ends with.
void RtfDocument::appendReplaced(QByteArray& out, const QList<RtfReplacement>& replacements) const {
    std::vector<int> action;
    matchAll(replacements, action);
    std::vector<QByteArray> texts(size_t(replacements.size()));
    std::vector<bool> made(size_t(replacements.size()), false);
    bool seam = true;  // the piece joins what out holds
    for (size_t i = 0; i < tokens_.size(); ++i) {
        const int a = action[i];
        if (a == kKeep) {
            if (seam)
                separate(out, tokens_[i].src);
            out += tokens_[i].src;
            seam = false;
            continue;
        }
        if (a >= 0) {
            if (!made[size_t(a)]) {
                for (const RtfToken& t : rtfTextTokens(replacements[a].second))
                    texts[size_t(a)] += t.src;
                made[size_t(a)] = true;
            }
            // separate runs before every inserted text, so a bare control word at the end of out
            // gets its blank.
            separate(out, texts[size_t(a)]);
            out += texts[size_t(a)];
        }
        seam = true;
    }
}

// Both bounds are clamped: from into 0..count and to into from..count, so an inverted range gives
// an empty piece. The piece may have unbalanced groups, which depthChange shows.
RtfDocument RtfDocument::span(int from, int to) const {
    RtfDocument piece;
    from = qBound(0, from, tokenCount());
    to = qBound(from, to, tokenCount());
    piece.tokens_.assign(tokens_.begin() + from, tokens_.begin() + to);
    return piece;
}

// Moves a position back to the \trowd of the table row it lies in, but only when nothing visible
// but controls and groups comes between them. Text, a \row or a paragraph end found first keeps
// the position itself; hidden tokens are passed over.
int RtfDocument::rowStart(int token) const {
    for (int i = qMin(token, tokenCount()) - 1; i >= 0; --i) {
        const RtfToken& t = tokens_[size_t(i)];
        if (t.hidden)
            continue;
        if (t.kind == Kind::Char)
            return token;
        if (t.kind != Kind::Control)
            continue;
        if (t.src.startsWith("\\trowd"))
            return i;
        if (t.src.startsWith("\\row") || t.ch == u'\r')
            return token;  // the row before, or a paragraph outside any table
    }
    return token;
}

int RtfDocument::depthChange(int from, int to) const {
    int depth = 0;
    for (int i = qMax(0, from); i < qMin(to, tokenCount()); ++i) {
        const Kind k = tokens_[size_t(i)].kind;
        // Opens minus closes in [from, to). Zero means the span can be cut out or repeated without
        // unbalancing the document's groups.
        depth += k == Kind::Open ? 1 : k == Kind::Close ? -1 : 0;
    }
    return depth;
}

// Puts back the blank between a control word and the text that an edit just placed next to it at
// token.
void RtfDocument::separateAt(int token) {
    if (token > 0 && token < tokenCount())
        separate(tokens_[size_t(token - 1)].src, tokens_[size_t(token)].src);
}

void RtfDocument::insert(int at, const RtfDocument& piece) {
    at = qBound(0, at, tokenCount());
    tokens_.insert(tokens_.begin() + at, piece.tokens_.begin(), piece.tokens_.end());
    // Both seams are checked: the piece's start against the token before it, and the token after
    // the piece against the piece's end.
    separateAt(at);
    separateAt(at + piece.tokenCount());
    textRead_ = false;
}

void RtfDocument::insertPageBreak(int at) {
    at = qBound(0, at, tokenCount());
    // \par ends the current paragraph before \page, and the token's character '\f' lets text()
    // show the break.
    tokens_.insert(tokens_.begin() + at, controlToken("\\par\\page ", u'\f'));
    textRead_ = false;
}

// from and to are clamped as in span. The span is removed, the piece goes in its place, and both
// seams are separated.
void RtfDocument::replaceSpan(int from, int to, const RtfDocument& piece) {
    from = qBound(0, from, tokenCount());
    to = qBound(from, to, tokenCount());
    tokens_.erase(tokens_.begin() + from, tokens_.begin() + to);
    tokens_.insert(tokens_.begin() + from, piece.tokens_.begin(), piece.tokens_.end());
    separateAt(from);
    separateAt(from + piece.tokenCount());
    textRead_ = false;
}

#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <vector>

// One piece of RTF source: a group brace, a control word or symbol, or one character of
// the document's text together with the source that encodes it.
struct RtfToken {
    enum class Kind : quint8 { Open, Close, Control, Char };

    Kind kind = Kind::Control;
    // Inside a destination that is no text of the document (font table, style sheet, field
    // instruction, bookmark name, ...): never searched.
    bool hidden = false;
    // Char: the character. A control that ends a paragraph, cell, row or line, or a tab,
    // reads as a separator ('\r', '\a', '\v', '\t', '\f') so no search runs across it.
    char16_t ch = 0;
    QByteArray src;
};

// Search text and what replaces it.
using RtfReplacement = QPair<QString, QString>;

// A document (or a piece taken from one) filled from an RTF template: the operations the
// office documents need of a word processor. Placeholders and markers are searched in the
// document's text, so a placeholder still matches when a word processor split it into
// several groups while the template was edited and saved again. Text put in is escaped for
// RTF: Cyrillic as \uN, the characters \ { }, and line breaks; a control word that text
// put in (or a piece, or the removal of a text) brings against letters or digits gets its
// delimiting blank, so neither runs into the other.
class RtfDocument {
  public:
    // Where a text was found: the token of its first character and one past its last one.
    struct Found {
        int first = 0;
        int last = 0;
    };

    // False when the source is no RTF (it must open with "{\rtf"), its groups do not
    // balance, or it is far larger than any template (its text beyond some millions of
    // characters, the file beyond 64 MB).
    bool parse(const QByteArray& source);
    bool load(const QString& path);
    // False when the file could not be written completely.
    bool save(const QString& path) const;
    QByteArray source() const;

    // The document's text: characters and separators, without hidden destinations.
    QString text() const;
    int tokenCount() const { return int(tokens_.size()); }

    // The first occurrence of text at or after token from.
    std::optional<Found> find(const QString& text, int from = 0) const;

    // Replaces every occurrence of each search text, in one pass from the start: at one
    // place the longest search text wins, and text put in is never searched again. An
    // empty replacement deletes. Returns how many were replaced.
    int replaceAll(const QList<RtfReplacement>& replacements);
    int replaceAll(const QString& find, const QString& with) { return replaceAll({{find, with}}); }
    // The source of this document as replaceAll would leave it, appended to out; the
    // document itself stays as it is (a piece filled many times over).
    void appendReplaced(QByteArray& out, const QList<RtfReplacement>& replacements) const;

    // A copy of tokens [from, to), to be put elsewhere.
    RtfDocument span(int from, int to) const;
    // Where the table row holding token starts (its \trowd), when no text of the row comes
    // before token; token itself otherwise. A row copied from there takes its own cell and
    // paragraph formatting along.
    int rowStart(int token) const;
    // Groups opened minus groups closed in [from, to): a span that is put back into a
    // document must leave the nesting as it found it (0).
    int depthChange(int from, int to) const;
    // Puts a copy of a piece before token at.
    void insert(int at, const RtfDocument& piece);
    // A page break before token at: the paragraph ends there and the next one starts a
    // new page.
    void insertPageBreak(int at);
    // Appends a piece at the end.
    void append(const RtfDocument& piece) { insert(tokenCount(), piece); }
    // Tokens [from, to) give way to a piece.
    void replaceSpan(int from, int to, const RtfDocument& piece);

  private:
    static constexpr int kKeep = -1;
    static constexpr int kDrop = -2;
    // What replaceAll does to each token: keeps it, drops it, or puts replacement k in
    // its place. Returns how many texts were found.
    int matchAll(const QList<RtfReplacement>& replacements, std::vector<int>& action) const;
    // The text and, for each of its characters, the token it comes from; read again after
    // a change.
    void readText() const;
    // A control word ending right before token gets its delimiter when the token would
    // run into it (pieces put together).
    void separateAt(int token);

    std::vector<RtfToken> tokens_;
    mutable QString text_;
    mutable std::vector<int> map_;
    mutable bool textRead_ = false;
};

// Text as RTF tokens: one Char token for every character, \line for a line break, \tab for
// a tab; other control characters are dropped.
std::vector<RtfToken> rtfTextTokens(const QString& text);

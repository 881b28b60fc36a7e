#include <QTemporaryDir>
#include <QtTest>
#include "documents/rtf_document.h"
#include "tests/support/hang_guard.h"
#include "tests/support/noise.h"

// Broken and hostile templates, each made by the test: the reader ends quickly, refusing
// the file (the document commands then give their message) or filling it; and a
// placeholder is found however a word processor cut it into pieces.
class TstRtfCorpus : public QObject {
    Q_OBJECT

  private slots:
    void brokenSources_data();
    void brokenSources();
    void placeholderSplitEveryWay_data();
    void placeholderSplitEveryWay();
    void hugeFiles_data();
    void hugeFiles();

  private:
    QTemporaryDir dir_;
};

namespace {

constexpr int kHangSeconds = 60;

enum class Expect { Refused, Filled, Either };

const QString kValue = QStringLiteral("Сто рублей 00 копеек");

QByteArray templateFile() {
    QFile f(QStringLiteral(KORVEL_SOURCE_DIR "/tests/documents/data/kvitb-edited.rtf"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no template to cut");
    return f.readAll();
}

// A parsed document fills as any other: its placeholder replaced, its source read again
// to the same text.
void checkFilled(RtfDocument& doc) {
    const QString before = doc.text();
    doc.replaceAll(QStringLiteral("#A#"), kValue);
    RtfDocument again;
    QVERIFY(again.parse(doc.source()));
    QCOMPARE(again.text(), doc.text());
    QVERIFY(!before.contains(QStringLiteral("#A#")) || doc.text().contains(kValue));
}

}  // namespace

Q_DECLARE_METATYPE(Expect)

void TstRtfCorpus::brokenSources_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<Expect>("expect");
    auto add = [](const char* tag, const QByteArray& source, Expect expect) {
        QTest::newRow(tag) << source << expect;
    };
    const QByteArray head = "{\\rtf1\\ansi\\ansicpg1251 #A# ";
    add("group left open", head + "{\\b text\\par}", Expect::Refused);
    add("groups left open a million deep", head + QByteArray(1000000, '{') + "x", Expect::Refused);
    add("group closed twice", head + "text}}", Expect::Refused);
    add("closing brace first", "}" + head + "}", Expect::Refused);
    add("closed, then one left open", head + "}{\\b x", Expect::Refused);
    add("backslash at the end", head + "\\", Expect::Refused);
    add("hex escape cut short", head + "\\'e", Expect::Refused);
    add("unicode escape at the end", head + "\\u1055", Expect::Refused);
    add("noise", noiseBytes(65536, 1), Expect::Refused);
    add("noise inside the document", head + noiseBytes(65536, 2) + "}", Expect::Either);
    add("nothing", QByteArray(), Expect::Refused);
    // \binN: N bytes of data follow, braces among them.
    add("bin holding braces", head + "{\\pict\\bin6 {}{{}}}}", Expect::Filled);
    add("bin running past the end", head + "\\bin99999 xyz}", Expect::Refused);
    add("bin of the largest length", head + "\\bin2147483647 xyz}", Expect::Refused);
    add("bin of a length beyond any number", head + "\\bin99999999999999999999 x}", Expect::Filled);
    add("bin of a negative length", head + QByteArray(300, 'x') + "\\bin-100 }", Expect::Filled);
    add("bin of the most negative length", head + "\\bin-2147483648 }", Expect::Filled);
    add("unicode beyond its range", head + "\\u99999999999?\\u-99999?\\uc2147483647 \\u1234 abc}",
        Expect::Filled);
    add("unknown code page", "{\\rtf1\\ansi\\ansicpg99999 #A# \\'e0}", Expect::Filled);
    add("digits of a megabyte", head + "\\fs" + QByteArray(1000000, '9') + " x}", Expect::Filled);
    add("control word of a megabyte", head + "\\" + QByteArray(1000000, 'w') + " x}",
        Expect::Filled);
    add("NUL and control bytes", head + QByteArray("a\0b\x01\x1f\x7f", 6) + "}", Expect::Filled);
    add("nested two hundred thousand deep",
        head + QByteArray(200000, '{') + "#A#" + QByteArray(200000, '}') + "}", Expect::Filled);
    add("hidden groups nested deep",
        head + QByteArray("{\\*\\x ").repeated(100000) + QByteArray(100000, '}') + "}",
        Expect::Filled);

    // A real template cut anywhere leaves groups open.
    const QByteArray whole = templateFile();
    for (int k = 1; k <= 24; ++k) {
        const int at = int(whole.size() * k / 25);
        QTest::addRow("template cut at byte %d", at) << whole.left(at) << Expect::Refused;
    }
}

void TstRtfCorpus::brokenSources() {
    QFETCH(QByteArray, source);
    QFETCH(Expect, expect);
    RtfDocument doc;
    bool parsed = false;
    {
        HangGuard guard(kHangSeconds, QTest::currentDataTag());
        parsed = doc.parse(source);
        if (parsed)
            checkFilled(doc);
    }
    if (expect != Expect::Either)
        QCOMPARE(parsed, expect == Expect::Filled);
}

void TstRtfCorpus::placeholderSplitEveryWay_data() {
    QTest::addColumn<QByteArray>("body");
    const QString key = QStringLiteral("#KsummaP#");
    // What a word processor puts between two characters of a word it wrote at different
    // times: closes and opens groups, changes formatting, breaks the source line, marks
    // a bookmark or a hyphenation point.
    const QList<QPair<const char*, QByteArray>> cuts{
        {"group end and start", "}{"},
        {"group with formatting", "}{\\rtlch\\fcs1 \\af0\\insrsid4721 "},
        {"control word", "\\b "},
        {"control words run together", "\\b0\\i\\fs24\\lang1049\\langfe1033 "},
        {"empty group", "{}"},
        {"group with no text", "{\\b\\i }"},
        {"source line end", "\r\n"},
        {"source line feed", "\n"},
        {"source carriage return", "\r"},
        {"line end between groups", "}\r\n{\\insrsid1 "},
        {"bookmark", "{\\*\\bkmkstart Text1}{\\*\\bkmkend Text1}"},
        {"hidden destination", "{\\*\\fldinst PAGE }"},
        {"optional hyphen", "\\-"},
        {"unicode skip count", "\\uc2 "},
    };
    const QByteArray ascii = key.toLatin1();
    for (int at = 1; at < ascii.size(); ++at)
        for (const auto& [name, cut] : cuts)
            QTest::addRow("%s after %d", name, at) << ascii.left(at) + cut + ascii.mid(at);
    // One character written as an escape: in the code page, or as Unicode with its
    // stand-in for older readers.
    for (int at = 0; at < ascii.size(); ++at) {
        const QByteArray hex = "\\'" + QByteArray::number(uchar(ascii[at]), 16);
        QTest::addRow("code page escape at %d", at) << ascii.left(at) + hex + ascii.mid(at + 1);
        const QByteArray u = "\\u" + QByteArray::number(uchar(ascii[at])) + "?";
        QTest::addRow("unicode escape at %d", at) << ascii.left(at) + u + ascii.mid(at + 1);
    }
    // Cut at every place at once, by each kind of cut in turn, and every character in a
    // group of its own.
    QByteArray everywhere = ascii.left(1);
    QByteArray ownGroups;
    for (int at = 1; at < ascii.size(); ++at)
        everywhere += cuts[at % cuts.size()].second + ascii[at];
    for (const char c : ascii)
        ownGroups += "{\\insrsid" + QByteArray::number(c) + " " + c + "}";
    QTest::newRow("cut everywhere") << everywhere;
    QTest::newRow("every character in its own group") << ownGroups;
}

void TstRtfCorpus::placeholderSplitEveryWay() {
    QFETCH(QByteArray, body);
    RtfDocument doc;
    QVERIFY(doc.parse("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Times;}}\\pard [{" + body +
                      "}]\\par}"));
    QCOMPARE(doc.replaceAll(QStringLiteral("#KsummaP#"), kValue), 1);
    RtfDocument again;
    QVERIFY(again.parse(doc.source()));
    QCOMPARE(again.text(), QStringLiteral("[") + kValue + QStringLiteral("]\r"));
}

void TstRtfCorpus::hugeFiles_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("filled");
    auto file = [this](const char* name, const QByteArray& head, qint64 size) {
        const QString path = dir_.filePath(QString::fromUtf8(name));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(head) != head.size() ||
            (size > head.size() && !f.resize(size)))
            qFatal("cannot write %s", name);
        return path;
    };
    // A picture of twenty megabytes costs no more than its size: the text around it fills.
    QByteArray picture = "{\\rtf1\\ansi [#A#]{\\*\\shppict{\\pict\\pngblip ";
    for (int line = 0; line < 20 * 1024 * 1024 / 129; ++line)
        picture += QByteArray("89504e470d0a1a0a").repeated(8) + '\n';
    QTest::newRow("picture of megabytes") << file("picture.rtf", picture + "}}\\par}", 0) << true;
    // Millions of characters of text: no template has as many, and each would cost a
    // token of tens of bytes.
    QTest::newRow("text of millions of characters")
        << file("text.rtf", "{\\rtf1 #A# " + QByteArray("abcdefgh\\par ").repeated(300000) + "}", 0)
        << false;
    // A file beyond any template is not read at all.
    QTest::newRow("file of hundreds of megabytes")
        << file("big.rtf", "{\\rtf1 #A# ", 300 * 1024 * 1024) << false;
}

void TstRtfCorpus::hugeFiles() {
    QFETCH(QString, path);
    QFETCH(bool, filled);
    RtfDocument doc;
    HangGuard guard(kHangSeconds, QTest::currentDataTag());
    QCOMPARE(doc.load(path), filled);
    if (filled) {
        QCOMPARE(doc.replaceAll(QStringLiteral("#A#"), kValue), 1);
        QVERIFY(doc.text().startsWith(QStringLiteral("[") + kValue + QStringLiteral("]")));
        QVERIFY(doc.tokenCount() < 100);
    }
}

QTEST_GUILESS_MAIN(TstRtfCorpus)
#include "tst_rtf_corpus.moc"

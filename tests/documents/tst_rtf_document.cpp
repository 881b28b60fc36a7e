/*
 * Exercises RtfDocument through its public calls: parse a source, search and replace placeholders
 * in the text a reader sees, copy spans of tokens and insert them elsewhere, and write the source
 * back. Most checks go through reread, which writes the document out and parses it again, so they
 * judge the emitted RTF rather than the in-memory state. Each data-driven slot pairs a _data
 * method that adds named rows with a body that fetches them. The placeholder rows put group
 * breaks, bookmarks, raw line breaks and escapes between the characters of one placeholder.
 */
#include <QtTest>
#include "documents/rtf_document.h"

// The RTF engine the office documents are filled with.
class TstRtfDocument : public QObject {
    Q_OBJECT

  private slots:
    void placeholderFoundInText_data();
    void placeholderFoundInText();
    void replacementIsEscaped_data();
    void replacementIsEscaped();
    void valuesAreNotSearchedAgain();
    void separatorsAndHiddenTextAreNotMatched();
    void spansMoveBetweenDocuments();
    void valueAfterControlWordStaysText_data();
    void valueAfterControlWordStaysText();
    void refusesWhatIsNoRtf_data();
    void refusesWhatIsNoRtf();
};

namespace {

// Stops the whole run with qFatal on a source that does not parse, so callers can use the returned
// document without checking; refusesWhatIsNoRtf calls parse itself because it expects failure.
RtfDocument parsed(const QByteArray& source) {
    RtfDocument doc;
    if (!doc.parse(source))
        qFatal("not parsed: %s", source.constData());
    return doc;
}

// The text a reader sees after the document is written and read again.
QString reread(const RtfDocument& doc) {
    // Parsing source() afresh checks what was actually written, not what replaceAll left in
    // memory.
    return parsed(doc.source()).text();
}

}  // namespace

void TstRtfDocument::placeholderFoundInText_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("one run") << QByteArray("{\\f0 #KsummaP#}");
    QTest::newRow("split across groups")
        << QByteArray("{\\rtlch\\fcs1 \\af0 #Ksum}{\\rtlch\\fcs1 \\insrsid4721 maP#}");
    QTest::newRow("bookmark between the halves")
        << QByteArray("{#Ks}{\\*\\bkmkstart Text1}{\\*\\bkmkend Text1}{\\b umm}{aP#}");
    // A raw CR LF in the source is not text in RTF, so it must not break the placeholder.
    QTest::newRow("source line break inside") << QByteArray("{#Ksum\r\nmaP#}");
    QTest::newRow("unicode with fallback") << QByteArray("{\\uc1 #Ksumm\\u97\\'61P#}");
    // Both # signs come from hex escapes here, so matching must work on decoded characters, not on
    // source bytes.
    QTest::newRow("character set escapes") << QByteArray("{\\'23KsummaP\\'23}");
}

void TstRtfDocument::placeholderFoundInText() {
    QFETCH(QByteArray, body);
    RtfDocument doc = parsed(
        "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Times;}}\\pard Sum: " + body + " total\\par}");
    // The count of 1 holds even for rows where the placeholder is spread over several groups.
    QCOMPARE(doc.replaceAll(QStringLiteral("#KsummaP#"), QStringLiteral("Сто рублей 00 копеек")),
             1);
    const QString text = reread(doc);
    QVERIFY2(text.contains(QStringLiteral("Сто рублей 00 копеек total")), qPrintable(text));
    // No stray # shows that no piece of a split placeholder was left behind in another group.
    QVERIFY(!text.contains(u'#'));
}

void TstRtfDocument::replacementIsEscaped_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("read");
    QTest::newRow("cyrillic") << "Иванов Пётр Ильич №5"
                              << "Иванов Пётр Ильич №5";
    // Backslashes and braces in a value have to be escaped, or they would be read back as control
    // words and groups.
    QTest::newRow("rtf specials") << "C:\\путь {x} \\par"
                                  << "C:\\путь {x} \\par";
    // Each line break in a value, whether CR LF or a lone LF, reads back as one \v.
    QTest::newRow("bank details on lines") << "р/с 40703810\r\nБИК 044525225\nк/с 3010"
                                           << "р/с 40703810\vБИК 044525225\vк/с 3010";
    // Characters outside the ansi code page must still read back unchanged.
    QTest::newRow("outside cp1251") << "Ωmega €"
                                    << "Ωmega €";
}

void TstRtfDocument::replacementIsEscaped() {
    QFETCH(QString, value);
    QFETCH(QString, read);
    // \uc0 in force where the value goes: it must not swallow the value's characters.
    RtfDocument doc = parsed("{\\rtf1\\ansi{\\uc0 [#Bank#]}\\par}");
    doc.replaceAll(QStringLiteral("#Bank#"), value);
    // The trailing \r is how the closing \par reads as text.
    QCOMPARE(reread(doc), QStringLiteral("[") + read + QStringLiteral("]\r"));
}

void TstRtfDocument::valuesAreNotSearchedAgain() {
    RtfDocument doc = parsed("{\\rtf1 #Vld# / #Kas#\\par}");
    const int n = doc.replaceAll({{QStringLiteral("#Vld#"), QStringLiteral("#Kas#")},
                                  {QStringLiteral("#Kas#"), QStringLiteral("Сидорова")}});
    // Placeholders are matched against the original text only: the #Kas# written in place of #Vld#
    // is not replaced by the second pair, so the count is 2 and a literal #Kas# remains.
    QCOMPARE(n, 2);
    QCOMPARE(doc.text(), QStringLiteral("#Kas# / Сидорова\r"));
}

void TstRtfDocument::separatorsAndHiddenTextAreNotMatched() {
    RtfDocument doc = parsed(
        "{\\rtf1{\\fonttbl{\\f0 #A#;}}{\\*\\generator #A#;}{\\field{\\*\\fldinst #A#}{\\fldrslt "
        "#A#}}"
        " #\\par A# #A\\cell #\\par}");
    // The one replacement is the field result, which is visible text; the font table, the \*
    // generator and the field instruction are not searched, and \par and \cell split the two other
    // candidates.
    QCOMPARE(doc.replaceAll(QStringLiteral("#A#"), QStringLiteral("x")), 1);
    QVERIFY(doc.source().contains("{\\f0 #A#;}"));
    QVERIFY(doc.source().contains("\\fldinst #A#"));
    // \par reads as \r and \cell as \a, showing the unmatched halves stayed separate.
    QCOMPARE(doc.text(), QStringLiteral("x #\rA# #A\a#\r"));
}

void TstRtfDocument::spansMoveBetweenDocuments() {
    RtfDocument doc = parsed("{\\rtf1\\pard{\\b [#S#one}{\\i two#E#]}\\par}");
    const auto s = doc.find(QStringLiteral("#S#"));
    QVERIFY(s);
    // The second search starts from the first token of #S#, so #E# is looked for only after it.
    const auto e = doc.find(QStringLiteral("#E#"), s->first);
    QVERIFY(e);
    // A zero depth change means the span leaves the group depth where it found it, which lets it
    // be copied out and inserted with braces still balanced.
    QCOMPARE(doc.depthChange(s->first, e->last), 0);
    const RtfDocument block = doc.span(s->first, e->last);
    QCOMPARE(block.text(), QStringLiteral("#S#onetwo#E#"));
    // The page break goes right after the end marker and the copy after that, so the reread shows
    // the original, \r\f, then the copy.
    doc.insertPageBreak(e->last);
    doc.insert(e->last + 1, block);
    // The markers are cleared only after copying, so both the original span and the copy lose
    // them.
    doc.replaceAll({{QStringLiteral("#S#"), QString()}, {QStringLiteral("#E#"), QString()}});
    QCOMPARE(reread(doc), QStringLiteral("[onetwo\r\fonetwo]\r"));
}

// A template edited by hand may put a placeholder right after a control word: the value
// (or what follows a removed placeholder) must not become the word's number or part of it.
void TstRtfDocument::valueAfterControlWordStaysText_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("read");
    // Without a delimiter, digits right after \b would become that control word's number.
    QTest::newRow("digits after a word") << QByteArray("{\\b#V#}") << "12345"
                                         << "12345";
    // \fs24 already carries a number, and 1500 must not lengthen it.
    QTest::newRow("digits after a number") << QByteArray("\\fs24#V# rub.") << "1500"
                                           << "1500 rub.";
    QTest::newRow("letters") << QByteArray("{\\b#V#}") << "Ivanov"
                             << "Ivanov";
    // A blank right after a control word is taken as its delimiter, so the value's own leading
    // blank must survive as text.
    QTest::newRow("a leading blank") << QByteArray("Sum:{\\b#V#}") << " 5"
                                     << "Sum: 5";
    // A minus right after a control word would start a negative number parameter.
    QTest::newRow("a minus") << QByteArray("{\\i#V#}") << "-300"
                             << "-300";
    // Removing the placeholder must not join abc onto \b.
    QTest::newRow("removed before letters") << QByteArray("{\\b#V#abc}") << ""
                                            << "abc";
    QTest::newRow("after a unicode character without fallback")
        << QByteArray("{\\uc0\\u1060#V#}") << "12"
        << "Ф12";
    // The doubled backslash is an escaped backslash and b is plain text, so no control word
    // precedes the placeholder.
    QTest::newRow("after escaped backslashes") << QByteArray("{\\\\b#V#}") << "12"
                                               << "\\b12";
}

void TstRtfDocument::valueAfterControlWordStaysText() {
    QFETCH(QByteArray, body);
    QFETCH(QString, value);
    QFETCH(QString, read);
    const QByteArray source = "{\\rtf1\\ansi\\pard " + body + "\\par}";
    const QString expected = read + QStringLiteral("\r");
    const RtfDocument original = parsed(source);
    // original stays untouched, so each of the three filling paths below starts from the same
    // tokens.
    RtfDocument doc = original;
    doc.replaceAll(QStringLiteral("#V#"), value);
    QCOMPARE(reread(doc), expected);
    // A piece filled many times over, and a piece put in place of the placeholder.
    QByteArray out = "{\\rtf1\\ansi";
    // appendReplaced fills the value while writing the piece into out and leaves original
    // unchanged, so one span can be written out many times.
    original.span(3, original.tokenCount() - 1)
        .appendReplaced(out, {{QStringLiteral("#V#"), value}});
    QVERIFY2(parsed(out + "}").text().endsWith(expected), out.constData());
    RtfDocument again = parsed(source);
    const auto at = again.find(QStringLiteral("#V#"));
    QVERIFY(at);
    // filled carries the value in whatever form replaceAll writes it; its span after the header
    // tokens is then laid over the placeholder's tokens by replaceSpan.
    RtfDocument filled = parsed("{\\rtf1 x}");
    filled.replaceAll(QStringLiteral("x"), value);
    again.replaceSpan(at->first, at->last, filled.span(2, filled.tokenCount() - 1));
    QCOMPARE(reread(again), expected);
}

void TstRtfDocument::refusesWhatIsNoRtf_data() {
    QTest::addColumn<QByteArray>("source");
    // Text with no RTF group at all is refused.
    QTest::newRow("plain text") << QByteArray("#MainName#");
    // Unbalanced braces in either direction make parse return false.
    QTest::newRow("group left open") << QByteArray("{\\rtf1 {\\b text\\par}");
    QTest::newRow("group closed twice") << QByteArray("{\\rtf1 text}}");
}

void TstRtfDocument::refusesWhatIsNoRtf() {
    QFETCH(QByteArray, source);
    RtfDocument doc;
    QVERIFY(!doc.parse(source));
}

QTEST_GUILESS_MAIN(TstRtfDocument)
#include "tst_rtf_document.moc"

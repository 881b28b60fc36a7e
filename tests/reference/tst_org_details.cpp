/*
 * Tests the organisation details in two ways: through the TMDat dialog, whose OK writes the MDat
 * row with key 1 for a second dialog to read back, and through loadOrgDetails and saveOrgDetails
 * called directly. The data-driven case checks two refusals: a viewer, and a name with characters
 * outside the code page. After each refusal the stored row must be exactly as before.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include "core/rights.h"
#include "data/datasets.h"
#include "reference/org_details.h"
#include "reference/price_directory.h"
#include "reference/tmdat.h"
#include "tests/support/test_session.h"

// The cooperative's details: who may change them, and that what is typed comes back as
// typed, bank details of several lines included.
class TstOrgDetails : public QObject {
    Q_OBJECT

  private slots:
    void multiLineBankDetailsRoundTrip();
    void refused_data();
    void refused();
};

void TstOrgDetails::multiLineBankDetailsRoundTrip() {
    TestSession s;
    // Edit level on SOS is what lets OK save here; the refused cases show that a viewing level
    // gets the rights message instead.
    s.prv().SOS = kLevelEdit;
    const QString bank = "р/с 40703810000000000001\nв ПАО «Банк»\nБИК 044525000";
    {
        TMDat dialog(s.session);
        QVERIFY(dialog.load());
        dialog.findChild<QLineEdit*>("edtNAIM")->setText("ГСК \"Север\"");
        dialog.findChild<QLineEdit*>("edtINN")->setText("7701000000");
        dialog.bankData()->setPlainText(bank);
        // The dialog lives in its own block, so it is destroyed before the row is read and before
        // a second dialog opens.
        dialog.findChild<QPushButton*>("btnOk")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    const QVariantMap row = s.dm().rowByKod(ds::MDat(), 1);
    QCOMPARE(row.value("NAIM").toString(), QString("ГСК \"Север\""));
    // Stored with the line breaks the documents have always read.
    QCOMPARE(row.value("BDATA").toString(), QString(bank).replace("\n", "\r\n"));

    // A fresh dialog reads the CRLF text and must show plain line breaks again, so the conversion
    // runs in both directions.
    TMDat again(s.session);
    QVERIFY(again.load());
    QCOMPARE(again.bankData()->toPlainText(), bank);
    QCOMPARE(again.details().inn, QString("7701000000"));
}

void TstOrgDetails::refused_data() {
    QTest::addColumn<int>("sos");
    QTest::addColumn<QString>("naim");
    QTest::addColumn<QString>("message");
    QTest::newRow("viewer") << kLevelView << "ГСК" << QString::fromUtf8(kNoRightsMessage);
    // Edit right alone is not enough: a name with CJK characters is refused, and the message names
    // the field's caption.
    QTest::newRow("outside the code page") << kLevelEdit << "ГСК 合作社"
                                           << "Введены неверные значения: Название организации";
}

void TstOrgDetails::refused() {
    QFETCH(int, sos);
    QFETCH(QString, naim);
    QFETCH(QString, message);
    TestSession s;
    s.prv().SOS = sos;
    // Snapshot of MDat row 1 before the attempt; comparing the whole map afterwards proves that
    // nothing was written, bank data included.
    const QVariantMap before = s.dm().rowByKod(ds::MDat(), 1);
    // The details are dereferenced without a check, so the case relies on the session's seeded
    // MDat row loading.
    OrgDetails d = *loadOrgDetails(s.session);
    d.naim = naim;
    d.bdata = "новые\nреквизиты";
    QCOMPARE(saveOrgDetails(s.session, d).message, message);
    QCOMPARE(s.dm().rowByKod(ds::MDat(), 1), before);
}

QTEST_MAIN(TstOrgDetails)
#include "tst_org_details.moc"

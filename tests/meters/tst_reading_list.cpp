// Readings typed in a list: the rows the list shows, "Начислено" by the reading dialog's rule,
// what "Принять" saves and skips, and the questions and summary with their counts. The
// keyboard path is in tst_meter_windows; a list cut short, in tst_bulk_resume.
#include <QTemporaryDir>
#include <QtTest>
#include "core/bulk_charge.h"
#include "core/rights.h"
#include "core/save_failed.h"
#include "data/progress.h"
#include "meters/reading_list_commands.h"
#include "meters/reading_list_import.h"
#include "sheets/sheet.h"
#include "sheets/xlsx_writer.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

namespace {

// The resource kind every fixture reading except the heating one uses and that the list is asked
// for, so only readings of this kind give a row its previous value.
constexpr int kElectricity = 2;
// Date the accepted readings are stored under; acceptSavesFilledRowsOnly finds exactly the three
// new rows at this date because the fixture readings carry January and February dates.
const QDate kDay(2024, 3, 1);

// Garages 1 to 4; garage 1 has electricity readings 1080 then 1520,7 (entered last, dated
// earlier), garage 3 one of 250; garage 2 none. Owners: garage 1 "ИВАНОВ И.И." responsible.
struct List : TestSession {
    List() {
        // Change level of the cash right; rowsFollowTheGivenOrder and the view-only case drop it
        // to 1 and get kNoRightsMessage.
        prv().ZK = 2;
        dm().unitOfWork([](UnitOfWork& uow) {
            // Garage numbers come out as "Г-1" to "Г-4", the texts importFillsTheList's sheet
            // matches against.
            for (int kod = 1; kod <= 4; ++kod)
                garage(uow, kod, QStringLiteral("Г-%1").arg(kod), kod);
            // Garage 1 gets two owners; the list shows ИВАНОВ, the one with the last argument 1,
            // although ПЕТРОВ is entered first.
            owner(uow, 1, 1, "ПЕТРОВ П.П.", 0);
            owner(uow, 2, 1, "ИВАНОВ И.И.", 1);
            meterReading(uow, 1, 1, kElectricity, QDate(2024, 2, 10), 1080, 1000, 80);
            // Entered after 1080 with an earlier date, so the list's previous value is 1520.7:
            // typing 1600,3 charges 1600.3 − 1520.7 = 79.6.
            meterReading(uow, 2, 1, kElectricity, QDate(2024, 1, 10), 1520.7, 1080, 440.7);
            // Garage 3's previous value 250: typing 260 gives NACH 10.
            meterReading(uow, 3, 3, kElectricity, QDate(2024, 2, 10), 250, 200, 50);
            // Garage 2's only reading is of another kind, so its row has no previous value and
            // typing 12 for garage 4 (none at all) charges the whole 12.
            meterReading(uow, 4, 2, 5, QDate(2024, 2, 10), 99, 0, 99);  // heating: not shown
        });
    }

    // qFatal ends the whole run on a refusal, so this helper is only for sessions with enough
    // rights; refused reads call readingListRows directly.
    QList<ReadingListRow> rows(const QList<int>& garages) {
        Result<QList<ReadingListRow>> r = readingListRows(session, kElectricity, garages);
        if (!r)
            qFatal("%s", qPrintable(r.outcome.message));
        return *r;
    }

    // The list of garages 1 to 4 with the readings typed, "" leaving a row empty.
    BulkCharge accept(const QStringList& typed, bool lowerConfirmed = false) {
        // Rows come in garage order 1 to 4, so typed[i] lands on garage i + 1; a shorter list
        // leaves the remaining rows untyped.
        ReadingListInput in{kElectricity, kDay, rows({1, 2, 3, 4}), lowerConfirmed};
        for (int i = 0; i < typed.size(); ++i)
            in.rows[i].novpok = typed[i];
        NoProgress none;
        return acceptReadingList(session, in, none);
    }

    // (NOVPOK, PREDPOK, NACH) of the readings the list made, by garage.
    QMap<int, QList<double>> made() {
        // Fixture readings have no KOD_PAKET (a refused list leaves this empty), so only readings
        // a list run made are returned.
        const RowSet r = dm().select(
            "select KOD_GAR, NOVPOK, PREDPOK, NACH from NACHISL_RES where KOD_PAKET is not null");
        QMap<int, QList<double>> out;
        // Keyed by garage, so a second such reading of one garage would replace the first.
        for (int i = 0; i < r.rowCount(); ++i)
            out[r.value(i, 0).toInt()] = {r.value(i, 1).toDouble(), r.value(i, 2).toDouble(),
                                          r.value(i, 3).toDouble()};
        return out;
    }
    // An ended run has a PAKET_GOT row with KOD_GAR = -1; after a finished accept there is one
    // PAKET row and no open one.
    int openRuns() {
        return dm()
            .scalar(
                "select count(*) from PAKET p where not exists (select 1 from PAKET_GOT e "
                "where e.KOD_PAKET = p.KOD and e.KOD_GAR = -1)")
            .toInt();
    }
};

}  // namespace

class TstReadingList : public QObject {
    Q_OBJECT

  private slots:
    // Russian locale so typed readings are read with a decimal comma and charged texts such as
    // "79,6" are printed with one.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void rowsFollowTheGivenOrder();
    void chargedAsTheReadingDialogCharges_data();
    void chargedAsTheReadingDialogCharges();
    void acceptSavesFilledRowsOnly();
    void refusedListWritesNothing_data();
    void refusedListWritesNothing();
    void garageRemovedMeanwhileIsSkipped();
    void importFillsTheList_data();
    void importFillsTheList();
    void questionsAgreeWithTheirNumbers_data();
    void questionsAgreeWithTheirNumbers();
};

void TstReadingList::rowsFollowTheGivenOrder() {
    List t;
    // Garage 4 disappears before the rows are read; it is dropped without an error and the rest
    // keep the asked order 3, 1, 2.
    t.dm().unitOfWork([](UnitOfWork& uow) { uow.exec("delete from GAR where KOD=4"); });
    const QList<ReadingListRow> rows = t.rows({3, 4, 1, 2});  // 4 is gone: left out
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].kodGar, 3);
    QCOMPARE(rows[0].previous, std::optional<double>(250));
    QCOMPARE(rows[1].numgar, QString("Г-1"));
    QCOMPARE(rows[1].owner, QString("ИВАНОВ И.И."));
    // The latest is the one entered last, whatever its date.
    QCOMPARE(rows[1].previous, std::optional<double>(1520.7));
    QCOMPARE(rows[1].previousDate, QDate(2024, 1, 10));
    // Garage 2: no electricity reading and no owner row, so no previous value and an empty owner.
    QCOMPARE(rows[2].previous, std::nullopt);
    QVERIFY(rows[2].owner.isEmpty());

    t.prv().ZK = 1;  // entering readings needs the cash right's change level
    // The right is checked by readingListRows itself, returning a failed Result that carries the
    // message.
    const auto refused = readingListRows(t.session, kElectricity, {1});
    QVERIFY(!refused);
    QCOMPARE(refused.outcome.message, QString::fromUtf8(kNoRightsMessage));
}

void TstReadingList::chargedAsTheReadingDialogCharges_data() {
    QTest::addColumn<QVariant>("previous");  // null: no reading yet
    QTest::addColumn<QString>("typed");
    // The charged text as listChargedUnits returns it, with a decimal comma; an empty text means
    // nothing is charged.
    QTest::addColumn<QString>("charged");
    QTest::addColumn<bool>("lower");
    QTest::newRow("difference") << QVariant(1520.0) << "1600"
                                << "80" << false;
    // 1600,3 − 1520,7 = 79,6, exact to the typed decimals.
    QTest::newRow("on the decimals typed") << QVariant(1520.7) << "1600,3"
                                           << "79,6" << false;
    QTest::newRow("no reading yet: from 0") << QVariant() << "35,5"
                                            << "35,5" << false;
    // 1500 − 1520 = −20: the only case listReadingLower reports.
    QTest::newRow("lower: negative, marked") << QVariant(1520.0) << "1500"
                                             << "-20" << true;
    QTest::newRow("empty: nothing") << QVariant(1520.0) << ""
                                    << "" << false;
    // Two commas do not read as a number under the Russian locale, so nothing is charged and the
    // row is not counted lower.
    QTest::newRow("not a number: nothing") << QVariant(1520.0) << "1,2,3"
                                           << "" << false;
}

void TstReadingList::chargedAsTheReadingDialogCharges() {
    QFETCH(QVariant, previous);
    QFETCH(QString, typed);
    QFETCH(QString, charged);
    QFETCH(bool, lower);
    // Both functions take only the row, so no session or database is needed.
    ReadingListRow row;
    if (!previous.isNull())
        row.previous = previous.toDouble();
    row.novpok = typed;
    QCOMPARE(listChargedUnits(row), charged);
    QCOMPARE(listReadingLower(row), lower);
}

void TstReadingList::acceptSavesFilledRowsOnly() {
    List t;
    // Garage 2 is left empty: it is skipped and counted in skippedEmpty, not refused.
    const BulkCharge run = t.accept({"1600,3", "", "260", "12"});
    QCOMPARE(run.outcome.message, QString());
    QCOMPARE(run.charged, 3);
    QCOMPARE(run.skippedEmpty, 1);
    QCOMPARE(bulkSummary(run),
             QString("Начислено гаражам: 3.\nПропущено: 1 (нет нового показания: 1)."));
    const QMap<int, QList<double>> made = t.made();
    QCOMPARE(made.keys(), (QList<int>{1, 3, 4}));
    QCOMPARE(made[1][0], 1600.3);
    QCOMPARE(made[1][1], 1520.7);
    QCOMPARE(made[1][2], 79.6);  // worked out on the decimals, not 79.59999...
    QCOMPARE(made[3], (QList<double>{260, 250, 10}));
    QCOMPARE(made[4], (QList<double>{12, 0, 12}));
    // Three rows at kDay, one per saved garage.
    QCOMPARE(t.dm()
                 .scalar("select count(*) from NACHISL_RES where DAT=:D and TIPRES=2",
                         {{"D", QDateTime(kDay, QTime(0, 0))}})
                 .toInt(),
             3);
    QCOMPARE(t.openRuns(), 0);  // ended: never offered again

    // All rows empty: the call succeeds, charges none and opens no run, so PAKET keeps the single
    // row of the first accept.
    const BulkCharge none = t.accept({"", "", "", ""});
    QCOMPARE(none.charged, 0);
    QCOMPARE(none.outcome.message, QString());
    QCOMPARE(t.dm().scalar("select count(*) from PAKET").toInt(), 1);  // no run for nothing
}

void TstReadingList::refusedListWritesNothing_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("lowerConfirmed");
    QTest::addColumn<int>("zk");
    QTest::addColumn<QString>("message");
    // Garage whose row stopped the list, from run.failedGarage.
    QTest::addColumn<int>("failedGarage");  // 0: none named
    const QString failed = QString::fromUtf8(kSaveFailedMessage);
    QTest::newRow("lower reading not confirmed")
        << QStringList{"", "5", "100", ""} << false << 2 << failed << 3;
    QTest::newRow("a reading that does not read")
        << QStringList{"1600", "5", "", "1,2,3"} << true << 2 << failed << 4;
    // Rights are checked before any row, so no garage is named.
    QTest::newRow("view only") << QStringList{"1600"} << false << 1
                               << QString::fromUtf8(kNoRightsMessage) << 0;
}

void TstReadingList::refusedListWritesNothing() {
    QFETCH(QStringList, typed);
    QFETCH(bool, lowerConfirmed);
    QFETCH(int, zk);
    QFETCH(QString, message);
    QFETCH(int, failedGarage);
    List t;
    // Rows are read at change level before the right is lowered, so the view-only case reaches
    // acceptReadingList's own check.
    ReadingListInput in{kElectricity, kDay, t.rows({1, 2, 3, 4}), lowerConfirmed};
    for (int i = 0; i < typed.size(); ++i)
        in.rows[i].novpok = typed[i];
    t.prv().ZK = zk;
    NoProgress none;
    const BulkCharge run = acceptReadingList(t.session, in, none);
    QCOMPARE(run.outcome.message, message);
    QCOMPARE(run.failedGarage.value_or(0), failedGarage);
    QCOMPARE(t.made().size(), 0);
    // A refused list leaves neither readings nor a run row.
    QCOMPARE(t.dm().scalar("select count(*) from PAKET").toInt(), 0);
}

void TstReadingList::garageRemovedMeanwhileIsSkipped() {
    List t;
    // Rows are read while garage 2 still exists; it is deleted after typing.
    ReadingListInput in{kElectricity, kDay, t.rows({1, 2, 3}), false};
    in.rows[0].novpok = "1600";
    in.rows[1].novpok = "30";
    in.rows[2].novpok = "300";
    // Another copy removes garage 2 while the list is typed.
    t.dm().unitOfWork([](UnitOfWork& uow) { uow.exec("delete from GAR where KOD=2"); });
    NoProgress none;
    // The removed garage is skipped with its own reason in the summary; garages 1 and 3 are saved
    // and the run ends.
    const BulkCharge run = acceptReadingList(t.session, in, none);
    QCOMPARE(run.outcome.message, QString());
    QCOMPARE(run.charged, 2);
    QCOMPARE(bulkSummary(run), QString("Начислено гаражам: 2.\nПропущено: 1 (гараж удалён другим "
                                       "пользователем: 1)."));
    QCOMPARE(t.made().keys(), (QList<int>{1, 3}));
    QCOMPARE(t.openRuns(), 0);
}

void TstReadingList::importFillsTheList_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("csv") << "csv";
    QTest::newRow("xlsx") << "xlsx";
}

// A sheet of the office: a header, a garage written in small letters with blanks, a point
// for the decimal separator, a garage not in the list, a reading that is not a number and
// one not taken this time.
void TstReadingList::importFillsTheList() {
    QFETCH(QString, format);
    const QList<QStringList> lines = {{"№ гаража", "Показание"}, {"Г-1", "1600,3"},
                                      {" г-3 ", "260.5"},        {"Г-9", "5"},
                                      {"Г-4", "много"},          {"Г-2", ""}};
    QTemporaryDir dir;
    const QString path = dir.filePath("readings." + format);
    if (format == "csv") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (const QStringList& line : lines)
            f.write(line.join(';').toUtf8() + "\r\n");
    } else {
        Sheet sheet;
        // Sheet cells are addressed from 1, so list index r goes to sheet row r + 1.
        for (int r = 0; r < lines.size(); ++r)
            for (int c = 0; c < 2; ++c)
                sheet.setCell(r + 1, c + 1, lines[r][c]);
        // Replaces the text "1600,3" with a number; the import must still give the locale text
        // "1600,3".
        sheet.setNumber(2, 2, 1600.3);  // a number cell, as a spreadsheet keeps it
        QVERIFY(saveXlsx(sheet, path));
    }
    List t;
    QList<ReadingListRow> rows = t.rows({1, 2, 3, 4});
    rows[1].novpok = "30";  // typed before: a garage the file leaves out keeps it
    // The import writes into the rows' novpok, which the checks below read back.
    const Result<ReadingListImport> done = importReadingList(path, rows);
    QVERIFY(done);
    QCOMPARE((QStringList{rows[0].novpok, rows[1].novpok, rows[2].novpok, rows[3].novpok}),
             (QStringList{"1600,3", "30", "260,5", ""}));
    // 260,5 − 250 = 10,5.
    QCOMPARE(listChargedUnits(rows[2]), QString("10,5"));
    QCOMPARE(readingListImportSummary(*done),
             QString("Из файла внесено показаний: 2.\nНет в списке гаражей: Г-9.\nНе прочитано "
                     "показание в строках: 5."));

    // A file that does not exist gives a failed Result with a message.
    const Result<ReadingListImport> missing = importReadingList(dir.filePath("none.csv"), rows);
    QVERIFY(!missing);
    QVERIFY(missing.outcome.hasMessage());
}

void TstReadingList::questionsAgreeWithTheirNumbers_data() {
    QTest::addColumn<int>("garages");
    QTest::addColumn<QString>("charge");
    QTest::addColumn<QString>("lower");
    // 1 and 21 take the singular forms "гаражу" and "гаража", 11 and 120 the plural; the lower
    // question says "его" only for one garage.
    QTest::newRow("one") << 1 << "Начислить 1 гаражу «Членский взнос 2026» по 31.12.2026?"
                         << "У 1 гаража новое показание меньше предыдущего. Сохранить его?";
    QTest::newRow("eleven") << 11 << "Начислить 11 гаражам «Членский взнос 2026» по 31.12.2026?"
                            << "У 11 гаражей новое показание меньше предыдущего. Сохранить их?";
    QTest::newRow("twenty-one") << 21 << "Начислить 21 гаражу «Членский взнос 2026» по 31.12.2026?"
                                << "У 21 гаража новое показание меньше предыдущего. Сохранить их?";
    QTest::newRow("a hundred and twenty")
        << 120 << "Начислить 120 гаражам «Членский взнос 2026» по 31.12.2026?"
        << "У 120 гаражей новое показание меньше предыдущего. Сохранить их?";
}

void TstReadingList::questionsAgreeWithTheirNumbers() {
    QFETCH(int, garages);
    QFETCH(QString, charge);
    QFETCH(QString, lower);
    // The end date is printed as 31.12.2026 and the charge name inside «».
    QCOMPARE(bulkChargeQuestion(garages, "Членский взнос 2026", QDate(2026, 12, 31)), charge);
    QCOMPARE(lowerReadingsQuestion(garages), lower);
}

QTEST_GUILESS_MAIN(TstReadingList)
#include "tst_reading_list.moc"

#include <QtTest>
#include "billing/payment_commands.h"
#include "card/owner_commands.h"
#include "core/rights.h"
#include "data/progress.h"
#include "sheets/garage_import.h"
#include "sheets/sheet.h"
#include "sheets/sheets_texts.h"
#include "sheets/xlsx_writer.h"
#include "tests/sheets/import_files.h"
#include "tests/support/copy_session.h"
#include "tests/support/rows.h"
#include "tests/support/test_session.h"

using namespace fixture;

// The garage import from text files and workbooks: what is stored for each line, which
// lines are refused and that a refused line leaves nothing behind.
class TstGarageImport : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup() { s_.reset(); }
    void linesLoadedAndRefused_data();
    void linesLoadedAndRefused();
    void storedValues();
    void buildingTypeJoinsItsDirectoryOnce();
    void encodings_data();
    void encodings();
    void sameFileTwice();
    void workbooks_data();
    void workbooks();
    void quotesOfACsvWorkbook_data();
    void quotesOfACsvWorkbook();
    void unreadableFiles();
    void needsTheRegisterRight();
    void stopsBetweenLines();
    void otherWorkGoesOnDuringImport_data();
    void otherWorkGoesOnDuringImport();

  private:
    QString textFile(const QStringList& lines, const QByteArray& encoding = "utf-8-bom");
    int count(const QString& sql);
    std::unique_ptr<TestSession> s_;
    QTemporaryDir dir_;
    int files_ = 0;
};

namespace {

const QString& kHeader = kGarageHeader;

// Stops once the given number of lines is done.
class StopAfter : public Progress {
  public:
    explicit StopAfter(int lines) : lines_(lines) {}
    void setTotal(int) override {}
    void setDone(int done) override { done_ = done; }
    bool cancelled() const override { return done_ >= lines_; }

  private:
    int lines_;
    int done_ = 0;
};

// Calls work once, when the given number of lines is done: the import is paused there, in
// the middle of its work.
class PauseAfter : public Progress {
  public:
    PauseAfter(int lines, std::function<void()> work) : lines_(lines), work_(std::move(work)) {}
    void setTotal(int) override {}
    void setDone(int done) override {
        if (done == lines_)
            work_();
    }
    bool cancelled() const override { return false; }

  private:
    int lines_;
    std::function<void()> work_;
};

}  // namespace

void TstGarageImport::init() {
    s_ = std::make_unique<TestSession>();
    s_->prv().ZG = 1;
}

QString TstGarageImport::textFile(const QStringList& lines, const QByteArray& encoding) {
    const QString path = dir_.filePath(QStringLiteral("import%1.csv").arg(++files_));
    writeBytes(path, encodedLines(lines, encoding));
    return path;
}

int TstGarageImport::count(const QString& sql) {
    return s_->dm().scalar(sql).toInt();
}

void TstGarageImport::linesLoadedAndRefused_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<QList<int>>("refused");  // line numbers in the file
    QTest::newRow("header only") << QStringList{kHeader} << 0 << QList<int>{};
    QTest::newRow("four separators, then a good line")
        << QStringList{kHeader, "1;2;3;Кирпич;Иванов", "2;3;4;Блок;Петров;1"} << 1 << QList<int>{2};
    QTest::newRow("no separator, empty line")
        << QStringList{kHeader, "1;2;3;4;5;6", "просто текст", "", "3;4;5;6;7;8"} << 2
        << QList<int>{3, 4};
    // A value longer than its column (the garage number holds 10 characters).
    QTest::newRow("too long for its column")
        << QStringList{kHeader, "1;12345678901;3;Новый тип;Иванов;1", "2;22;3;Кирпич;Петров;2"} << 1
        << QList<int>{2};
}

void TstGarageImport::linesLoadedAndRefused() {
    QFETCH(QStringList, lines);
    QFETCH(int, loaded);
    QFETCH(QList<int>, refused);
    NoProgress progress;
    const ImportReport r = importTextFile(s_->session, textFile(lines), progress);
    QCOMPARE(r.outcome.message, QString(kImportDone));
    QCOMPARE(r.loaded, loaded);
    QStringList messages;
    for (int n : refused)
        messages << importLineError(ImportSource::Text, n);
    QCOMPARE(r.lineErrors, messages);
    // A refused line leaves no garage, no owner and no building type of its own.
    QCOMPARE(count("select count(*) from GAR"), loaded);
    QCOMPARE(count("select count(*) from VLAD"), loaded);
    QCOMPARE(count("select count(*) from SPR_VS where NAZV='Новый тип'"), 0);
}

void TstGarageImport::storedValues() {
    const QString path =
        textFile({kHeader, "И-1;12А;3;Кирпич 'Люкс';Иванов Иван;8-900;доб. 5", ";;;;;"});
    NoProgress progress;
    QCOMPARE(importTextFile(s_->session, path, progress).loaded, 2);
    const RowSet g = s_->dm().select("select * from GAR order by KOD");
    QCOMPARE(g.value(0, "INV").toString(), QStringLiteral("И-1"));
    QCOMPARE(g.value(0, "NUMGAR").toString(), QStringLiteral("12А"));
    QCOMPARE(g.value(0, "NUMGARN").toInt(), 12);
    QCOMPARE(g.value(0, "NUMRD").toString(), QStringLiteral("3"));
    QCOMPARE(g.value(0, "VIDSTR").toString(), QStringLiteral("Кирпич 'Люкс'"));
    QVERIFY(g.value(1, "NUMGARN").isNull());  // no digit in the number
    const RowSet v = s_->dm().select("select * from VLAD order by KOD");
    QCOMPARE(v.value(0, "KOD_GAR"), g.value(0, "KOD"));
    QCOMPARE(v.value(0, "FIO").toString(), QStringLiteral("Иванов Иван"));
    // The sixth and seventh fields without the separator between them.
    QCOMPARE(v.value(0, "TELKON").toString(), QStringLiteral("8-900доб. 5"));
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(v.value(row, "OTV").toInt(), 1);
        QCOMPARE(v.value(row, "DOLA1").toInt(), 1);
        QCOMPARE(v.value(row, "DOLA2").toInt(), 1);
    }
    QCOMPARE(v.value(1, "KOD_GAR"), g.value(1, "KOD"));
    QCOMPARE(count("select count(*) from SPR_VS where NAZV='Кирпич ''Люкс'''"), 1);
}

void TstGarageImport::buildingTypeJoinsItsDirectoryOnce() {
    s_->dm().unitOfWork([](UnitOfWork& uow) { directoryName(uow, ds::Spr_VS(), 1, "Блок"); });
    const QString path = textFile({kHeader, "1;1;1;Кирпич;А;", "2;2;1;Кирпич;Б;",
                                   "3;3;1;  Кирпич ;В;", "4;4;1;Блок;Г;", "5;5;1;   ;Д;"});
    NoProgress progress;
    QCOMPARE(importTextFile(s_->session, path, progress).loaded, 5);
    QCOMPARE(count("select count(*) from SPR_VS"), 2);
    QCOMPARE(count("select count(*) from SPR_VS where NAZV='Кирпич'"), 1);
    // The garage keeps the type as it was read.
    QCOMPARE(count("select count(*) from GAR where VIDSTR='  Кирпич '"), 1);
}

void TstGarageImport::encodings_data() {
    QTest::addColumn<QByteArray>("encoding");
    QTest::newRow("windows-1251") << QByteArray("windows-1251");
    QTest::newRow("utf-8 with bom") << QByteArray("utf-8-bom");
    QTest::newRow("utf-16 with bom") << QByteArray("utf-16le-bom");
}

void TstGarageImport::encodings() {
    QFETCH(QByteArray, encoding);
    NoProgress progress;
    const ImportReport r = importTextFile(
        s_->session, textFile({kHeader, "И-7;12А;Ряд 2;Кирпич;Ёлкин Пётр;"}, encoding), progress);
    QCOMPARE(r.loaded, 1);
    QCOMPARE(s_->dm().scalar("select FIO from VLAD").toString(), QStringLiteral("Ёлкин Пётр"));
    QCOMPARE(s_->dm().scalar("select INV from GAR").toString(), QStringLiteral("И-7"));
}

void TstGarageImport::sameFileTwice() {
    const QString path = textFile({kHeader, "1;1;1;Кирпич;А;", "2;2;1;Кирпич;Б;"});
    s_->dm().unitOfWork([](UnitOfWork& uow) { garage(uow, 40, "40", 40); });
    NoProgress progress;
    importTextFile(s_->session, path, progress);
    importTextFile(s_->session, path, progress);
    QCOMPARE(count("select count(*) from GAR"), 5);
    QCOMPARE(count("select count(*) from GAR where NUMGAR='2'"), 2);
    QCOMPARE(count("select count(distinct KOD_GAR) from VLAD"), 4);
    QCOMPARE(count("select max(KOD) from GAR"), 44);  // keys follow the largest one
}

void TstGarageImport::workbooks_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("numbers");  // NUMGAR of the garages stored, in order
    const QString data = QStringLiteral(KORVEL_SOURCE_DIR "/tests/sheets/data/");
    // The .xls was made from garages.csv (UTF-8 with its mark) by a spreadsheet program:
    // numbers stored as numbers, row 4 empty.
    QTest::newRow("xls") << data + "garages.xls" << QStringList{"12А", "15", "16"};
    // The same list on the second of two sheets, saved with that sheet active; the first
    // holds an older list.
    QTest::newRow("xls open on its second sheet")
        << data + "second-sheet-active.xls" << QStringList{"12А", "15", "16"};
    QTest::newRow("csv") << data + "garages.csv" << QStringList{"12А", "15", "16"};
    QTest::newRow("xlsx of our own") << QString() << QStringList{"12А", "15", "16"};
}

void TstGarageImport::workbooks() {
    QFETCH(QString, path);
    QFETCH(QStringList, numbers);
    if (path.isEmpty()) {
        Sheet s;
        const QStringList rows[] = {kHeader.split(';'),
                                    {"И-1", "12А", "3", "Кирпич", "Иванов Иван", "8-900"},
                                    {"7", "15", "4", " Блок ", "Петров Пётр"},
                                    {},
                                    {"И-3", "16", "5", "Кирпич", "Сидоров", "+375 29"}};
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                s.setCell(r + 1, c + 1, rows[r][c]);
        path = dir_.filePath(QStringLiteral("own.xlsx"));
        QVERIFY(saveXlsx(s, path));
    }
    NoProgress progress;
    const ImportReport r = importWorkbook(s_->session, path, progress);
    QCOMPARE(r.outcome.message, QString(kImportDone));
    QVERIFY(r.lineErrors.isEmpty());
    const RowSet g = s_->dm().select("select NUMGAR, VIDSTR, NUMRD, INV from GAR order by KOD");
    QStringList stored;
    for (int row = 0; row < g.rowCount(); ++row)
        stored << g.value(row, "NUMGAR").toString();
    QCOMPARE(stored, numbers);
    QCOMPARE(g.value(1, "VIDSTR").toString(), QStringLiteral(" Блок "));
    QCOMPARE(g.value(1, "INV").toString(), QStringLiteral("7"));
    QCOMPARE(
        s_->dm().scalar("select TELKON from VLAD where KOD_GAR=:G", {{"G", g.value(2, "KOD")}}),
        QVariant());
    QCOMPARE(count("select count(*) from SPR_VS"), 2);
}

// A .csv brought to the workbook import is read as the spreadsheet reads it, one row a
// line: a stray quote stays a character, a quote left open makes its own line unreadable
// (reported), and no line after it is lost.
void TstGarageImport::quotesOfACsvWorkbook_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("stored");  // NUMGAR of the garages stored, in order
    QTest::addColumn<QList<int>>("refused");  // line numbers in the file
    QTest::newRow("stray quotes inside fields")
        << QStringList{kHeader, "1;12\"А;3;Кирпич;Иванов \"Ромашка;8-900",
                       "2;13;3;Блок;Петров;8-901", "3;14;3;Блок;Сидоров;8-902"}
        << QStringList{"12\"А", "13", "14"} << QList<int>{};
    QTest::newRow("quote left open")
        << QStringList{kHeader, "1;\"12;3;Кирпич;Иванов;8-900", "2;13;3;Блок;Петров;8-901",
                       "3;14;3;Блок;Сидоров;8-902"}
        << QStringList{"13", "14"} << QList<int>{2};
    QTest::newRow("quoted as a spreadsheet writes")
        << QStringList{kHeader, "1;\"12;А\";3;\"ООО \"\"Ромашка\"\"\";Иванов;8-900"}
        << QStringList{"12;А"} << QList<int>{};
}

void TstGarageImport::quotesOfACsvWorkbook() {
    QFETCH(QStringList, lines);
    QFETCH(QStringList, stored);
    QFETCH(QList<int>, refused);
    NoProgress progress;
    const ImportReport r = importWorkbook(s_->session, textFile(lines), progress);
    QCOMPARE(r.outcome.message, QString(kImportDone));
    QStringList messages;
    for (int n : refused)
        messages << importLineError(ImportSource::Workbook, n);
    QCOMPARE(r.lineErrors, messages);
    const RowSet g = s_->dm().select("select NUMGAR from GAR order by KOD");
    QStringList numbers;
    for (int i = 0; i < g.rowCount(); ++i)
        numbers << g.value(i, "NUMGAR").toString();
    QCOMPARE(numbers, stored);
}

void TstGarageImport::unreadableFiles() {
    NoProgress progress;
    const QString broken = textFile({"не книга"});
    const QString xlsx = broken + ".xlsx";
    QVERIFY(QFile::copy(broken, xlsx));
    QCOMPARE(importWorkbook(s_->session, xlsx, progress).outcome.message, QString(kImportFailed));
    const ImportReport missing = importTextFile(s_->session, dir_.filePath("нет.csv"), progress);
    QCOMPARE(missing.outcome.kind, Outcome::Kind::Error);
    QVERIFY(!missing.outcome.message.isEmpty());
    QCOMPARE(count("select count(*) from GAR"), 0);
}

void TstGarageImport::needsTheRegisterRight() {
    s_->prv().ZG = 0;
    NoProgress progress;
    const QString path = textFile({kHeader, "1;1;1;Кирпич;А;"});
    QCOMPARE(importTextFile(s_->session, path, progress).outcome.message,
             QString(kNoRightsMessage));
    QCOMPARE(importWorkbook(s_->session, path, progress).outcome.message,
             QString(kNoRightsMessage));
    QCOMPARE(count("select count(*) from GAR"), 0);
}

void TstGarageImport::stopsBetweenLines() {
    QStringList lines{kHeader};
    for (int i = 1; i <= 10; ++i)
        lines << QStringLiteral("%1;%1;1;Кирпич;Владелец %1;").arg(i);
    StopAfter progress(4);
    const ImportReport r = importTextFile(s_->session, textFile(lines), progress);
    QVERIFY(r.stopped);
    QCOMPARE(r.loaded, 4);
    QCOMPARE(count("select count(*) from GAR"), 4);
    QCOMPARE(count("select count(*) from VLAD"), 4);
}

// Another workplace's daily work while the import, part way through a list of new building
// types, is held up (its progress dialog, say): it is done at once, not refused after a
// wait for the import's end.
void TstGarageImport::otherWorkGoesOnDuringImport_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("stored");  // counts 1 once the work is done
    QTest::newRow("payment of dues") << "payment"
                                     << "select count(*) from PLATEZ where KOD_NACH=10";
    QTest::newRow("new owner of a garage") << "owner"
                                           << "select count(*) from VLAD where FIO='Сидоров'";
}

void TstGarageImport::otherWorkGoesOnDuringImport() {
    QFETCH(QString, work);
    QFETCH(QString, stored);
    s_->dm().unitOfWork([](UnitOfWork& uow) {
        garage(uow, 1, "1", 1);
        owner(uow, 1, 1, "Иванов", 1);
        charge(uow, 10, 1, 1000);
    });
    Prv office;
    office.ZG = editLevel(Right::ZG);
    office.ZK = editLevel(Right::ZK);
    CopySession other(s_->db.connect(), office);
    other.session.kodGar = 1;
    Outcome done = Outcome::error("not run");
    // Eight lines in, each of a building type new to the directory: more new keys than
    // another copy tries before it gives up, had they been left uncommitted.
    PauseAfter progress(8, [&] {
        if (work == "payment") {
            PaymentInput in;
            in.kodNach = 10;
            in.numKv = "17";
            in.datPl = QDateTime(QDate(2024, 3, 1), QTime(10, 0));
            in.summa = "500";
            done = acceptPayment(other.session, in).outcome;
        } else {
            OwnerInput in;
            in.fio = "Сидоров";
            done = acceptOwner(other.session, in).outcome;
        }
        QCOMPARE(other.tdm->scalar(stored).toInt(), 1);
    });
    QStringList lines{kHeader};
    for (int i = 1; i <= 9; ++i)
        lines << QStringLiteral("%1;10%1;1;Тип %1;Владелец %1;").arg(i);
    const ImportReport r = importTextFile(s_->session, textFile(lines), progress);
    QVERIFY2(!done.hasMessage(), qPrintable(done.message));
    QCOMPARE(r.loaded, 9);
    QCOMPARE(count("select count(*) from SPR_VS where NAZV starting with 'Тип '"), 9);
    QCOMPARE(count(stored), 1);
}

QTEST_GUILESS_MAIN(TstGarageImport)
#include "tst_garage_import.moc"

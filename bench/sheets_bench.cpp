// Timing of the spreadsheet commands on a generated cooperative: the garage information
// sheets for 500 garages with every option (reading, writing the workbook, saving it), and
// the import of a 5,000-line text file into a copy of the same database. Run by hand;
// prints a table.
//
//   korvel-sheets-bench [--garages 500] [--years 10] [--lines 5000] [--runs 3]
//                       [--dir /tmp/korvel-bench]
//   korvel-sheets-bench --samples DIR   the sheets of a few garages to look at, nothing timed
//   korvel-sheets-bench --part layout   only the layout (or "save": layout once, then only
//                                       the file), --runs times, for a profiler
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include "bench/bench_support.h"
#include "core/clock.h"
#include "core/desktop_shell.h"
#include "core/prompter.h"
#include "core/session.h"
#include "data/datasets.h"
#include "data/progress.h"
#include "data/tdm.h"
#include "data/unit_of_work.h"
#include "register/register_model.h"
#include "register/register_query.h"
#include "sheets/cash_export.h"
#include "sheets/garage_import.h"
#include "sheets/garage_info.h"
#include "sheets/register_export.h"
#include "sheets/xlsx_writer.h"

namespace {

// Nobody at the screen: files are "opened" by doing nothing.
class KeepShell : public DesktopShell {
  public:
    // Keeps the path of the last file handed over, so the caller can copy, measure or delete the
    // workbook a command wrote.
    bool open(const QString& path) override {
        last = path;
        return true;
    }
    QString last;
};

double elapsedMs(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

// A garage list in the office's code page: every line a garage, a few building types.
QString writeImportFile(const QString& dir, int lines) {
    // The line count is part of the name, so import files of different sizes sit side by side in
    // dir.
    const QString path = QDir(dir).filePath(QStringLiteral("import-%1.csv").arg(lines));
    QString text = QStringLiteral("Инв. №;Гараж №;Ряд;Вид строения;Отв. владелец;Конт. тел.\r\n");
    const QStringList types{"Кирпич", "Блок", "Металл", "Панель"};
    // Line i takes its inventory and garage numbers from i, a row from 1 to 40, and one of the
    // four types in turn. For example, i = 41 gives row 41 % 40 + 1 = 2 and types[41 % 4] = Блок.
    for (int i = 1; i <= lines; ++i)
        text += QStringLiteral("И-%1;%1А;%2;%3;Владелец Номер %1;8-900-%1\r\n")
                    .arg(i)
                    .arg(i % 40 + 1)
                    .arg(types[i % types.size()]);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the import file");
    // The whole text, CRLF line ends included, is encoded to the Windows-1251 code page in one
    // call and written as bytes.
    QStringEncoder cp1251("windows-1251");
    f.write(cp1251.encode(text));
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The default QLocale becomes Russian (Russia) before any command runs.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QCommandLineParser p;
    p.addHelpOption();
    p.addOption({"garages", "garages in the cooperative and on the sheets", "N", "500"});
    p.addOption({"years", "years of history of the generated cooperative", "Y", "10"});
    p.addOption({"lines", "lines of the import file", "N", "5000"});
    p.addOption({"runs", "timed runs of each figure", "N", "3"});
    p.addOption({"dir", "folder for the generated files", "DIR", "/tmp/korvel-bench"});
    p.addOption({"samples", "write sample sheets into DIR and stop", "DIR"});
    p.addOption(
        {"part", "time only the layout or only the save of the information sheets", "layout|save"});
    p.process(app);
    const int garages = p.value("garages").toInt();
    const int lines = p.value("lines").toInt();
    // At least one timed run, even for --runs 0 or a value that is not a number, since toInt gives
    // 0 for those.
    const int runs = std::max(1, p.value("runs").toInt());
    const QString dir = p.value("dir");
    const QString part = p.value("part");
    QDir().mkpath(dir);

    try {
        // Every section below reads this database; the import works only on copies of it.
        const QString db = ensureDatabase(dir, garages, p.value("years").toInt());
        // The folder given to each Session as its program path; it is removed when the try block
        // is left.
        QTemporaryDir program;
        TDM dm;
        QuietPrompter prompter;
        KeepShell shell;
        SystemClock clock;

        // --samples writes three workbooks for a look and then returns: information sheets for two
        // garages, the register, and a week of the cash journal. Nothing is timed.
        if (p.isSet("samples")) {
            const QString out = p.value("samples");
            QDir().mkpath(out);
            dm.connect(db);
            dm.unitOfWork([](UnitOfWork& uow) {
                // Sets the five *_ACT columns of SETT row 1 to 1; reopenSett afterwards makes the
                // data module read the changed row.
                uow.exec(
                    "update SETT set CHV_ACT=1, E_ACT=1, HV_ACT=1, GV_ACT=1, O_ACT=1 where KOD=1");
            });
            dm.reopenSett();
            dm.reopenPrices();
            Session session(dm, prompter, shell, clock, program.path() + '/');
            session.prv.ZK = 2;
            // Each command leaves its file at shell.last. keep copies that file under name,
            // removing an older copy first because QFile::copy does not overwrite.
            auto keep = [&](const char* name) {
                QFile::remove(QDir(out).filePath(name));
                QFile::copy(shell.last, QDir(out).filePath(name));
            };
            GarageInfoOptions all;
            all.passes = all.dues = true;
            all.meters = {true, true, true, true};
            // The two lowest-KOD garages that own at least one PROP row.
            const RowSet two = dm.select(
                "select first 2 g.KOD from GAR g where exists (select 1 "
                "from PROP p where p.KOD_GAR=g.KOD) order by g.KOD");
            NoProgress progress;
            garageInfoSheets(session, all, {two.value(0, 0).toInt(), two.value(1, 0).toInt()},
                             progress);
            keep("sheets-info.xlsx");
            RowSet reg = loadRegister(dm, registerResetQuery(), SpotUnits);
            exportRegister(session, reg);
            keep("sheets-register.xlsx");
            // A fixed end date keeps the journal on the same days every time. D1 is 25.11.2026
            // 00:00 and D2 is 02.12.2026 00:00, while the export is given 25.11 to 01.12.
            const QDate to(2026, 12, 1);
            const RowSet journal =
                dm.open(ds::Platez(), {{"D1", QDateTime(to.addDays(-6), QTime())},
                                       {"D2", QDateTime(to.addDays(1), QTime())}});
            exportCashJournal(session, journal, to.addDays(-6), to);
            keep("sheets-cash.xlsx");
            return 0;
        }

        std::printf("\ninformation sheets, %d garages, every option\n", garages);
        {
            dm.connect(db);
            dm.reopenSett();
            dm.reopenPrices();
            Session session(dm, prompter, shell, clock, program.path() + '/');
            session.prv.ZK = 2;
            // Settings are reopened before and again after switching the options on, so the
            // session works with the updated SETT row.
            dm.unitOfWork([](UnitOfWork& uow) {
                uow.exec(
                    "update SETT set CHV_ACT=1, E_ACT=1, HV_ACT=1, GV_ACT=1, O_ACT=1 where KOD=1");
            });
            dm.reopenSett();
            QList<int> kods;
            // The first garages by KOD; when the database holds fewer, kods is shorter and every
            // loop below uses what exists.
            const RowSet rows =
                dm.select(QStringLiteral("select first %1 KOD from GAR order by KOD").arg(garages));
            for (int r = 0; r < rows.rowCount(); ++r)
                kods << rows.value(r, 0).toInt();
            GarageInfoOptions all;
            all.passes = all.dues = true;
            all.meters = {true, true, true, true};
            // Where the time goes: reading and laying out, then the file.
            auto layout = [&] {
                Sheet sheet;
                const std::clock_t c0 = std::clock();
                QElapsedTimer t;
                t.start();
                dm.readOnly([&](UnitOfWork& uow) {
                    NoProgress none;
                    GarageInfoRun run;
                    writeGarageInfo(uow, sheet, kods, all, none, run);
                    return run.written;
                });
                std::printf("  layout   %8.0f ms wall, %8.0f ms cpu, %d rows\n", elapsedMs(t),
                            (std::clock() - c0) * 1000.0 / CLOCKS_PER_SEC, sheet.lastRow());
                return sheet;
            };
            auto save = [&](const Sheet& sheet) {
                const std::clock_t c0 = std::clock();
                QElapsedTimer t;
                t.start();
                saveXlsx(sheet, QDir(dir).filePath("layout.xlsx"));
                std::printf("  save     %8.0f ms wall, %8.0f ms cpu\n", elapsedMs(t),
                            (std::clock() - c0) * 1000.0 / CLOCKS_PER_SEC);
            };
            // --part layout repeats only the layout and writes no file. --part save lays out once
            // and then saves that same sheet runs times.
            if (part == QLatin1String("layout")) {
                for (int run = 0; run < runs; ++run)
                    layout();
                return 0;
            }
            if (part == QLatin1String("save")) {
                const Sheet sheet = layout();
                for (int run = 0; run < runs; ++run)
                    save(sheet);
                return 0;
            }
            // One layout and one save are printed first. The whole command then runs runs + 1
            // times, and run 0 is reported as the warm-up. An empty kods list skips the loop.
            save(layout());
            for (int run = 0; run <= runs && !kods.isEmpty(); ++run) {
                NoProgress progress;
                const std::clock_t c0 = std::clock();
                QElapsedTimer t;
                t.start();
                const GarageInfoRun done = garageInfoSheets(session, all, kods, progress);
                const double ms = elapsedMs(t);
                std::printf("  %s %8.0f ms wall, %8.0f ms cpu  %s, %lld KB\n",
                            run == 0 ? "warm-up" : "run    ", ms,
                            (std::clock() - c0) * 1000.0 / CLOCKS_PER_SEC,
                            qPrintable(done.outcome.message), QFileInfo(shell.last).size() / 1024);
                // Each run's workbook is deleted, so the next run writes a new one.
                QFile::remove(shell.last);
            }
            dm.disconnect();
        }

        std::printf("\nimport of %d lines (Windows-1251 text) into a copy of that database\n",
                    lines);
        const QString file = writeImportFile(dir, lines);
        // Every run imports into a new copy of the generated database, so one run's imported
        // garages cannot change the next run.
        for (int run = 0; run < runs; ++run) {
            const QString copy = QDir(dir).filePath(QStringLiteral("sheets-bench-import.fdb"));
            // An earlier copy is removed first because QFile::copy fails when the target exists.
            QFile::remove(copy);
            if (!QFile::copy(db, copy))
                throw std::runtime_error("cannot copy the database");
            dm.connect(copy);
            dm.reopenSett();
            Session session(dm, prompter, shell, clock, program.path() + '/');
            session.prv.ZG = 1;
            NoProgress progress;
            const std::clock_t c0 = std::clock();
            QElapsedTimer t;
            t.start();
            const ImportReport r = importTextFile(session, file, progress);
            const double ms = elapsedMs(t);
            // The size of lineErrors is cast to qint64 to match %lld.
            std::printf("  run     %8.0f ms wall, %8.0f ms cpu  %d loaded, %lld refused\n", ms,
                        (std::clock() - c0) * 1000.0 / CLOCKS_PER_SEC, r.loaded,
                        qint64(r.lineErrors.size()));
            dm.disconnect();
            QFile::remove(copy);
        }
    } catch (const std::exception& e) {
        // Any std::exception from setup, the commands or the file steps is printed and ends the
        // program with exit code 1.
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    return 0;
}

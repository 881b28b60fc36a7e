// Timing of the meter commands on a generated cooperative: a bulk reading over every garage
// (one unit of work per garage: the previous reading, a new key, the insert, the commit), the
// list of readings over every garage (its rows read, then every row typed and accepted) and
// the refresh of a meter tab (its two lists and three figures). Run by hand; prints a table.
//
//   korvel-meters-bench [--garages 2000] [--runs 3] [--dir /tmp/korvel-bench]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include "bench/bench_support.h"
#include "core/clock.h"
#include "core/desktop_shell.h"
#include "core/prompter.h"
#include "core/session.h"
#include "data/progress.h"
#include "data/tdm.h"
#include "meters/meter_tab.h"
#include "meters/reading_commands.h"
#include "meters/reading_list_commands.h"

namespace {

// Nobody at the screen: every question is answered yes, nothing is shown.
struct SilentPrompter : Prompter {
    void information(const QString&) override {}
    void warning(const QString&) override {}
    void error(const QString&) override {}
    bool confirm(const QString&, Buttons) override { return true; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
};
struct NoShell : DesktopShell {
    bool open(const QString&) override { return false; }
};

double median(QVector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"garages", "garages in the cooperative", "N", "2000"},
                       {"runs", "timed runs", "N", "3"},
                       {"dir", "folder of the generated databases", "DIR", "/tmp/korvel-bench"}});
    parser.process(app);
    const int garages = parser.value("garages").toInt();
    const int runs = std::max(1, parser.value("runs").toInt());
    const QString source = ensureDatabase(parser.value("dir"), garages);
    const QString work = source + QStringLiteral(".meters");

    SilentPrompter prompter;
    NoShell shell;
    SystemClock clock;
    QVector<double> bulk, listRows, list, refresh;
    for (int run = 0; run < runs; ++run) {
        // Every run charges the same garages from the same meters.
        QFile::remove(work);
        if (!QFile::copy(source, work))
            throw std::runtime_error("cannot copy the database");
        TDM dm(loadDbCredentials(QCoreApplication::applicationDirPath()));
        dm.connect(work);
        dm.reopenSett();
        Session session(dm, prompter, shell, clock, QString());
        session.prv.ZK = 2;
        QList<int> all;
        const RowSet rows = dm.select(QStringLiteral("select KOD from GAR order by KOD"));
        for (int i = 0; i < rows.rowCount(); ++i)
            all << rows.value(i, 0).toInt();

        NoProgress none;
        QElapsedTimer t;
        t.start();
        const BulkCharge done =
            acceptBulkReadings(session, 5, {QDate(2026, 12, 1), "30", ""}, all, none);
        bulk << t.nsecsElapsed() / 1e6;
        if (done.charged != all.size())
            throw std::runtime_error("the bulk reading stopped after " +
                                     std::to_string(done.charged) +
                                     " garages: " + done.outcome.message.toStdString());

        // The list of electricity readings, each garage 42 units on.
        t.restart();
        Result<QList<ReadingListRow>> shown = readingListRows(session, 2, all);
        listRows << t.nsecsElapsed() / 1e6;
        if (!shown || shown->size() != all.size())
            throw std::runtime_error("the list's rows: " + shown.outcome.message.toStdString());
        ReadingListInput typed{2, QDate(2026, 12, 1), *shown, false};
        for (ReadingListRow& row : typed.rows)
            row.novpok = QString::number(row.previous.value_or(0) + 42, 'f', 0);
        t.restart();
        const BulkCharge listed = acceptReadingList(session, typed, none);
        list << t.nsecsElapsed() / 1e6;
        if (listed.charged != all.size())
            throw std::runtime_error("the list stopped after " + std::to_string(listed.charged) +
                                     " garages: " + listed.outcome.message.toStdString());

        session.kodGar = all.value(all.size() / 2);
        t.restart();
        for (int i = 0; i < 20; ++i) {
            loadReadings(session, 2);
            loadResourcePayments(session, 2);
            loadMeterFigures(session, 2);
        }
        refresh << t.nsecsElapsed() / 1e6 / 20;
        dm.disconnect();
    }
    QFile::remove(work);
    const double b = median(bulk);
    std::printf("%d garages, %d runs (medians)\n", garages, runs);
    std::printf("  bulk reading, every garage   %10.1f ms  (%.2f ms a garage)\n", b, b / garages);
    const double l = median(list);
    std::printf("  reading list, rows shown     %10.1f ms\n", median(listRows));
    std::printf("  reading list, every garage   %10.1f ms  (%.2f ms a garage)\n", l, l / garages);
    std::printf("  meter tab refresh            %10.2f ms\n", median(refresh));
    return 0;
}

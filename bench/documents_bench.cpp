// Timing of the office documents on a generated cooperative: the bank receipts for 500
// selected garages, and one cash receipt order. Documents are written into a scratch
// program folder; nothing is opened. Run by hand; prints a table.
//
//   korvel-docs-bench [--garages 2000] [--selected 500] [--runs 5] [--dir /tmp/korvel-bench]
//                     [--keep FOLDER]   (the documents stay in FOLDER/Export to be looked at)
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include "bench/bench_support.h"
#include "core/clock.h"
#include "core/desktop_shell.h"
#include "core/prompter.h"
#include "core/session.h"
#include "data/progress.h"
#include "data/tdm.h"
#include "documents/bank_receipts.h"
#include "documents/receipt_order.h"
#include "documents/transfer_commands.h"

namespace {

// Nobody at the screen: every message is dropped, every document counts as opened.
class Silent : public Prompter, public DesktopShell {
  public:
    void information(const QString&) override {}
    void warning(const QString&) override {}
    void error(const QString& text) override { throw std::runtime_error(text.toStdString()); }
    bool confirm(const QString&, Buttons) override { return true; }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    bool open(const QString&) override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Numbers and dates as the program writes them on a machine without a locale.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QCommandLineParser cli;
    cli.addHelpOption();
    cli.addOption({"garages", "Garages of the generated cooperative.", "n", "2000"});
    cli.addOption({"selected", "Garages selected for the bank receipts.", "n", "500"});
    cli.addOption({"runs", "Timed runs per figure.", "n", "5"});
    cli.addOption({"dir", "Folder for the generated databases.", "dir", "/tmp/korvel-bench"});
    cli.addOption({"keep", "Program folder whose Export keeps the documents.", "folder"});
    cli.process(app);
    QDir().mkpath(cli.value("dir"));
    try {
        const QString path = ensureDatabase(cli.value("dir"), cli.value("garages").toInt());
        TDM dm(loadDbCredentials(QCoreApplication::applicationDirPath()));
        dm.connect(path);
        dm.reopenPrices();

        // The program folder: the templates of the source tree, an Export folder of its own.
        QTemporaryDir folder;
        const QString programDir = (cli.isSet("keep") ? cli.value("keep") : folder.path()) + u'/';
        QDir().mkpath(programDir + "Resources");
        const QDir templates(QStringLiteral(KORVEL_SOURCE_DIR "/resources/Resources"));
        for (const QString& name : templates.entryList({"*.rtf"}, QDir::Files))
            QFile::copy(templates.filePath(name), programDir + "Resources/" + name);

        Silent silent;
        SystemClock clock;
        Session session(dm, silent, silent, clock, programDir);
        session.prv.ZK = 1;

        const int selected = cli.value("selected").toInt();
        QList<int> garages;
        const RowSet kods = dm.select(
            QStringLiteral("select first %1 KOD from GAR order by NUMGARN, KOD").arg(selected));
        for (int r = 0; r < kods.rowCount(); ++r)
            garages << kods.value(r, 0).toInt();
        const int payment =
            dm.scalar(QStringLiteral("select max(KOD) from PLATEZ where TIPOPER=1")).toInt();

        const int runs = cli.value("runs").toInt();
        std::printf("\n%s, %lld garages selected\n", qPrintable(path), qlonglong(garages.size()));
        NoProgress none;
        qint64 size = 0;
        printRow("bank receipts batch", measure(runs, [&] {
                     const BankReceiptsRun run = printBankReceipts(session, garages, none);
                     if (run.outcome.hasMessage())
                         throw std::runtime_error(run.outcome.message.toStdString());
                     size = QFileInfo(run.path).size();
                 }));
        std::printf("  %-44s %10.1f MB\n", "bank receipts document", size / 1e6);
        printRow("cash receipt order (dues payment)", measure(runs, [&] {
                     PrintKvit(session, {payment, 1, QStringLiteral("Иванов Иван Иванович"),
                                         QStringLiteral("1")});
                 }));

        // A sale contract for the first selected garage and its responsible owner.
        session.kodGar = garages.value(0);
        TransferInput transfer;
        transfer.sellerKod =
            dm.scalar(QStringLiteral("select min(KOD) from VLAD where KOD_GAR=:G and OTV=1"),
                      {{QStringLiteral("G"), session.kodGar}})
                .toInt();
        transfer.city = QStringLiteral("Пермь");
        transfer.price = QStringLiteral("150000.50");
        transfer.grounds = {"справки ГСК о выплате паевого взноса",
                            "12.03.2011",
                            "59-БГ",
                            "123456",
                            "10.03.2011",
                            "59-59-01/001/2011-123"};
        transfer.owner.fio = QStringLiteral("Петров Пётр Петрович");
        transfer.owner.numPas = QStringLiteral("5705 654321");
        transfer.owner.pasVyd = QDate(2015, 6, 1);
        transfer.owner.pasVydKem = QStringLiteral("Отделом УФМС России по Пермскому краю");
        transfer.owner.adres = QStringLiteral("г. Пермь, ул. Мира, д. 7, кв. 12");
        transfer.owner.datPr = clock.today();
        printRow("sale contract",
                 measure(runs, [&] { printContract(session, Contract::Sale, transfer); }));
        if (cli.isSet("keep"))
            printContract(session, Contract::Gift, transfer);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvel-docs-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}

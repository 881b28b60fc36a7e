// korvel-guide-shots OUTDIR: pictures of the program's windows for the user guide. Makes a
// small generated cooperative in a scratch program folder, starts the main window on it,
// logs in as the administrator and walks through the windows the guide shows, saving
// each as OUTDIR/<name>.png. Exit code 1 names the pictures it could not take.
#include "app/style.h"
#include "app/tmain.h"
#include "core/clock.h"
#include "core/desktop_shell.h"
#include "core/prompter.h"
#include "data/config/connection_file.h"
#include "data/db_credentials.h"
#include "data/fb/attachment.h"
#include "data/fb/db_error.h"
#include "data/fb/engine_shutdown.h"
#include "data/tdm.h"
#include "data/unit_of_work.h"
#include "register/tregistertab.h"
#include "tools/db_create.h"
#include "tools/generator.h"
#include "ui/tone_grid.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>

namespace {

// The day the pictures show, so they change only when the windows do.
const QDate kToday(2025, 3, 14);

// Messages go to the log; questions are answered "no", so nothing is changed or removed.
class LogPrompter : public Prompter {
  public:
    // Messages only go to stderr and return at once, so no message box ever stops the tour to wait
    // for a click.
    void information(const QString& text) override { log("information", text); }
    void warning(const QString& text) override { log("warning", text); }
    void error(const QString& text) override { log("error", text); }
    // Every question is logged and answered false, so any step that asks before it changes or
    // removes data ends without changing it.
    bool confirm(const QString& text, Buttons) override {
        log("question", text);
        return false;
    }
    // An empty name is returned for every file choice, so no file is ever picked.
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }

  private:
    // Writes to stderr, which keeps stdout for the paths of saved pictures alone.
    static void log(const char* kind, const QString& text) {
        std::fprintf(stderr, "  (%s) %s\n", kind, qPrintable(text));
    }
};

// Reports every open as not done and hands nothing to the desktop.
class NoShell : public DesktopShell {
  public:
    bool open(const QString&) override { return false; }
};

// Both the date and the moment are fixed to kToday (the moment at 10:30), matching the day the
// generator is given in prepareFolder.
class StoppedClock : public Clock {
  public:
    QDate today() const override { return kToday; }
    QDateTime now() const override { return QDateTime(kToday, QTime(10, 30)); }
};

// Lets the event loop run: layouts settle, dialogs open and close.
void settle(int ms = 60) {
    // The do-while runs at least one event pass even for ms 0. Each pass may take up to 10 ms, so
    // the wait can run past ms by about that much.
    QElapsedTimer t;
    t.start();
    do
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    while (t.elapsed() < ms);
}

// Checks done before each event pass. It returns true at once if done already holds, and false
// only after more than timeoutMs have passed.
bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Saves pictures into out_ and collects the names it failed on. main turns ok() into the exit
// code.
class Shooter {
  public:
    explicit Shooter(const QString& outDir) : out_(outDir) {}

    // Settles first so that layouts and repaints finish. It then grabs the widget's own rendering
    // into name.png. The path is printed on success; otherwise the name counts as failed.
    void save(QWidget* w, const QString& name) {
        settle();
        const QString file = out_.filePath(name + QStringLiteral(".png"));
        if (w->grab().save(file))
            std::printf("%s\n", qPrintable(file));
        else
            failed(name);
    }

    // Runs open, which shows a modal dialog; while the dialog is up, act takes its
    // pictures (and may open further dialogs), then the dialog is cancelled.
    void withDialog(const QString& what, const std::function<void()>& open,
                    const std::function<void(QDialog*)>& act) {
        // Remembers the modal widget already up, such as the card when a charge dialog opens from
        // it, so that only a newer dialog is acted on.
        QWidget* before = QApplication::activeModalWidget();
        bool seen = false;
        // A timer is needed because open() does not return while the modal dialog runs its own
        // event loop. The timer fires inside that nested loop and does the work there.
        QTimer poll;
        poll.setInterval(30);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // seen keeps act to a single run even if the timer fires again before it stops. Modal
            // widgets that are not QDialogs are ignored, and so is the one that was up before.
            if (seen || !dialog || dialog == before)
                return;
            seen = true;
            poll.stop();
            settle();
            act(dialog);
            // Closing the dialog ends its nested loop, which lets open() return.
            if (dialog->isVisible())
                dialog->reject();
            // A window that asks before it closes is closed without asking.
            if (dialog->isVisible())
                dialog->QDialog::done(QDialog::Rejected);
        });
        // Started before open() because open() only returns once the dialog is gone.
        poll.start();
        open();
        // If no new modal dialog appeared while open() ran, act never ran and the picture is
        // counted as failed.
        poll.stop();
        if (!seen)
            failed(what);
    }

    // Each call adds one entry, so a name that fails twice is listed twice.
    void failed(const QString& name) {
        std::fprintf(stderr, "korvel-guide-shots: no picture of %s\n", qPrintable(name));
        failures_ << name;
    }
    bool ok() const { return failures_.isEmpty(); }

  private:
    QDir out_;
    QStringList failures_;
};

// Looks up a descendant by objectName and logs when none is found. Callers must handle null.
template <class T>
T* child(QObject* parent, const char* name) {
    T* w = parent->findChild<T*>(QLatin1String(name));
    if (!w)
        std::fprintf(stderr, "korvel-guide-shots: no %s in %s\n", name,
                     qPrintable(parent->objectName()));
    return w;
}

// A missing button leaves only the log line; nothing is clicked.
void click(QObject* parent, const char* name) {
    if (auto* b = child<QAbstractButton>(parent, name))
        b->click();
}

// Does nothing when TMain returns no action under that name.
void trigger(TMain& w, const char* action) {
    if (QAction* a = w.menuAction(QLatin1String(action)))
        a->trigger();
}

// A pulled-down menu of the menu bar, with the bar above it.
void shootMenu(Shooter& shots, TMain& w, const char* menuName, const QString& picture) {
    // A missing menu counts as a failed picture, so the tour goes on.
    auto* menu = child<QMenu>(&w, menuName);
    if (!menu)
        return shots.failed(picture);
    // Opens the popup below the menu's title in the bar, in global coordinates, where a click
    // would open it. The picture is of the popup alone.
    const QRect item = w.menuBar()->actionGeometry(menu->menuAction());
    menu->popup(w.menuBar()->mapToGlobal(item.bottomLeft()));
    settle(150);
    shots.save(menu, picture);
    // Hides the popup so the next step does not find it still open.
    menu->hide();
}

void shootCard(Shooter& shots, TMain& w) {
    // Takes the first TRegisterTab found and uses it without a null check.
    auto* reg = w.findChild<TRegisterTab*>();
    reg->focusRow(5);  // a garage with debts and readings
    shots.withDialog(
        QStringLiteral("card"), [&] { click(reg, "btnEdit"); },
        [&](QDialog* card) {
            // The card is resized before its first picture, so all four card pictures share one
            // size.
            card->resize(1000, 720);
            auto* tabs = child<QTabWidget>(card, "tabs");
            shots.save(card, QStringLiteral("card"));
            if (!tabs)
                return;
            // The tab at index 1 is pictured as card_dues. Its charge and payment buttons are
            // looked up inside that tab's widget.
            tabs->setCurrentIndex(1);
            shots.save(card, QStringLiteral("card_dues"));
            QWidget* dues = tabs->currentWidget();
            shots.withDialog(
                QStringLiteral("charge"), [&] { click(dues, "btnAddCharge"); },
                [&](QDialog* d) { shots.save(d, QStringLiteral("charge")); });
            shots.withDialog(
                QStringLiteral("payment"), [&] { click(dues, "btnAddPayment"); },
                [&](QDialog* d) { shots.save(d, QStringLiteral("payment")); });
            tabs->setCurrentIndex(2);
            shots.save(card, QStringLiteral("card_meter"));
            QWidget* meter = tabs->currentWidget();
            shots.withDialog(
                QStringLiteral("reading"), [&] { click(meter, "btnAddReading"); },
                [&](QDialog* d) { shots.save(d, QStringLiteral("reading")); });
            shots.withDialog(
                QStringLiteral("resource_payment"), [&] { click(meter, "btnAddPayment"); },
                [&](QDialog* d) { shots.save(d, QStringLiteral("resource_payment")); });
            // Leaves the card on its first tab before withDialog cancels it.
            tabs->setCurrentIndex(0);
        });
}

void shootRegister(Shooter& shots, TMain& w) {
    auto* reg = w.findChild<TRegisterTab*>();
    // Switches to the register tab first, because other steps leave other tabs showing.
    w.tabs()->setCurrentIndex(w.registerTabIndex());
    reg->focusRow(0);
    shots.save(&w, QStringLiteral("register"));

    // Three garages picked for a bulk command.
    reg->grid()->selectRow(1);
    reg->grid()->selectionModel()->select(reg->grid()->model()->index(3, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    reg->grid()->selectionModel()->select(reg->grid()->model()->index(4, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The first action of the bulk charge menu opens the dialog. A missing or empty menu skips
    // this picture without counting it as failed.
    auto* bulk = child<QMenu>(reg, "bulkChargeMenu");
    if (bulk && !bulk->actions().isEmpty())
        shots.withDialog(
            QStringLiteral("bulk_charge"), [&] { bulk->actions().first()->trigger(); },
            [&](QDialog* d) { shots.save(d, QStringLiteral("bulk_charge")); });
    // Clears the selection so later steps do not act on the three rows.
    reg->clearSelection();

    // Searches for garage number 1, takes the picture, then resets. The settle(200) calls give the
    // grid time to reload.
    if (auto* numGar = child<QLineEdit>(reg, "edNumGar")) {
        numGar->setText(QStringLiteral("1"));
        click(reg, "btnFind");
        settle(200);
        shots.save(&w, QStringLiteral("register_search"));
        click(reg, "btnResetSearch");
        settle(200);
    }
}

void shootCash(Shooter& shots, TMain& w) {
    w.tabs()->setCurrentIndex(w.cashTabIndex());
    settle(150);
    shots.save(&w, QStringLiteral("cash"));
    // The Add button is looked up in whatever widget the cash tab shows.
    if (QWidget* cash = w.tabs()->currentWidget())
        shots.withDialog(
            QStringLiteral("cash_operation"), [&] { click(cash, "btnAdd"); },
            [&](QDialog* d) { shots.save(d, QStringLiteral("cash_operation")); });
    // Returns to the register tab so the menu pictures that follow show it behind them.
    w.tabs()->setCurrentIndex(w.registerTabIndex());
}

// A window opened from the menu, pictured as it opens.
void shootMenuWindow(Shooter& shots, TMain& w, const char* action, const QString& picture,
                     const std::function<void(QDialog*)>& more = {}) {
    // more runs while the dialog is still open, after its first picture. It takes extra pictures
    // or opens nested dialogs before the dialog is cancelled.
    shots.withDialog(
        picture, [&] { trigger(w, action); },
        [&](QDialog* d) {
            shots.save(d, picture);
            if (more)
                more(d);
        });
}

void tour(Shooter& shots, TMain& w) {
    // The register and card pictures come first, while the register tab is showing and no other
    // window has been opened.
    shootRegister(shots, w);
    shootCard(shots, w);
    shootCash(shots, w);
    shootMenu(shots, w, "menuService", QStringLiteral("menu_service"));
    shootMenu(shots, w, "menuReports", QStringLiteral("menu_reports"));
    shootMenu(shots, w, "menuDirectories", QStringLiteral("menu_directories"));
    shootMenu(shots, w, "menuHelp", QStringLiteral("menu_help"));
    shootMenuWindow(shots, w, "actPaymentReport", QStringLiteral("payment_report"));
    shootMenuWindow(shots, w, "actMeterReport", QStringLiteral("meter_report"));
    shootMenuWindow(shots, w, "actCashBook", QStringLiteral("cash_book"));
    shootMenuWindow(shots, w, "actOverview", QStringLiteral("overview"));
    shootMenuWindow(shots, w, "actOrgDetails", QStringLiteral("org_details"));
    shootMenuWindow(shots, w, "actPrices", QStringLiteral("prices"));
    shootMenuWindow(shots, w, "actDirSprNv", QStringLiteral("directory"));
    // The second tab of the settings window is pictured as settings_connection.
    shootMenuWindow(shots, w, "actSettings", QStringLiteral("settings"), [&](QDialog* d) {
        if (auto* tabs = d->findChild<QTabWidget*>()) {
            tabs->setCurrentIndex(1);
            shots.save(d, QStringLiteral("settings_connection"));
        }
    });
    shootMenuWindow(shots, w, "actDeleteCharges", QStringLiteral("delete_charges"));
    shots.withDialog(
        QStringLiteral("reading_list"), [&] { trigger(w, "actReadingList"); },
        [&](QDialog* d) {
            // A few readings typed into the list, as the office enters them.
            auto* grid = d->findChild<QTableWidget*>(QStringLiteral("gridReadings"));
            // With fewer than four rows, the whole reading_list picture counts as failed and
            // nothing is typed.
            if (!grid || grid->rowCount() < 4)
                return shots.failed(QStringLiteral("reading_list"));
            // A month's use on the first two, the third not read, a digit dropped on the fourth.
            const double added[] = {152, 87.5, 0, 0};
            // QLocale's default, set to Russian in main, decides the decimal comma used both to
            // read and to write.
            QLocale typing;  // as a number box takes it: no group separator
            typing.setNumberOptions(QLocale::OmitGroupSeparator);
            for (int r = 0; r < 4; ++r) {
                // Column 2 is read as the previous reading and column 4 receives the typed one.
                // Both items must exist, as they are used without checks.
                const double previous = typing.toDouble(grid->item(r, 2)->text());
                const double typed = r == 3 ? std::floor(previous / 10) : previous + added[r];
                grid->item(r, 4)->setText(r == 2 ? QString() : typing.toString(typed));
            }
            // The current cell is put on the dropped-digit row, so the picture shows that entry
            // selected.
            grid->setCurrentCell(3, 4);
            shots.save(d, QStringLiteral("reading_list"));
        });
    // The users window is pictured first. Its Edit button then opens the user dialog nested inside
    // it.
    shootMenuWindow(shots, w, "actUsers", QStringLiteral("users"), [&](QDialog* users) {
        shots.withDialog(
            QStringLiteral("user"), [&] { click(users, "btnEdit"); },
            [&](QDialog* d) { shots.save(d, QStringLiteral("user")); });
    });
    shootMenuWindow(shots, w, "actChangeJournal", QStringLiteral("journal"));
    shootMenuWindow(shots, w, "actAbout", QStringLiteral("about"));
}

// A fortnight of the office's work as the change journal records it (the database's own
// triggers write the entries of the generated cooperative at the moment it is made, not
// in the month the pictures show).
void writeJournalEntries(fb::Attachment& att) {
    // All inserts run in this one unit of work and are committed together at the end.
    UnitOfWork uow(att);
    const RowSet gar =
        uow.select(QStringLiteral("select first 3 KOD, NUMGAR from GAR order by NUMGARN, KOD"));
    if (gar.rowCount() < 3)
        return;
    // ASCII unit and record separators. change builds "column US before US after RS" for each
    // changed column.
    const QChar us(0x1F), rs(0x1E);
    auto change = [&](const char* column, const char* before, const char* after) {
        return QString::fromLatin1(column) + us + QString::fromUtf8(before) + us +
               QString::fromUtf8(after) + rs;
    };
    const QString cashier = QStringLiteral("Петрова Мария Ивановна");
    const QString chairman = QStringLiteral("Сидоров Олег Петрович");
    struct Entry {
        QDateTime moment;
        QString user;
        const char* workplace;
        const char* table;
        int kind;
        // Index into the three gar rows; -1 leaves KOD_GAR and NUMGAR null.
        int garage;  // row of gar, -1 for none
        QString changes;
    };
    const QDate d = kToday;
    // Moments count back from kToday, so the journal shows the fortnight before the pictured day.
    const Entry entries[] = {
        {QDateTime(d, QTime(9, 12, 5)), cashier, "192.168.1.11", "PLATEZ", 2, 0,
         change("SUMMA", "1500.000000000000", "1000.000000000000") +
             change("PRIM", "", "исправлено по заявлению")},
        {QDateTime(d.addDays(-1), QTime(16, 40, 11)), cashier, "192.168.1.11", "PLATEZ", 3, 1,
         change("NUMPP", "1234", "") + change("DATPL", "2025-03-13 00:00:00.0000", "") +
             change("SUMMA", "1800.000000000000", "") + change("TIPOPER", "1", "") +
             change("BEZNAL", "0", "")},
        {QDateTime(d.addDays(-2), QTime(11, 3, 40)), chairman, "192.168.1.12", "SPRCEN", 2, -1,
         change("EE", "5.500000000000000", "6.100000000000000")},
        {QDateTime(d.addDays(-3), QTime(10, 0, 2)), chairman, "192.168.1.12", "VLAD", 2, 2,
         change("DATOT", "", "2025-03-11 00:00:00.0000") + change("SPOSOT", "", "Продажа")},
        {QDateTime(d.addDays(-4), QTime(18, 22, 50)), QStringLiteral("вне программы"),
         "192.168.1.20", "PLATEZ", 2, 0,
         change("DATPL", "2025-03-01 00:00:00.0000", "2025-02-01 00:00:00.0000")},
        {QDateTime(d.addDays(-7), QTime(12, 0, 31)), cashier, "192.168.1.11", "NACHISL", 1, 1,
         change("SROK", "", "2025-06-30 00:00:00.0000") + change("SUMMA", "", "1800.000000000000") +
             change("NAZN", "", "Членский взнос 2025") + change("TIP_PL", "", "1")},
        {QDateTime(d.addDays(-9), QTime(8, 55, 0)), chairman, "192.168.1.12", "USR", 2, -1,
         change("PS", "", "") + change("ZK", "1", "2")},
    };
    // KOD runs 1, 2, 3 and so on in the order of entries. ROW_KOD is always 1 and DB_USER is a
    // fixed literal.
    qint64 kod = 0;
    for (const Entry& e : entries) {
        const bool garage = e.garage >= 0;
        uow.exec(
            QStringLiteral("insert into ZHURNAL (KOD, MOMENT, PROG_USER, DB_USER, WORKPLACE, "
                           "TABLE_NAME, ROW_KOD, KOD_GAR, NUMGAR, KIND, CHANGES) values "
                           "(:KOD, :MOMENT, :PROG_USER, 'KORVEL', :WORKPLACE, "
                           ":TABLE_NAME, 1, :KOD_GAR, :NUMGAR, :KIND, :CHANGES)"),
            {{QStringLiteral("KOD"), ++kod},
             {QStringLiteral("MOMENT"), e.moment},
             {QStringLiteral("PROG_USER"), e.user},
             {QStringLiteral("WORKPLACE"), QLatin1String(e.workplace)},
             {QStringLiteral("TABLE_NAME"), QLatin1String(e.table)},
             {QStringLiteral("KOD_GAR"), garage ? gar.value(e.garage, 0) : QVariant()},
             {QStringLiteral("NUMGAR"), garage ? gar.value(e.garage, 1) : QVariant()},
             {QStringLiteral("KIND"), e.kind},
             {QStringLiteral("CHANGES"), e.changes}});
    }
    // Commits all the inserts in one transaction.
    uow.transaction().commit();
}

// The scratch program folder: a database with a generated cooperative and its Connection.
void prepareFolder(const QString& dir) {
    // dir already ends with '/', as main builds it, so the database file sits inside the scratch
    // folder.
    const QString db = dir + QStringLiteral("KORVEL.FDB");
    // The folder's credentials are used both to create the database and to connect to it. main
    // loads them again for TDM.
    const DbCredentials cred = loadDbCredentials(dir);
    createDatabase(db, cred);
    fb::ConnectionParams params;
    params.database = db;
    params.user = cred.user;
    params.password = cred.password;
    params.forcedWrites = false;  // a scratch file: no need to wait on the disk
    auto att = fb::Attachment::connect(params);
    GenOptions opt;
    // Sixty garages over two years with a fixed seed. The same cooperative is made on every run,
    // dated from kToday.
    opt.garages = 60;
    opt.years = 2;
    opt.seed = 7;
    opt.today = kToday;
    generate(*att, opt);
    writeJournalEntries(*att);
    // An empty string means success. Anything else is thrown as std::runtime_error, which main
    // catches as std::exception.
    const QString error = writeConnectionFile(
        dir, QStringLiteral("local"), QStringLiteral("127.0.0.1"), QStringLiteral("LocalPath"));
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
}

}  // namespace

// Exit codes: 2 for wrong arguments, and 1 for a failed setup, a program that did not start, the
// three-minute limit or any missing picture.
int main(int argc, char* argv[]) {
    // Goes last: the engine stops after everything that used it.
    const fb::EngineShutdownAtExit engine;
    QApplication app(argc, argv);
    // The locale is set before any window is built, so numbers are shown and parsed the Russian
    // way throughout.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    applyKorvelStyle(app);
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvel-guide-shots OUTDIR\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "korvel-guide-shots: cannot create %s\n", argv[1]);
        return 1;
    }

    // The folder is removed when main returns. That happens after the inner block has destroyed
    // TMain and TDM, which use it.
    QTemporaryDir scratch;
    const QString dir = scratch.path() + QLatin1Char('/');
    try {
        prepareFolder(dir);
    } catch (const fb::DbError& e) {
        std::fprintf(stderr, "korvel-guide-shots: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvel-guide-shots: %s\n", e.what());
        return 1;
    }

    // A window that never closes must not hold up the build.
    QTimer::singleShot(180000, [] {
        std::fprintf(stderr, "korvel-guide-shots: gave up after three minutes\n");
        std::_Exit(1);
    });
    Shooter shots(outDir);
    {
        TDM tdm(loadDbCredentials(dir));
        LogPrompter prompter;
        NoShell shell;
        StoppedClock clock;
        // TMain is given the logging prompter, the shell that opens nothing, the stopped clock and
        // the scratch folder.
        TMain w(tdm, prompter, shell, clock, dir);
        w.resize(1024, 700);

        // The start-up asks for the login as soon as the window shows.
        shots.withDialog(
            QStringLiteral("login"),
            [&] {
                w.show();
                // The waitFor runs events, so the poll timer fires and finds the login dialog. It
                // gives up after 60 seconds; startupFinished is checked below either way.
                waitFor([&] { return w.startupFinished() || w.programEnded(); }, 60000);
            },
            [&](QDialog* login) {
                // Fills both fields, pictures the filled dialog and presses Enter. withDialog
                // cancels the login only if it is still visible afterwards.
                if (auto* e = child<QLineEdit>(login, "edLogin"))
                    e->setText(QStringLiteral("admin"));
                if (auto* e = child<QLineEdit>(login, "edPassword"))
                    e->setText(QStringLiteral("649"));
                shots.save(login, QStringLiteral("login"));
                click(login, "btnEnter");
            });
        if (!w.startupFinished()) {
            std::fprintf(stderr, "korvel-guide-shots: the program did not start\n");
            return 1;
        }
        // Lets the main window finish loading after login before the first picture.
        settle(300);
        tour(shots, w);
        // The window is closed before the block destroys it along with TDM.
        w.close();
    }
    return shots.ok() ? 0 : 1;
}

#include "app/program.h"

#include "app/orderly_end.h"
#include "app/qt_desktop_shell.h"
#include "app/qt_prompter.h"
#include "app/style.h"
#include "app/termination_signals.h"
#include "app/tmain.h"
#include "core/clock.h"
#include "data/config/password_file_check.h"
#include "data/config/program_folder.h"
#include "data/db_credentials.h"
#include "data/tdm.h"
#include "tools/folder_setup.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>

int runProgram(QApplication& app) {
    // First of all: a logout while the first message is on screen ends the program too.
    TerminationSignals ending;
    bool endRequested = false;
    QObject::connect(&ending, &TerminationSignals::requested, [&endRequested] {
        endRequested = true;
        endWithoutQuestions();
    });

    QApplication::setApplicationName(QStringLiteral("Korvel"));
    // A machine without a locale (C or POSIX) gets Russian numbers and dates.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    applyKorvelStyle(app);

    QtPrompter prompter;
    const QString installDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const ProgramFolder folder = programFolderOfThisExecutable();
    useOwnEngineLocks(folder, installDir);
    if (folder.userData) {
        // The administrator's korvel.ini beside the installed program is read by every
        // account that starts it; the user's own copy is checked at start-up.
        const QString exposed = passwordFileWarning(installDir);
        if (!exposed.isEmpty())
            prompter.warning(exposed);
        // An installed program: the user's own folder gets its files on first start.
        const FolderSetup setup =
            prepareUserDataFolder(installDir, folder.path, CreateDatabase::LocalOnly);
        if (!setup.ready()) {
            prompter.error(setup.message);
            return 1;
        }
    }
    // The event loop below would start afresh and forget it.
    if (endRequested)
        return 0;
    // A new database for the user's folder was the engine's first attachment.
    ending.install();
    const QString trueCurrentDir = folder.path;
    TDM tdm(loadDbCredentials(trueCurrentDir));
    QtDesktopShell shell;
    SystemClock clock;

    TMain mainWindow(tdm, prompter, shell, clock, trueCurrentDir);
    prompter.showSavedIn([&mainWindow](const QString& path) { mainWindow.showSavedFile(path); });
    QObject::connect(&mainWindow, &TMain::databaseOpened, &ending, &TerminationSignals::install);
    // Full size even where no window manager honours the maximised state.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        mainWindow.setGeometry(screen->availableGeometry());
    mainWindow.showMaximized();
    return app.exec();
}

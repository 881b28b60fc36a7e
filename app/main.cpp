#include "app/program_folder.h"
#include "app/qt_desktop_shell.h"
#include "app/qt_prompter.h"
#include "app/style.h"
#include "app/tmain.h"
#include "core/clock.h"
#include "data/db_credentials.h"
#include "data/tdm.h"
#include "tools/folder_setup.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvel"));
    // A machine without a locale (C or POSIX) gets Russian numbers and dates.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    applyKorvelStyle(app);

    QtPrompter prompter;
    const ProgramFolder folder = programFolderOfThisExecutable();
    if (folder.userData) {
        // An installed program: the user's own folder gets its files on first start.
        const FolderSetup setup =
            prepareUserDataFolder(QCoreApplication::applicationDirPath() + QLatin1Char('/'),
                                  folder.path, CreateDatabase::LocalOnly);
        if (!setup.ready()) {
            prompter.error(setup.message);
            return 1;
        }
    }
    const QString trueCurrentDir = folder.path;
    TDM tdm(loadDbCredentials(trueCurrentDir));
    QtDesktopShell shell;
    SystemClock clock;

    TMain mainWindow(tdm, prompter, shell, clock, trueCurrentDir);
    // Full size even where no window manager honours the maximised state.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        mainWindow.setGeometry(screen->availableGeometry());
    mainWindow.showMaximized();
    return app.exec();
}

#include "help/install_help.h"

#include <QAction>
#include <QKeySequence>
#include <QPointer>
#include <memory>

#include "app/tmain.h"
#include "help/guide_location.h"
#include "help/thelp.h"

void installHelp(TMain& main) {
    Session& session = main.session();
    if (QAction* action = main.menuAction(QStringLiteral("actGuide"))) {
        action->setShortcut(QKeySequence(Qt::Key_F1));
    }
    // One window for the whole run: F1 again brings it forward on the page it was left at.
    auto window = std::make_shared<QPointer<THelp>>();
    main.addFeature(QStringLiteral("actGuide"), [&main, &session, window] {
        const Result<QString> index = locateGuide(session.trueCurrentDir);
        if (!index) {
            index.outcome.report(session.prompter);
            return;
        }
        if (!*window) {
            *window = new THelp(session.shell, &main);
            (*window)->openIndex(*index);
        }
        (*window)->show();
        (*window)->raise();
        (*window)->activateWindow();
    });
}

/*
 * Binds F1 to the guide action and registers a feature that finds the guide each time and shows
 * one shared help window.
 */
#include "help/install_help.h"

#include <QAction>
#include <QKeySequence>
#include <QPointer>
#include <memory>

#include "core/session.h"
#include "help/guide_location.h"
#include "help/thelp.h"
#include "ui/host.h"

void installHelp(Host& host) {
    Session& session = host.session();
    if (QAction* action = host.menuAction(QStringLiteral("actGuide"))) {
        action->setShortcut(QKeySequence(Qt::Key_F1));
    }
    // One window for the whole run: F1 again brings it forward on the page it was left at.
    auto window = std::make_shared<QPointer<THelp>>();
    host.addFeature(QStringLiteral("actGuide"), [&host, &session, window] {
        // The guide is located on every call, so one removed after startup is reported rather than
        // opened.
        const Result<QString> index = locateGuide(session.trueCurrentDir);
        if (!index) {
            index.outcome.report(session.prompter);
            return;
        }
        // openIndex runs only for a new window, so an existing window keeps its page and history.
        if (!*window) {
            *window = new THelp(session.shell, host.dialogParent());
            (*window)->openIndex(*index);
        }
        (*window)->show();
        (*window)->raise();
        (*window)->activateWindow();
    });
}

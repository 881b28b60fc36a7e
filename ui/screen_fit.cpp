#include "ui/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

namespace {
// The frame of a window is known only once a window manager has drawn it: allow for a
// title bar and borders of the usual desktops.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 40;
}  // namespace

void fitToScreen(QWidget* window, const QSize& wanted) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window->resize(wanted);
        return;
    }
    const QRect free = screen->availableGeometry();
    const QSize room(free.width() - kFrameWidth, free.height() - kFrameHeight);
    const QSize size = wanted.boundedTo(room).expandedTo(window->minimumSize());
    window->resize(size);
    const QPoint corner(free.left() + qMax(0, (free.width() - size.width() - kFrameWidth) / 2),
                        free.top() + qMax(0, (free.height() - size.height() - kFrameHeight) / 2));
    window->move(corner);
}

QWidget* scrollable(QWidget* content) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    // Only a frame around the page: Tab and the first focus go to the page's own inputs.
    area->setFocusPolicy(Qt::NoFocus);
    return area;
}

/*
 * Builds the theme-icon buttons: auto-raised icon-only tool buttons and wide push buttons whose
 * hint is also tooltip and accessible name, plus the default refresh button; twoLineCaption breaks
 * a wide caption at its blank nearest the middle.
 */
#include "ui/icon_button.h"

#include <QIcon>
#include <QPushButton>
#include <QToolButton>

QToolButton* iconButton(const QString& objectName, const QString& icon, const QString& hint,
                        int iconSize) {
    auto* b = new QToolButton;
    b->setObjectName(objectName);
    b->setIcon(QIcon::fromTheme(icon));
    b->setIconSize(QSize(iconSize, iconSize));
    b->setAutoRaise(true);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    return b;
}

QString twoLineCaption(const QString& text) {
    QString caption = text;
    const int middle = int(text.size()) / 2;
    const int before = int(text.lastIndexOf(u' ', middle));
    const int after = int(text.indexOf(u' ', middle));
    // The nearer blank wins and a tie goes to the one before; for "ab cd efg" middle is 4, the
    // blanks sit at 2 and 5, so 5 is taken, giving "ab cd\nefg". With no blank, at is -1 and the
    // text stays whole.
    const int at = after < 0 || (before >= 0 && middle - before <= after - middle) ? before : after;
    if (at >= 0)
        caption[at] = u'\n';
    return caption;
}

QPushButton* wideButton(const QString& objectName, const QString& icon, const QString& hint) {
    auto* b = new QPushButton(QIcon::fromTheme(icon), twoLineCaption(hint));
    b->setObjectName(objectName);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setMinimumWidth(150);
    return b;
}

QPushButton* defaultRefreshButton() {
    auto* b = new QPushButton(QIcon::fromTheme(QStringLiteral("view-refresh")),
                              QStringLiteral("Обновить"));
    b->setObjectName(QStringLiteral("btnRefresh"));
    b->setDefault(true);
    return b;
}

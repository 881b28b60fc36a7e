/*
 * Sets the whole application's look: the Fusion style, one palette built from a few base colours,
 * and the icon theme with its search paths. It runs on the QApplication before widgets are shown,
 * so they pick up the palette. The bevel shades are derived from the window colour, so changing
 * that one colour moves them with it.
 */
#include "app/style.h"

#include <QApplication>
#include <QIcon>
#include <QPalette>
#include <QStyleFactory>

void applyKorvelStyle(QApplication& app) {
    // Fusion draws from the palette's roles, which is why the colours set below show up in
    // buttons, frames and fields.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    const QColor window(0xd6, 0xe2, 0xe1);
    const QColor button(0xc4, 0xd6, 0xd5);
    const QColor highlight(0x3c, 0x8d, 0x8a);
    const QColor text(0x1e, 0x2b, 0x2b);
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xea, 0xf2, 0xf1));
    p.setColor(QPalette::ToolTipBase, QColor(0xf4, 0xfa, 0xf9));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0x7a, 0x8c, 0x8b));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    // The bevel shades follow the window colour: lighter(125) gives 125% of its brightness, and
    // darker(160) divides it by 1.6.
    p.setColor(QPalette::Light, window.lighter(125));
    p.setColor(QPalette::Midlight, window.lighter(110));
    p.setColor(QPalette::Mid, window.darker(130));
    p.setColor(QPalette::Dark, window.darker(160));
    p.setColor(QPalette::Shadow, QColor(0x40, 0x50, 0x50));
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x1d, 0x6f, 0x8c));
    p.setColor(QPalette::LinkVisited, QColor(0x55, 0x5a, 0x8c));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x8c, 0x9a, 0x99));
    p.setColor(QPalette::Disabled, QPalette::Button, window);
    // A disabled box takes the window's tone, so it does not look like one to type in.
    p.setColor(QPalette::Disabled, QPalette::Base, window.lighter(104));
    app.setPalette(p);

    // Some platform plugins (offscreen, minimal) do not look in the system icon folder.
    QStringList paths = QIcon::themeSearchPaths();
    // The folder is checked for first, so a second call does not add it twice.
    if (!paths.contains(QStringLiteral("/usr/share/icons")))
        paths << QStringLiteral("/usr/share/icons");
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QStringLiteral("breeze"));
}

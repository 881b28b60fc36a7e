#pragma once
#include <QString>

class QPushButton;
class QToolButton;

// An icon-only button with an icon of the theme. Its hint is both the tooltip and the
// accessible name, so a screen reader (and a test) finds the button by the hint.
QToolButton* iconButton(const QString& objectName, const QString& icon, const QString& hint,
                        int iconSize = 24);

// A wide button captioned with its hint on two lines, broken at the blank nearest the
// middle; tooltip and accessible name keep the hint on one line.
QPushButton* wideButton(const QString& objectName, const QString& icon, const QString& hint);
QString twoLineCaption(const QString& text);

// "Обновить" (btnRefresh) as the default button of a window of filters: Enter in any of
// them reads again.
QPushButton* defaultRefreshButton();

#pragma once
#include <QSize>

class QWidget;

// Sizes a window to what it wants but no larger than the free part of its screen (without
// the taskbar and room for the window's title bar and borders), and centres it there, so
// its button row is never below the screen's edge on a 1366×768 display.
void fitToScreen(QWidget* window, const QSize& wanted);

// Wraps tall content into a scroll area without a frame, so a window smaller than the
// content scrolls it instead of pushing its buttons off the screen.
QWidget* scrollable(QWidget* content);

#pragma once
#include <QLineEdit>
#include <QWidget>

// An input of a window by the caption that names it (its accessible name).
template <class T = QLineEdit>
T* input(QWidget* window, const QString& caption) {
    for (T* w : window->findChildren<T*>())
        if (w->accessibleName() == caption)
            return w;
    qFatal("no input %s", qPrintable(caption));
}

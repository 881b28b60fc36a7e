#include "app/qt_desktop_shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool QtDesktopShell::open(const QString& pathOrUrl) {
    // An existing file is always a path, even where it could parse as a URL ("C:/...").
    const QUrl url = QFileInfo::exists(pathOrUrl) ? QUrl::fromLocalFile(pathOrUrl)
                                                  : QUrl(pathOrUrl, QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

/*
 * A status-bar widget that names the last saved document and opens its folder through
 * DesktopShell, reporting failure through Prompter; both are held by reference and must outlive
 * it.
 */
#include "app/saved_file_line.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include "core/desktop_shell.h"
#include "core/prompter.h"

SavedFileLine::SavedFileLine(DesktopShell& shell, Prompter& prompter, QWidget* parent)
    : QWidget(parent), shell_(shell), prompter_(prompter) {
    setObjectName(QStringLiteral("savedFileLine"));
    name_ = new QLabel;
    name_->setObjectName(QStringLiteral("lblSavedFile"));
    // Selectable so the name can be copied.
    name_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* open = new QPushButton(QString::fromUtf8(kOpenFolderText));
    open->setObjectName(QStringLiteral("btnOpenFolder"));
    open->setFlat(true);
    open->setCursor(Qt::PointingHandCursor);
    open->setStyleSheet(
        QStringLiteral("QPushButton { color: #0000cc; text-decoration: underline; border: none; "
                       "padding: 0 4px; }"));
    connect(open, &QPushButton::clicked, this, &SavedFileLine::openFolder);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(name_);
    l->addWidget(open);
    l->addStretch(1);
    // Stays hidden until the first setFile().
    hide();
}

void SavedFileLine::setFile(const QString& path) {
    path_ = path;
    const QFileInfo file(path);
    name_->setText(QString::fromUtf8(kSavedFileText).arg(file.fileName()));
    // The label shows only the file name; the full native path goes into the tooltip.
    name_->setToolTip(QDir::toNativeSeparators(file.absoluteFilePath()));
    show();
}

void SavedFileLine::openFolder() {
    const QString folder = QFileInfo(path_).absolutePath();
    // Before any file is set, clicking does nothing; a folder the shell cannot open is named in a
    // warning.
    if (!path_.isEmpty() && !shell_.open(folder))
        prompter_.warning(
            QString::fromUtf8(kFolderNotOpenedMessage).arg(QDir::toNativeSeparators(folder)));
}

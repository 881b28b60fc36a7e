/*
 * Builds the About dialog: a bold heading, a version line and a clickable product address, above
 * an OK button that accepts. The version line is empty at construction. It is filled in each time
 * the dialog is shown, from the build's version string and the executable file's modification
 * date.
 */
#include "app/tabout.h"

#include "core/desktop_shell.h"
#include "app/version.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

TAbout::TAbout(DesktopShell& shell, QWidget* parent) : QDialog(parent), shell_(shell) {
    setWindowTitle(QStringLiteral("О программе"));
    setObjectName(QStringLiteral("TAbout"));

    auto* heading = new QLabel(QStringLiteral("Программа управления ГСК-гараж Korvel "));
    QFont bold = heading->font();
    bold.setBold(true);
    // The heading is 1.2 times the default point size, so 9 pt becomes 10.8 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);

    version_ = new QLabel;
    version_->setObjectName(QStringLiteral("lblVersion"));

    const QString address = QString::fromUtf8(kProductAddress);
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(address));
    link->setObjectName(QStringLiteral("lblLink"));
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Qt's own link opening is off, so a click goes through the desktop shell instead.
    link->setOpenExternalLinks(false);
    connect(link, &QLabel::linkActivated, this, [this](const QString& url) { shell_.open(url); });

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    for (QLabel* label : {heading, version_, link}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    layout->addSpacing(8);
    layout->addWidget(buttons);
}

QString TAbout::versionLine(const QString& version, const QDate& fileDate) {
    return QStringLiteral("Версия ") + version + QStringLiteral(" от ") +
           QLocale().toString(fileDate, QLocale::ShortFormat);
}

QDate TAbout::executableDate() {
    const QDateTime modified = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    // An invalid modification time, as for a file that is not found, gives a fixed fallback date
    // instead of an invalid QDate.
    return modified.isValid() ? modified.date() : QDate(1899, 12, 30);
}

void TAbout::showEvent(QShowEvent* event) {
    // This is recomputed on every show, so a dialog kept for the whole run shows the executable's
    // current date.
    version_->setText(versionLine(QStringLiteral(KORVEL_VERSION_STRING), executableDate()));
    QDialog::showEvent(event);
}

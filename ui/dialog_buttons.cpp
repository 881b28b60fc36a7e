#include "ui/dialog_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

DialogButtons makeDialogButtons(QDialog* dialog, const QString& acceptText,
                                const QString& rejectText, std::function<void()> onAccept) {
    DialogButtons b;
    b.row = new QWidget(dialog);
    b.row->setObjectName(QStringLiteral("dialogButtons"));
    b.accept = new QPushButton(acceptText, b.row);
    b.accept->setObjectName(QStringLiteral("btnOk"));
    b.accept->setDefault(true);
    b.reject = new QPushButton(rejectText, b.row);
    b.reject->setObjectName(QStringLiteral("btnCancel"));

    auto* l = new QHBoxLayout(b.row);
    l->setContentsMargins(0, 0, 0, 0);
    l->addStretch();
    l->addWidget(b.accept);
    l->addWidget(b.reject);

    if (onAccept)
        QObject::connect(b.accept, &QPushButton::clicked, dialog, std::move(onAccept));
    else
        QObject::connect(b.accept, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(b.reject, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

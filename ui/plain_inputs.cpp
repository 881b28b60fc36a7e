#include "ui/plain_inputs.h"

#include <QDateEdit>
#include <QLineEdit>
#include "ui/typed_length.h"

QDateEdit* dateBox(const char* objectName, const QDate& date) {
    auto* box = new QDateEdit;
    if (objectName)
        box->setObjectName(QLatin1String(objectName));
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    if (date.isValid())
        box->setDate(date);
    return box;
}

QLineEdit* lineBox(int maxLength, const char* objectName, const QString& text) {
    auto* box = new QLineEdit(text);
    if (objectName)
        box->setObjectName(QLatin1String(objectName));
    limitTyping(box, maxLength);
    return box;
}

/*
 * Factories for a date box and a one-line edit that apply an optional object name; the line edit
 * also gets its typing limit from limitTyping.
 */
#include "ui/plain_inputs.h"

#include <QLineEdit>
#include "ui/date_box.h"
#include "ui/typed_length.h"

DateBox* dateBox(const char* objectName, const QDate& date) {
    auto* box = new DateBox;
    // A null name leaves the widget's object name as it is.
    if (objectName)
        box->setObjectName(QLatin1String(objectName));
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

#pragma once
#include <QDate>
#include <QString>

class DateBox;
class QLineEdit;

// The plain inputs most dialogs start from, set up the same way everywhere.

// A date box that always holds a date (see date_box.h).
DateBox* dateBox(const char* objectName = nullptr, const QDate& date = {});

// A one-line text box that takes at most maxLength typed characters; a text the program
// puts in is shown whole.
QLineEdit* lineBox(int maxLength, const char* objectName = nullptr, const QString& text = {});

#pragma once
#include <QString>

class QLineEdit;

inline constexpr char kShowPasswordHint[] = "Показать пароль";

// A password input: its characters masked with "*", and a toggle at its end (hint "Показать
// пароль") that shows them while it is on. Filling the edit from code does not unmask it.
QLineEdit* makePasswordEdit(const QString& objectName, int maxLength);

// Masks the edit again and turns its toggle off.
void maskPassword(QLineEdit* edit);

#pragma once
#include <QString>
#include "core/outcome.h"

// A save refused for a value it cannot take names the input, so the person sees which one
// and the window can put the focus there (Outcome::field).

inline constexpr char kBadInputMessage[] = "Введены ошибочные данные";

// "Введены ошибочные данные: Длина", with the caption as the outcome's field.
Outcome badInput(const QString& caption);

// Any refusal of a value, worded by its window, with the caption after it: "Введены
// неверные значения!" for "Электроэнергия" reads "Введены неверные значения: Электроэнергия".
Outcome refusedInput(const QString& message, const QString& caption);

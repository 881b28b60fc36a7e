#pragma once
#include <QString>
#include <optional>

// The numeric sort key of a garage number: its decimal digits, in order, read as one
// 32-bit integer ("12А" -> 12, "А-5/2" -> 52). Empty when the text has no digit or the
// digits do not fit an integer; such a number cannot be saved.
std::optional<int> NumToInt(const QString& text);

#pragma once
#include <QString>
#include "core/outcome.h"

// The user guide is a folder of HTML pages and pictures, "Help", beside the program; its
// first page is "index.html".
inline constexpr char kHelpFolder[] = "Help";
inline constexpr char kGuideIndex[] = "index.html";

inline constexpr char kGuideCaption[] = "Руководство пользователя";
// Followed by the path the program looked at, so the administrator knows what to restore.
inline constexpr char kGuideMissing[] =
    "Руководство пользователя не найдено. Переустановите программу или обратитесь к "
    "администратору.\nОжидаемый файл: ";

// The guide's first page in the program folder (trueCurrentDir ends with a separator), or
// the message that says it is missing.
Result<QString> locateGuide(const QString& trueCurrentDir);

#pragma once
#include <QString>

// "korvel.ini" beside the program: [Check] edinisha, 1 when the register shows debts
// "в единицах" (the default), 0 when "в валюте".

QString localPrefsFile(const QString& trueCurrentDir);

int readEdinisha(const QString& trueCurrentDir);
// False when the file could not be written.
bool writeEdinisha(const QString& trueCurrentDir, int value);

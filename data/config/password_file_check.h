#pragma once
#include <QString>

// korvel.ini may hold the database password ([Database] Password). An office that installs
// it readable by everyone gives the password to every account of the computer.

inline constexpr char kPasswordFileReadableMessage[] =
    "Файл с паролем базы данных могут прочитать все пользователи компьютера: %1\n"
    "Оставьте доступ к нему только себе (chmod 600) или группе пользователей программы "
    "(chmod 640).";

// The warning for the korvel.ini of that folder (ending with a separator) when it holds a
// password and other accounts may read it; empty otherwise.
QString passwordFileWarning(const QString& dir);

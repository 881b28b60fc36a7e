/*
 * Holds the Russian messages shown to the user by the report and import commands as UTF-8
 * constants. Callers turn them into QString with QString::fromUtf8, as text_file.cpp does for its
 * size and binary-file refusals.
 */
#pragma once

// The messages of the spreadsheet commands.
inline constexpr char kSheetFailed[] = "Ошибка создания отчёта!";
inline constexpr char kImportFailed[] = "Ошибка импорта данных";
inline constexpr char kImportDone[] = "Данные  загружены";
inline constexpr char kImportChooseFile[] = "Выберите файл для импорта";
inline constexpr char kImportWorkbookFilter[] = "Файлы Microsoft Excel (*.xls *.xlsx *.xlsm *.csv)";
inline constexpr char kImportTextFilter[] = "Файлы CSV и TXT (*.csv *.txt)";
inline constexpr char kImportColumnsHint[] =
    "A - Инв. № / B - Гараж № / C - Ряд / D - Вид строения / E - Отв. владелец / F - Конт. тел.";
inline constexpr char kImportNotText[] =
    "Файл не является текстовым (CSV, TXT): в нём двоичные данные. Данные не загружены.";
inline constexpr char kImportFileTooLarge[] =
    "Файл слишком велик для списка гаражей (больше 64 МБ или миллиона строк). Данные не "
    "загружены.";

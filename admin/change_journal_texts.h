#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// How the change journal's entries read. The database writes them (ZHURNAL, filled by the
// tables' triggers): the table's name, the kind as a number and the changed columns as
// text, one record "NAME" US old US new RS per column.

inline constexpr QChar kJournalUnitSeparator = QChar(0x1F);
inline constexpr QChar kJournalRecordSeparator = QChar(0x1E);

// ZHURNAL.KIND.
enum class JournalKind { Added = 1, Changed = 2, Deleted = 3, AllDeleted = 4 };
inline constexpr int kJournalKindCount = 4;

// A journaled table and how the office calls it, in the order of the table filter.
struct JournalTable {
    const char* name;   // TABLE_NAME
    const char* words;  // "Платежи"
};
const std::vector<JournalTable>& journalTables();

// "Платежи" for PLATEZ; an unknown table by its name.
QString journalTableText(const QString& tableName);
// "Добавлено", "Изменено", "Удалено", "Удалены все"; an unknown kind as its number.
QString journalKindText(int kind);
// The grid's "Что": the table in words and the kind, "Платежи: изменено".
QString journalWhatText(const QString& tableName, int kind);

// The changes of an entry in words, one line per column: "Сумма: 1 000,00 → 900,00" for a
// change, "Сумма: 1 000,00" for a column of an added or deleted row, "Пароль изменён" for
// the password (never a value), "Удалено записей: 2 000" for a removal of all rows. A
// column is named by the caption of its field in the program's windows, an unknown one by
// its name; an empty value reads "—". The row's own key is left out of an added or deleted
// row (the entry names the row already).
QStringList journalChangeLines(const QString& tableName, int kind, const QString& changes);

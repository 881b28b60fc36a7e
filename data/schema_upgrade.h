#pragma once
#include <QStringList>

class Progress;
namespace fb {
class Attachment;
}

// Refusal of a file whose texts are in another character set: read as WIN1251 they would
// come out garbled. %1 table, %2 column, %3 its character set.
inline constexpr char kForeignCharsetMessage[] =
    "Тексты в этой базе данных записаны не в кодировке WIN1251 (поле %1.%2 — %3). Программа "
    "работает только с базами в кодировке WIN1251, поэтому база не открыта и не изменена.";

// Shown before the engine's text when bringing a file up to date failed.
inline constexpr char kUpgradeFailedMessage[] = "Не удалось обновить структуру базы данных: ";

// In place of the upgrade, when a server's file needs one and the attached user may not change
// its structure (the workplaces' database user): what the administrator runs on the server.
// %1 the file's path on the server.
inline constexpr char kUpgradeOnServerMessage[] =
    "Обновите базу на сервере: файл %1 нужно привести к этой версии программы, а у "
    "пользователя базы данных рабочих мест нет на это прав. На сервере от имени root выполните "
    "/usr/lib/korvel/server-setup — он обновит базу командой korvel-initdb --upgrade "
    "localhost:%1 от имени SYSDBA и сохранит пароли.";

// What bringing a file up to this program's schema changed.
struct SchemaUpgrade {
    QStringList widenedColumns;    // "TABLE.COLUMN"
    QStringList addedColumns;      // "TABLE.COLUMN"
    bool passwordWidened = false;  // USR.PS widened to hold a hash
    QStringList createdTables;     // made, or made anew
    QStringList createdIndexes;    // made, or switched on again
    QStringList createdObjects;    // sequences and exceptions
    QStringList createdTriggers;   // the change journal's, made or made anew
    int passwordsHashed = 0;
    bool changedNothing() const {
        return widenedColumns.isEmpty() && addedColumns.isEmpty() && createdTables.isEmpty() &&
               createdIndexes.isEmpty() && createdObjects.isEmpty() && createdTriggers.isEmpty() &&
               passwordsHashed == 0;
    }
};

// Brings a file from an office's earlier installation up to this schema: narrow text columns
// widened (USR.PS to hold a hash, SPR_NV.NAZV to the 100 characters of a
// cash operation's purpose), the columns it lacks added (the bulk run that made a charge or
// a reading), every plain password replaced by its hash (the blanks a
// CHAR column padded it with left out), the indexes, session tables, tables, sequences and
// exceptions the schema script declares created where missing. What is there already is left alone,
// so a second call finds nothing to do; finding that out is a few reads of the system tables.
//
// Every step is committed on its own and each looks at what the file really holds, so an
// upgrade cut off at any point (a power cut, a killed program) is completed by the next call:
// a session table without its index, or with the pages of a creation cut short, is made
// anew (it holds no rows between connections; nor does a new table before the program has
// run on it), an index switched off is switched on, a
// password hashed already is left alone.
//
// On a server's file the program's database user is then granted what the upgrade made
// (grantProgramUser).
//
// progress is told the number of steps and each one done (the longest are the indexes of
// a large file and the hashing of each password).
//
// The change journal's triggers (journalTriggers) are made last, and made anew whenever the
// file holds one switched off or with another text: every open puts them back as this
// program writes them.
//
// Throws fb::DbError: ConnectFailed with kForeignCharsetMessage when the file's texts are
// not WIN1251 (checked before anything changes); ConnectFailed with kUpgradeOnServerMessage
// when a server's file needs a change its attached user may not make (nothing changed);
// kUpgradeFailedMessage and the engine's text, with the engine's kind, when a step fails (that step
// is rolled back, the ones before it stay).
SchemaUpgrade upgradeSchema(fb::Attachment& att, Progress& progress);
SchemaUpgrade upgradeSchema(fb::Attachment& att);

#pragma once
#include <QStringList>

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

// What bringing a file up to this program's schema changed.
struct SchemaUpgrade {
    bool passwordWidened = false;  // USR.PS widened to hold a hash
    bool purposeWidened = false;   // SPR_NV.NAZV widened to hold a cash operation's purpose
    QStringList createdTables;
    QStringList createdIndexes;
    int passwordsHashed = 0;
    bool changedNothing() const {
        return !passwordWidened && !purposeWidened && createdTables.isEmpty() &&
               createdIndexes.isEmpty() && passwordsHashed == 0;
    }
};

// Brings a file from an office's earlier installation up to this schema: USR.PS widened to
// hold a hash, SPR_NV.NAZV to the 100 characters of a cash operation's purpose, every plain
// password replaced by its hash, the indexes and session tables the schema script declares created
// where missing. What is there already is left alone, so a second call finds nothing to do; finding
// that out is a few reads of the system tables.
//
// Firebird makes a widened column usable only once its change is committed, so the data
// definition is one transaction and the hashing a second one; each step looks for its own
// work, so an upgrade interrupted between them is completed by the next call.
//
// Throws fb::DbError: ConnectFailed with kForeignCharsetMessage when the file's texts are
// not WIN1251 (checked before anything changes); kUpgradeFailedMessage and the engine's
// text, with the engine's kind, when a change fails (that step is rolled back).
SchemaUpgrade upgradeSchema(fb::Attachment& att);

#pragma once
#include <QString>
#include "core/change.h"
#include "core/outcome.h"
#include "core/rights.h"

class Progress;
struct Session;

inline constexpr char kBackupOnServerMessage[] =
    "Невозможно создать бэкап файла на сервере из программы.\n"
    "Создайте его вручную или средствами серверного ПО.\n"
    "Для этого достаточно скопировать файл KORVEL.FDB в другую папку.";
inline constexpr char kBackupDoneMessage[] = "Бэкап базы скопирован в папку ";
inline constexpr char kDeleteAllQuestion[] =
    "Вы действительно хотите удалить все гаражи из программы без возможности восстановления?";
inline constexpr char kDeleteAllLocalQuestion[] =
    "Будет создана резервная копия, после чего ВСЕ ГАРАЖИ БУДУТ УДАЛЕНЫ!\nПродолжить?";
inline constexpr char kDeleteAllNetworkQuestion[] =
    "Невозможно создать резервную копию. Можете нажать НЕТ и сохранить файл базы вручную.\n"
    "В случае выбора пункта ДА, ВСЕ ГАРАЖИ БУДУТ УДАЛЕНЫ!\nПродолжить?";
inline constexpr char kGaragesDeletedMessage[] = "Гаражи успешно удалены";

// What the removal of every garage takes with it, counted before the first question.
struct GarageRecordCounts {
    int garages = 0;
    int charges = 0;   // membership-due charges
    int readings = 0;  // meter readings, the resources' charges
    int payments = 0;  // payments of garages; the cash desk's own operations stay
};
Result<GarageRecordCounts> countGarageRecords(Session& session);
// The first question with the counts below it.
QString deleteAllQuestion(const GarageRecordCounts& counts);

// It removes garages, charges and payments: it takes the change levels of both the register
// right and the cash right, in the menu and here.
Outcome checkDeleteAllRights(const Prv& prv);

// The two maintenance commands tell the local case from the network one by the fourth
// line of the connection file as read at start-up, trimmed but not lower-cased: only the
// exact text "local" is local here.
bool maintenanceIsLocal(const QString& vers);

// "Резервная копия": in the local case a copy of the database in use (see backup_copy.h)
// and the folder it went to; in the network case the advice to copy it on the server.
Outcome backupCommand(Session& session, const QString& vers, Progress* progress = nullptr);

// "Удаление всех гаражей": the rights, the questions (No is their default; the first one says
// how much will go) and, in the local case, the copy first (a failed copy stops the
// command), then every garage of the database with everything that belongs
// to it, whatever the register shows, in one unit of work: all of them go, or none. Cash
// operations without a garage, directories, users, prices and settings stay. changed is
// true when garages were removed and the register must be re-opened.
Change deleteAllGarages(Session& session, const QString& vers, Progress& progress);

// Its steps, for a window that shows the wait cursor only while it copies and progress
// only while it removes. The asking step fails with the message to show when the rights
// are too low or the counts cannot be read; the removal checks the rights again.
enum class DeleteAllPlan { Stop, CopyFirst, WithoutCopy };
Result<DeleteAllPlan> askDeleteAllGarages(Session& session, const QString& vers);
// A copy of the database this program works with (see backup_copy.h): its folder.
Result<QString> backupDatabaseInUse(Session& session, Progress* progress = nullptr);
// The removal itself, in one unit of work; the change journal gets one entry per table with
// the number of rows it lost.
Change removeAllGarages(Session& session, Progress& progress);

#pragma once
#include <QList>
#include <array>
#include <optional>
#include "core/outcome.h"
#include "sheets/sheet.h"

class Progress;
class UnitOfWork;
struct Session;

// The six check boxes of "Вывод сведений о гаражах": the passes of each owner, the
// membership dues, and the four meters in the order of the table of resources.
struct GarageInfoOptions {
    bool passes = false;
    bool dues = false;
    std::array<bool, 4> meters{};  // electricity, cold water, hot water, heating
};

// The boxes that may be ticked: the passes always; the dues and each meter only for a
// user with the cash right to view and a service switched on (its flag not 0).
GarageInfoOptions allowedGarageInfoOptions(const Session& session);

// How the information sheets ended.
struct GarageInfoRun {
    Outcome outcome;                  // the saved file, or why not
    int written = 0;                  // garages written
    std::optional<int> failedGarage;  // the garage being written when it failed
};

// The garages, in the order given, below what the sheet holds, each followed by a page
// break; read a hundred garages at a time. Stops between garages when asked. Throws
// fb::DbError, with run telling how far it got.
void writeGarageInfo(UnitOfWork& uow, Sheet& sheet, const QList<int>& garages,
                     const GarageInfoOptions& options, Progress& progress, GarageInfoRun& run);

// Garages on one sheet of the information; a longer selection takes further sheets, so that
// no sheet needs more page breaks than the spreadsheet keeps.
inline constexpr int kGaragesPerInfoSheet = 1000;

// "Принять": every garage in the order given, each from a new printed page, on sheets
// whose 100 columns are half a character wide ("Гаражи 1–1000", "Гаражи 1001–2000", ...
// when there is more than one). Options the user may not tick are left out. The workbook
// (as far as it got, after a failure or a stop between garages) is saved under Export/ and
// opened.
GarageInfoRun garageInfoSheets(Session& session, const GarageInfoOptions& options,
                               const QList<int>& garages, Progress& progress);

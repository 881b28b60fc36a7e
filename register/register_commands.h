#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include "core/change.h"
#include "core/outcome.h"
#include "data/row_set.h"
#include "data/streamed_read.h"
#include "register/register_query.h"

class TDM;
class UnitOfWork;
struct Prv;
struct Session;

inline constexpr char kChooseRows[] = "Выберите нужные записи";

// Every command of the register tab. None throws: a failure of the database comes back as
// its outcome, and the database is left as it was.

// The register's read for the worker thread: the query's rows in the session's display
// mode, after filling the search set with fillSql when one is given (the set lives on the
// reader's attachment, so the same reader reads it again on a refresh). The values the
// texts need (mode, prices) are copied in: the worker touches nothing of the session.
Result<StreamedRead> registerRead(Session& session, const MainSQL& query,
                                  const QString& fillSql = QString());
// The first status panel while rows arrive: "Загружено 4 000 из 20 000".
QString loadingCountText(int done, int expected);

// Names for the search panel's drop-downs, in NAZV order.
struct RegisterFilterNames {
    QStringList buildingTypes;  // SPR_VS
    QStringList benefits;       // SPR_L
};
Result<RegisterFilterNames> loadRegisterFilters(Session& session);

// "Удалить": the focused garage with everything that belongs to it, in one unit of work.
// focusedKod is empty when the register has no rows. Asks for confirmation through the
// session's prompter; a failure leaves the database as it was.
Change deleteFocusedGarage(Session& session, std::optional<int> focusedKod);
// The cascade itself: owners, passes, cars, dues charges, overpayments, meter readings,
// payments, then the garage row. Cash-desk operations (KOD_GAR -1) are never touched.
void deleteGarageCascade(UnitOfWork& uow, int kod);

// "Начисления для выбранных гаражей": the right first, then the selection. ok() means the
// bulk charge menu may open.
Outcome checkBulkCharge(const Prv& prv, int selectedCount);

// "Общая площадь гаражей": over all garages, whatever the selection; the information box.
Outcome totalArea(Session& session);
QString totalAreaText(TDM& dm);  // throws fb::DbError
// CountRefresh's text for the first status panel.
QString garageCountText(int count);

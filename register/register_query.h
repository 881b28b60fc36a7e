#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class TDM;
class UnitOfWork;

// The register's query in force: its text and the values bound to it. Typed search text
// only ever travels in params.
struct MainSQL {
    QString sql;
    QVariantMap params;
    // The same garages counted, without their balances: cheap enough to say at once how
    // many rows a read will bring. Takes params too.
    QString countSql = QStringLiteral("select count(*) from GAR g");

    bool operator==(const MainSQL& o) const { return sql == o.sql && params == o.params; }
    bool operator!=(const MainSQL& o) const { return !(*this == o); }
};

// The whole register: the register statement of the data module without a condition.
MainSQL registerResetQuery();

// What the search panel holds. A text criterion counts when it is not blank; its text is
// then used exactly as typed, lower-cased.
struct RegisterCriteria {
    QString numGar;        // "№ гаража", matched whole
    QString vidStr;        // "Вид строения", part of the building type
    QString owner;         // "Владелец", part of any owner's full name
    QString lgota;         // "Вид льготы", part of any owner's benefit
    QString card;          // "Пропуск (штрихкод)", part of any pass card number
    QString gosNom;        // "Гос. № авто", part of any car registration number
    bool debtors = false;  // "Должники"
    bool noResponsible = false;  // "Нет отв-го"
};

// "Должники" and "Нет отв-го" are decided when "Найти" is pressed: the garages that pass
// them then go into the connection's search set (the session table POISK), and the query
// in force selects from that set. A refresh or a change of display mode shows the same
// garages with their new balances, without doing the debtor work again.

// " and ..." fragments in the order of the panel, with their parameters; an empty text
// when no criterion is set.
struct RegisterCondition {
    QString text;
    QVariantMap params;
};
RegisterCondition buildRegisterCondition(const RegisterCriteria& criteria);

// The query a search puts in force; nullopt when no criterion is set (the register then
// keeps its query). It reads the search set as it is.
std::optional<MainSQL> registerSearchQuery(const RegisterCriteria& criteria);
// The statement that fills the search set with the garages the debtor and owner criteria
// pass; empty when neither is set.
QString searchSetFillSql(const RegisterCriteria& criteria);
// What "Найти" does: the statement that fills the search set first (empty when none is
// needed), then the query to put in force. Empty when no criterion is set.
struct RegisterSearchPlan {
    QString fillSql;
    MainSQL query;
};
std::optional<RegisterSearchPlan> registerSearchPlan(const RegisterCriteria& criteria);
// Empties the search set and fills it with plan's statement, in the caller's unit of work.
void fillSearchSet(UnitOfWork& uow, const QString& fillSql);

// "Найти": fills the search set when the criteria need it (in one unit of work) and gives
// the query to put in force; nullopt, with nothing done, when no criterion is set.
// Throws fb::DbError.
std::optional<MainSQL> startRegisterSearch(TDM& dm, const RegisterCriteria& criteria);

// A LIKE pattern (escape '\') that finds typed as a plain substring.
QString containsPattern(const QString& typed);

// Keys of garages owing dues or any resource (2..5), as one statement over GAR.
QString debtorKeysSql();
// Keys of garages with owners of whom none is responsible.
QString noResponsibleKeysSql();

// The debtor list as the per-garage walk builds it: every garage of "SELECT * from GAR" in
// the order returned, its key once per negative CHV_Dolg / Energ_Dolg(2..5), joined with
// ","; "0" when nobody owes. Ten queries per garage: kept to check debtorKeysSql against.
QString debtorListPerGarage(TDM& dm);
QSet<int> keysOfList(const QString& list);

// Names for the search panel's drop-downs, in NAZV order.
QStringList buildingTypeNames(TDM& dm);
QStringList benefitNames(TDM& dm);

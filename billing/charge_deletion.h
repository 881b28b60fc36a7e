#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include "core/change.h"
#include "core/outcome.h"
#include "data/row_set.h"

struct Session;

inline constexpr char kChargeDeletionCaption[] = "Удаление начиcления";
inline constexpr char kChargeDeletionHint[] =
    "Ctrl + клик (Shift + стрелка вниз, вверх) - выбор нескольких строк";
inline constexpr char kConfirmDeleteCharges[] =
    "Вы действительно хотите удалить выбранные начисления?";
inline constexpr char kBadYearMessage[] = "Год указан неверно: введите четыре цифры, например 2024";

// "Год:": the current year and the twenty before it, newest first.
QStringList deletionYears(const QDate& today);

// "Назначение взноса:": every name of SPR_NV.
Result<QStringList> chargePurposes(Session& session);

// The search panel: either may be empty.
struct ChargeSearch {
    QString year;     // "Год:" as typed
    QString purpose;  // the purpose shown
};

// "Найти": every charge with its garage's columns (SROK, SUMMA, NAZN, NUMGAR, NUMRD; KOD by
// name is the charge's, the first of the two), narrowed to the year of its due date and the purpose
// when given. A year that is not a number is refused with kBadYearMessage; the purpose is bound, so
// any text (a quote too) finds exactly the charges of that name.
Result<RowSet> searchCharges(Session& session, const ChargeSearch& search);

// kConfirmDeleteCharges with what goes: "...\nБудет удалено начислений: 3, платежей по ним: 2."
QString deleteChargesQuestion(int charges, int payments);

// "Удалить": nothing selected does nothing; otherwise the cash right at its change level,
// deleteChargesQuestion (No the default; only Yes goes on), then every selected charge with its
// payments in one unit of work: all or nothing.
Change deleteSelectedCharges(Session& session, const QList<int>& charges);

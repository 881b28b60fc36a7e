#pragma once
// Rows of every table, written straight into a test database: the one place tests make
// garages, owners, passes, cars, charges, readings, payments and cash operations.
#include <QDateTime>
#include <QVariantMap>
#include "data/datasets.h"
#include "data/tdm.h"
#include "data/unit_of_work.h"

namespace fixture {

inline void garage(UnitOfWork& uow, int kod, const QString& numgar, int numgarn,
                   const QString& vidstr = {}, QVariant dlina = {}, QVariant shir = {}) {
    uow.insert(ds::Gar(), {{"KOD", kod},
                           {"NUMGAR", numgar},
                           {"NUMGARN", numgarn},
                           {"VIDSTR", vidstr},
                           {"DLINA", dlina},
                           {"SHIR", shir}});
}

inline void owner(UnitOfWork& uow, int kod, int kodGar, const QString& fio, int otv,
                  const QString& lgota = {}) {
    uow.insert(ds::VldTab(), {{"KOD", kod},
                              {"KOD_GAR", kodGar},
                              {"FIO", fio},
                              {"OTV", otv},
                              {"LGOTA", lgota},
                              {"DATPR", QDateTime(QDate(2020, 1, 1), QTime(0, 0))}});
}

inline void pass(UnitOfWork& uow, int kod, int kodGar, const QString& card) {
    uow.insert(ds::PropTab(), {{"KOD", kod}, {"KOD_GAR", kodGar}, {"NUM", kod}, {"NUMCARD", card}});
}

inline void car(UnitOfWork& uow, int kod, int kodGar, const QString& gosnom) {
    uow.insert(ds::AvtoTab(), {{"KOD", kod}, {"KOD_GAR", kodGar}, {"GOSNOM", gosnom}});
}

inline void charge(UnitOfWork& uow, int kod, int kodGar, double summa) {
    uow.insert(ds::Nachis(), {{"KOD", kod}, {"KOD_GAR", kodGar}, {"SUMMA", summa}});
}

inline void reading(UnitOfWork& uow, int kod, int kodGar, int tipres, double nach) {
    uow.insert(ds::NachRes(tipres),
               {{"KOD", kod}, {"KOD_GAR", kodGar}, {"TIPRES", tipres}, {"NACH", nach}});
}

// A payment: SUMMA for dues (type 1) and cash operations (6), SUM_ED for resources.
inline void payment(UnitOfWork& uow, int kod, int kodGar, int tipoper, double amount) {
    const bool units = tipoper >= 2 && tipoper <= 5;
    uow.insert(ds::Platez(), {{"KOD", kod},
                              {"KOD_GAR", kodGar},
                              {"TIPOPER", tipoper},
                              {"SUMMA", units ? QVariant() : QVariant(amount)},
                              {"SUM_ED", units ? QVariant(amount) : QVariant()},
                              {"DATPL", QDateTime(QDate(2024, 2, 1), QTime(10, 0))}});
}

inline void overpayment(UnitOfWork& uow, int kod, int kodGar, double amount) {
    uow.exec("insert into PEREPL (KOD, KOD_GAR, CH_VZNOS) values (:KOD, :KOD_GAR, :CH)",
             {{"KOD", kod}, {"KOD_GAR", kodGar}, {"CH", amount}});
}

}  // namespace fixture

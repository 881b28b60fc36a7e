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

// An owner who acquired the garage on datpr (2020-01-01 unless given); a former one when
// datot is given.
inline void owner(UnitOfWork& uow, int kod, int kodGar, const QString& fio, int otv,
                  const QString& lgota = {}, QDate datpr = QDate(2020, 1, 1), QDate datot = {}) {
    uow.insert(ds::VldTab(),
               {{"KOD", kod},
                {"KOD_GAR", kodGar},
                {"FIO", fio},
                {"OTV", otv},
                {"LGOTA", lgota},
                {"DATPR", QDateTime(datpr, QTime(0, 0))},
                {"DATOT", datot.isValid() ? QDateTime(datot, QTime(0, 0)) : QVariant()}});
}

// A pass numbered kod, issued to owner kodVlad when given, valid to datdo when given.
inline void pass(UnitOfWork& uow, int kod, int kodGar, const QString& card, QVariant kodVlad = {},
                 QDate datdo = {}) {
    uow.insert(ds::PropTab(),
               {{"KOD", kod},
                {"KOD_GAR", kodGar},
                {"KOD_VLAD", kodVlad},
                {"NUM", kod},
                {"NUMCARD", card},
                {"DATOT", QDateTime(QDate(2024, 1, 1), QTime(0, 0))},
                {"DATDO", datdo.isValid() ? QDateTime(datdo, QTime(0, 0)) : QVariant()}});
}

// A car, on pass kodProp when given.
inline void car(UnitOfWork& uow, int kod, int kodGar, const QString& gosnom,
                QVariant kodProp = {}) {
    uow.insert(ds::AvtoTab(),
               {{"KOD", kod}, {"KOD_GAR", kodGar}, {"KOD_PROP", kodProp}, {"GOSNOM", gosnom}});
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

// Rows the card, dues, meter, cash and user tests need besides the ones above; defined in
// rows.cpp.
namespace fixture {

// When a payment or cash operation is made unless a test names the moment.
inline const QDateTime kPaymentMoment(QDate(2024, 2, 1), QTime(10, 0));

// Further columns of a row made above (update TABLE set ... where KOD=:KOD).
void amend(UnitOfWork& uow, const QString& table, int kod, const QVariantMap& values);

// A name in one of the directories ds::Spr_VP, Spr_L, Spr_VS, Spr_NV.
void directoryName(UnitOfWork& uow, const DatasetDef& directory, int kod, const QString& nazv);

// An owner who acquired the garage at datpr; otv as stored, null in older data.
void ownerSince(UnitOfWork& uow, int kod, int kodGar, const QString& fio, const QVariant& otv,
                const QDateTime& datpr);

// A pass issued to owner kodVlad, valid from datot to datdo (null: not filled in).
void ownerPass(UnitOfWork& uow, int kod, int kodGar, int kodVlad, int num,
               const QVariant& datot = {}, const QVariant& datdo = {}, const QString& card = {});

// A car entered on pass kodProp.
void passCar(UnitOfWork& uow, int kod, int kodGar, int kodProp, const QString& gosnom);

// A meter reading with its date, the new and previous values and the units charged.
void meterReading(UnitOfWork& uow, int kod, int kodGar, int tipres, const QDate& dat, double novpok,
                  double predpok, double nach);

// A dues payment (TIPOPER 1) towards charge kodNach.
void duesPayment(UnitOfWork& uow, int kod, int kodGar, int kodNach, double summa,
                 const QDateTime& datpl = kPaymentMoment);

// A resource payment (TIPOPER 2 to 5): the units bought (SUM_ED) and the money taken (SUMMA).
void resourcePayment(UnitOfWork& uow, int kod, int kodGar, int tipoper, double units, double money,
                     const QDateTime& datpl = kPaymentMoment);

// A cash-desk operation (TIPOPER 6, no garage): income, or an expense with a negative summa.
void cashOperation(UnitOfWork& uow, int kod, double summa, const QString& naz,
                   const QString& ktoopl = {}, const QDateTime& datpl = kPaymentMoment);

// The rights columns of USR in their order.
extern const QStringList kUserRights;

// A user whose password is stored as its hash, with rights at the levels given in the order
// of kUserRights (0 where none is given).
void user(UnitOfWork& uow, int kod, const QString& fio, const QString& login,
          const QString& password, const QList<int>& rights = {});

// The same with USR.PS written as given, as an earlier installation stored it.
void userStoringPassword(UnitOfWork& uow, int kod, const QString& fio, const QString& login,
                         const QString& ps, const QList<int>& rights = {});

}  // namespace fixture

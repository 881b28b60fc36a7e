/*
 * Writes test rows that need more than a one-line insert. Each writer builds a column map and
 * passes it to UnitOfWork::insert for its dataset. The exception is amend, which builds an update
 * statement from the keys it is given. Dues, resource and cash payments all go into ds::Platez()
 * and differ in TIPOPER and in which amount columns they fill. Users get their rights spread over
 * the USR rights columns by position.
 */
#include "tests/support/rows.h"

#include "data/password_hash.h"

namespace fixture {

void amend(UnitOfWork& uow, const QString& table, int kod, const QVariantMap& values) {
    QStringList sets;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        sets << it.key() + QStringLiteral("=:") + it.key();
    QVariantMap params = values;
    // Added after the SET list is built, so KOD only selects the row. If values also holds KOD,
    // the insert replaces its value with kod and that assignment changes nothing.
    params.insert(QStringLiteral("KOD"), kod);
    // The table name is spliced into the text as given; only the values are bound as parameters.
    uow.exec(QStringLiteral("update %1 set %2 where KOD=:KOD").arg(table, sets.join(u',')), params);
}

void directoryName(UnitOfWork& uow, const DatasetDef& directory, int kod, const QString& nazv) {
    uow.insert(directory, {{"KOD", kod}, {"NAZV", nazv}});
}

void ownerSince(UnitOfWork& uow, int kod, int kodGar, const QString& fio, const QVariant& otv,
                const QDateTime& datpr) {
    uow.insert(ds::VldTab(),
               {{"KOD", kod}, {"KOD_GAR", kodGar}, {"FIO", fio}, {"OTV", otv}, {"DATPR", datpr}});
}

void ownerPass(UnitOfWork& uow, int kod, int kodGar, int kodVlad, int num, const QVariant& datot,
               const QVariant& datdo, const QString& card) {
    uow.insert(ds::PropTab(), {{"KOD", kod},
                               {"KOD_GAR", kodGar},
                               {"KOD_VLAD", kodVlad},
                               {"NUM", num},
                               {"DATOT", datot},
                               {"DATDO", datdo},
                               {"NUMCARD", card}});
}

void passCar(UnitOfWork& uow, int kod, int kodGar, int kodProp, const QString& gosnom) {
    uow.insert(ds::AvtoTab(),
               {{"KOD", kod}, {"KOD_GAR", kodGar}, {"KOD_PROP", kodProp}, {"GOSNOM", gosnom}});
}

void meterReading(UnitOfWork& uow, int kod, int kodGar, int tipres, const QDate& dat, double novpok,
                  double predpok, double nach) {
    // The dataset is picked by tipres. The date is stored at midnight of the given day.
    uow.insert(ds::NachRes(tipres), {{"KOD", kod},
                                     {"KOD_GAR", kodGar},
                                     {"TIPRES", tipres},
                                     {"DAT", QDateTime(dat, QTime(0, 0))},
                                     {"NOVPOK", novpok},
                                     {"PREDPOK", predpok},
                                     {"NACH", nach}});
}

void duesPayment(UnitOfWork& uow, int kod, int kodGar, int kodNach, double summa,
                 const QDateTime& datpl) {
    // Always TIPOPER 1 with the amount in SUMMA; SUM_ED is left out of the map.
    uow.insert(ds::Platez(), {{"KOD", kod},
                              {"KOD_GAR", kodGar},
                              {"KOD_NACH", kodNach},
                              {"TIPOPER", 1},
                              {"SUMMA", summa},
                              {"DATPL", datpl}});
}

void resourcePayment(UnitOfWork& uow, int kod, int kodGar, int tipoper, double units, double money,
                     const QDateTime& datpl) {
    // Unlike a dues payment, it fills both amounts (units in SUM_ED, money in SUMMA) and names no
    // charge.
    uow.insert(ds::Platez(), {{"KOD", kod},
                              {"KOD_GAR", kodGar},
                              {"TIPOPER", tipoper},
                              {"SUMMA", money},
                              {"SUM_ED", units},
                              {"DATPL", datpl}});
}

void cashOperation(UnitOfWork& uow, int kod, double summa, const QString& naz,
                   const QString& ktoopl, const QDateTime& datpl) {
    // KOD_GAR -1 stands for no garage. BEZNAL and SUM_ED are written as 0 instead of being left
    // out.
    uow.insert(ds::Platez(), {{"KOD", kod},
                              {"KOD_GAR", -1},
                              {"TIPOPER", 6},
                              {"BEZNAL", 0},
                              {"SUMMA", summa},
                              {"SUM_ED", 0},
                              {"NAZ", naz},
                              {"KTOOPL", ktoopl},
                              {"DATPL", datpl}});
}

// The position in this list is the position in a user's rights list. For example, rights {2, 1}
// set ZG=2 and ZK=1.
const QStringList kUserRights = {"ZG",  "ZK", "OO",  "OS",  "SOS", "SC",
                                 "SVP", "SL", "SVS", "SNV", "SP",  "NAS"};

void user(UnitOfWork& uow, int kod, const QString& fio, const QString& login,
          const QString& password, const QList<int>& rights) {
    // Hashes the plain password and delegates, so both user writers produce the same row shape.
    userStoringPassword(uow, kod, fio, login, hashPassword(password), rights);
}

void userStoringPassword(UnitOfWork& uow, int kod, const QString& fio, const QString& login,
                         const QString& ps, const QList<int>& rights) {
    QVariantMap row{{"KOD", kod}, {"FIO", fio}, {"LG", login}, {"PS", ps}};
    for (int i = 0; i < kUserRights.size(); ++i)
        row.insert(kUserRights.at(i), rights.value(i, 0));
    uow.insert(ds::Usr(), row);
}

}  // namespace fixture

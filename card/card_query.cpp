/*
 * Two statements on VLAD, run inside the caller's unit of work. One asks whether another owner of
 * the garage is marked responsible (OTV=1). The other ends an ownership by clearing that mark and
 * setting its DATOT and SPOSOT.
 */
#include "card/card_query.h"

#include "data/datasets.h"
#include "data/row_set.h"
#include "data/unit_of_work.h"

bool hasOtherResponsible(UnitOfWork& uow, int kodGar, int kod, int leaving) {
    // Any other one, not only the first: data written by other tools may already mark two.
    return !uow.scalar(QStringLiteral("select first 1 KOD from VLAD where KOD_GAR=:KOD_GAR "
                                      "and OTV=1 and KOD<>:KOD and KOD<>:LEAVING"),
                       {{QStringLiteral("KOD_GAR"), kodGar},
                        {QStringLiteral("KOD"), kod},
                        {QStringLiteral("LEAVING"), leaving}})
                .isNull();
}

void closeOwnership(UnitOfWork& uow, int kod, const QVariant& datOt, const QString& sposOt) {
    // OTV is cleared in the same statement that sets the date, so a closed owner never stays
    // responsible.
    uow.exec(QStringLiteral("update VLAD set OTV=0, DATOT=:DATOT, SPOSOT=:SPOSOT where KOD=:KOD"),
             {{QStringLiteral("DATOT"), datOt},
              {QStringLiteral("SPOSOT"), sposOt},
              {QStringLiteral("KOD"), kod}});
}

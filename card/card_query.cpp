#include "card/card_query.h"

#include "data/datasets.h"
#include "data/row_set.h"
#include "data/unit_of_work.h"

bool hasOtherResponsible(UnitOfWork& uow, int kodGar, int kod) {
    // Any other one, not only the first: data written by other tools may already mark two.
    return !uow.scalar(QStringLiteral("select first 1 KOD from VLAD where KOD_GAR=:KOD_GAR "
                                      "and OTV=1 and KOD<>:KOD"),
                       {{QStringLiteral("KOD_GAR"), kodGar}, {QStringLiteral("KOD"), kod}})
                .isNull();
}

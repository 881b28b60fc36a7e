#include "card/card_query.h"

#include "data/datasets.h"
#include "data/row_set.h"
#include "data/tdm.h"

bool hasOtherResponsible(TDM& dm, int kodGar, int kod) {
    // Any other one, not only the first: data written by other tools may already mark two.
    return !dm.scalar(QStringLiteral("select first 1 KOD from VLAD where KOD_GAR=:KOD_GAR "
                                     "and OTV=1 and KOD<>:KOD"),
                      {{QStringLiteral("KOD_GAR"), kodGar}, {QStringLiteral("KOD"), kod}})
                .isNull();
}

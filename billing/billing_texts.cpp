/*
 * Fills the shared interrupted-run question with charge wording and the run's purpose.
 */
#include "billing/billing_texts.h"

#include "core/bulk_run.h"

QString interruptedChargeQuestion(const InterruptedRun& found) {
    return interruptedRunQuestion(QStringLiteral("Начисление «") + found.run.text + u'»',
                                  QStringLiteral("о"), QStringLiteral("начислено"), found);
}

/*
 * Words the question offered for an interrupted bank receipts batch through the shared run
 * wording.
 */
#include "documents/documents_texts.h"

#include "core/bulk_run.h"

QString interruptedReceiptsQuestion(const InterruptedRun& found) {
    return interruptedRunQuestion(QStringLiteral("Вывод квитанций в банк"), QString(),
                                  QStringLiteral("выведено"), found);
}

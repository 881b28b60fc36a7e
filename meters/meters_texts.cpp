/*
 * Builds the question offering to continue an interrupted bulk reading charge, naming the run by
 * its resource caption.
 */
#include "meters/meters_texts.h"

#include "core/bulk_run.h"
#include "meters/reading_commands.h"

QString interruptedReadingsQuestion(const InterruptedRun& found) {
    return interruptedRunQuestion(
        QStringLiteral("Начисление «") + readingCaption(found.run.tipres) + u'»',
        QStringLiteral("о"), QStringLiteral("начислено"), found);
}

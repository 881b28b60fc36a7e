/*
 * Helpers for charging many garages at once: a caption with the selected count, a loop over the
 * garages, the confirmation question and the closing summary.
 */
#include "core/bulk_charge.h"

#include <QDate>
#include <QStringList>
#include "core/prompter.h"
#include "data/formatting.h"
#include "data/progress.h"

QString bulkCaption(const QString& caption, int selected) {
    return caption + QStringLiteral(" (Выбранных гаражей: ") + QString::number(selected) +
           QLatin1Char(')');
}

BulkCharge chargeEach(const QList<int>& garages, Progress& progress,
                      const std::function<Outcome(int kodGar)>& chargeOne) {
    BulkCharge run;
    progress.setTotal(int(garages.size()));
    for (int kodGar : garages) {
        // Cancellation is checked before each garage, so garages charged earlier stay charged; the
        // first outcome with a message stops the run and records that garage.
        if (progress.cancelled())
            break;
        const Outcome one = chargeOne(kodGar);
        if (one.hasMessage()) {
            run.outcome = one;
            run.failedGarage = kodGar;
            break;
        }
        progress.setDone(++run.charged);
    }
    return run;
}

QString bulkChargeQuestion(int garages, const QString& what, const QDate& date) {
    // The singular is used for counts ending in 1 but not in 11: 21 gives гаражу, while 11 and 111
    // give гаражам.
    const bool one = garages % 10 == 1 && garages % 100 != 11;
    // One pass: a purpose holding "%1" stays as typed.
    return QStringLiteral("Начислить %1 %2 «%3» по %4?")
        .arg(QString::number(garages), one ? QStringLiteral("гаражу") : QStringLiteral("гаражам"),
             what, dateText(date));
}

bool confirmBulkCharge(Prompter& prompter, int garages, const QString& what, const QDate& date) {
    return prompter.confirmIrreversible(bulkChargeQuestion(garages, what, date));
}

QString bulkSummary(const BulkCharge& run) {
    QString text = QStringLiteral("Начислено гаражам: %1.").arg(run.charged);
    QStringList why;
    const auto add = [&](int n, const char* reason) {
        if (n > 0)
            why << QStringLiteral("%1: %2").arg(QString::fromUtf8(reason)).arg(n);
    };
    add(run.skippedCharged, "уже начислено");
    add(run.skippedEmpty, "нет нового показания");
    add(run.skippedRemoved, "гараж удалён другим пользователем");
    // Only nonzero reasons are listed: 2 already charged and 1 with no new reading give Пропущено:
    // 3, with both reasons in brackets.
    const int skipped = run.skippedCharged + run.skippedEmpty + run.skippedRemoved;
    if (skipped > 0)
        text += QStringLiteral("\nПропущено: %1 (%2).")
                    .arg(QString::number(skipped), why.join(QStringLiteral(", ")));
    return text;
}

#include "core/bulk_charge.h"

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

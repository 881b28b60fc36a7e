/*
 * Puts the locking rules of row_lock.h into statements run through the caller's UnitOfWork.
 * waitOutLockConflict retries a callable on lock conflicts with short random pauses. lockRow and
 * holdParentRows build on it with an update per row that changes nothing. requireGarage only
 * counts the garage's row, so it takes no lock.
 */
#include "data/row_lock.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include "data/fb/db_error.h"
#include "data/unit_of_work.h"

namespace {

// Pauses between attempts: short at first, as the other copy usually is about to commit,
// and spread at random so that copies which collided do not collide again in step.
int pauseMs(int attempt) {
    // Attempt 1 gives a ceiling of 2, attempt 2 gives 4, attempt 3 gives 8, and attempt 4 or later
    // gives 16. bounded(ceiling) yields 0..ceiling-1, so the first pause is 1 or 2 ms and later
    // pauses are 1 to 16 ms.
    const int ceiling = std::min(1 << std::min(attempt, 4), 16);  // 2, 4, 8, 16 ms
    return 1 + int(QRandomGenerator::global()->bounded(ceiling));
}

}  // namespace

void waitOutLockConflict(const std::function<void()>& attempt) {
    QElapsedTimer waited;
    waited.start();
    for (int round = 1;; ++round) {
        try {
            attempt();
            return;
        } catch (const fb::DbError& e) {
            // Patience is checked only after a failure, so an attempt that starts just before 3000
            // ms still runs in full.
            if (e.kind() != fb::ErrorKind::LockConflict || waited.elapsed() >= kRowLockPatienceMs)
                throw;
        }
        QThread::msleep(pauseMs(round));
    }
}

bool lockRow(UnitOfWork& uow, const QString& table, int kod) {
    const QString sql = QStringLiteral("update %1 set KOD=KOD where KOD=:KOD").arg(table);
    int locked = 0;
    // locked is the count of rows the update touched; 0 means no row has that key.
    waitOutLockConflict([&] { locked = uow.exec(sql, {{QStringLiteral("KOD"), kod}}); });
    return locked > 0;
}

void holdParentRows(UnitOfWork& uow, const QList<ParentRow>& parents) {
    for (const ParentRow& p : parents)
        if (!lockRow(uow, p.table, p.kod))
            throw RowGone{};
}

void holdGarage(UnitOfWork& uow, int kodGar) {
    holdParentRows(uow, {{QStringLiteral("GAR"), kodGar}});
}

void requireGarage(UnitOfWork& uow, int kodGar) {
    const QVariant found = uow.scalar(QStringLiteral("select count(*) from GAR where KOD=:KOD"),
                                      {{QStringLiteral("KOD"), kodGar}});
    if (found.toInt() == 0)
        throw RowGone{};
}

#include "data/running_number.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include "data/fb/db_error.h"
#include "data/fb/statement.h"
#include "data/unit_of_work.h"

namespace {

// Pauses between attempts: short at first, as the other save is usually about to commit,
// and spread at random so that cashiers who collided do not collide again in step.
int pauseMs(int attempt) {
    const int ceiling = std::min(1 << std::min(attempt, 4), 16);  // 2, 4, 8, 16 ms
    return 1 + int(QRandomGenerator::global()->bounded(ceiling));
}

}  // namespace

int takePaymentNumber(UnitOfWork& uow) {
    QElapsedTimer waited;
    waited.start();
    for (int attempt = 1;; ++attempt) {
        try {
            fb::Statement st(uow.transaction(),
                             QStringLiteral("update SETT set NUMP=coalesce(NUMP, 0)+1 where "
                                            "KOD=1 returning NUMP"));
            st.execute();
            return st.value(0).toInt() - 1;
        } catch (const fb::DbError& e) {
            if (e.kind() != fb::ErrorKind::LockConflict ||
                waited.elapsed() >= kPaymentNumberPatienceMs)
                throw;
        }
        QThread::msleep(pauseMs(attempt));
    }
}

/*
 * Takes the running payment number by advancing SETT.NUMP within the caller's unit of work,
 * retrying the update while another transaction holds the row.
 */
#include "data/running_number.h"

#include "data/fb/statement.h"
#include "data/row_lock.h"
#include "data/unit_of_work.h"

int takePaymentNumber(UnitOfWork& uow) {
    int number = 0;
    waitOutLockConflict([&] {
        fb::Statement st(uow.transaction(),
                         QStringLiteral("update SETT set NUMP=coalesce(NUMP, 0)+1 where "
                                        "KOD=1 returning NUMP"));
        st.execute();
        // RETURNING yields the advanced value, so subtracting one gives the number taken: a null
        // NUMP is stored as 1, and this returns 0.
        number = st.value(0).toInt() - 1;
    });
    return number;
}

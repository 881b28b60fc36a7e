/*
 * Sets the cashier's rights, then in one unit of work adds garages 1 and 2, the test's own rows
 * and SETT's NUMP of 57; nump and payments read back what later steps changed.
 */
#include "tests/support/cashier_session.h"

#include "data/unit_of_work.h"
#include "tests/support/rows.h"

CashierSession::CashierSession(const std::function<void(UnitOfWork&)>& rows) {
    prv().ZK = 2;
    dm().unitOfWork([&rows](UnitOfWork& uow) {
        fixture::garage(uow, 1, "1", 1);
        fixture::garage(uow, 2, "2", 2);
        rows(uow);
        fixture::amend(uow, "SETT", 1, {{"NUMP", 57}});
    });
    session.kodGar = 1;
}

int CashierSession::nump() {
    return dm().scalar("select NUMP from SETT where KOD=1").toInt();
}

int CashierSession::payments() {
    return dm().scalar("select count(*) from PLATEZ").toInt();
}

/*
 * Sets ZK to 1, then in one unit of work adds three garages with their charges and dues payments,
 * one meter reading and one resource payment, and reopens the prices after that unit of work.
 */
#include "tests/support/overview_coop.h"

#include "data/unit_of_work.h"
#include "tests/support/rows.h"

using namespace fixture;

OverviewCoop::OverviewCoop() {
    prv().ZK = 1;
    dm().unitOfWork([](UnitOfWork& uow) {
        garage(uow, 1, "1", 1);
        garage(uow, 2, "2", 2);
        garage(uow, 3, "3", 3);
        charge(uow, 10, 1, 1000);
        duesPayment(uow, 100, 1, 10, 600);
        charge(uow, 20, 2, 1000);
        duesPayment(uow, 101, 2, 20, 1200);
        charge(uow, 30, 3, 0.1);
        charge(uow, 31, 3, 0.2);
        duesPayment(uow, 102, 3, 30, 0.3);
        meterReading(uow, 200, 1, 2, QDate(2026, 1, 31), 110, 100, 10);
        resourcePayment(uow, 300, 3, 3, 5, 200);
    });
    dm().reopenPrices();
}

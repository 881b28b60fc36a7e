/*
 * Builds the session over a fresh database, reads prices, and then sets its good flag.
 */
#include "tests/support/test_session.h"

TestSession::TestSession()
    : tdm(db.connect()), session(*tdm, prompter, shell, clock, folder.path() + QLatin1Char('/')) {
    tdm->reopenPrices();
    session.good = true;
}

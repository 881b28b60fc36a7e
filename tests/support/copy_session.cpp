/*
 * Gets a data module attached to a database, either attaching it here or taking one already
 * attached, and both constructors then log in the same way through logIn.
 */
#include "tests/support/copy_session.h"

// tdm is declared before session, so *tdm already exists when session is built on it.
CopySession::CopySession(const DbCredentials& credentials, const QString& databaseName,
                         const Prv& prv, const QString& trueCurrentDir)
    : tdm(std::make_unique<TDM>(credentials)),
      session(*tdm, prompter, shell, clock, trueCurrentDir) {
    tdm->connect(databaseName);
    logIn(prv);
}

CopySession::CopySession(std::unique_ptr<TDM> attached, const Prv& prv)
    : tdm(std::move(attached)), session(*tdm, prompter, shell, clock, {}) {
    logIn(prv);
}

void CopySession::logIn(const Prv& prv) {
    tdm->reopenPrices();
    session.prv = prv;
    session.good = true;
}

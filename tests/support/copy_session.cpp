#include "tests/support/copy_session.h"

CopySession::CopySession(const DbCredentials& credentials, const QString& databaseName,
                         const Prv& prv, const QString& trueCurrentDir)
    : tdm(std::make_unique<TDM>(credentials)),
      session(*tdm, prompter, shell, clock, trueCurrentDir) {
    tdm->connect(databaseName);
    tdm->reopenPrices();
    session.prv = prv;
    session.good = true;
}

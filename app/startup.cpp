/*
 * Runs start-up in two steps around login, each returning a result whose Next says whether to go
 * on, end the program or stop with an error. beforeLogin() reads the connection file and connects;
 * afterLogin() relies on that connection and on the folder passed to the constructor.
 */
#include "app/startup.h"

#include "app/login.h"
#include "core/clock.h"
#include "core/guarded.h"
#include "data/config/local_prefs.h"
#include "data/config/password_file_check.h"
#include "data/fb/db_error.h"
#include "data/tdm.h"

#include <utility>

Startup::Startup(TDM& tdm, const Clock& clock, QString trueCurrentDir)
    : tdm_(tdm), clock_(clock), trueCurrentDir_(std::move(trueCurrentDir)) {}

Startup::BeforeLogin Startup::beforeLogin(Progress* upgradeProgress) {
    BeforeLogin r;
    const QString exposed = passwordFileWarning(trueCurrentDir_);
    if (!exposed.isEmpty())
        r.passwordFileWarning = Outcome::warning(exposed);
    // Kept in connection_ so that connection() reports what the last call read.
    connection_ = readConnectionFile(trueCurrentDir_);
    switch (connection_.status) {
        case ConnectionSettings::Status::Ok:
            break;
        case ConnectionSettings::Status::FileMissing:
        case ConnectionSettings::Status::DatabaseMissing:
            r.next = Next::EndProgram;
            r.outcome = Outcome::information(connection_.message);
            return r;
        case ConnectionSettings::Status::Unreadable:
            r.next = Next::Stop;
            r.outcome = Outcome::error(connection_.message);
            return r;
    }

    try {
        // Disconnecting first lets a repeated call start from a fresh connection.
        tdm_.disconnect();
        tdm_.connect(connection_.databaseName, upgradeProgress);
        tdm_.reopenSett();
        // While the person logs in, the garage tables are read into the page cache that
        // the register's first read will use.
        tdm_.warmPageCache();
    } catch (const fb::DbError& e) {
        r.next = Next::Stop;
        r.outcome = databaseFailure(e);
        return r;
    }
    r.offerDefaultAdmin = defaultAdminOffered(tdm_);
    return r;
}

Startup::AfterLogin Startup::afterLogin() {
    AfterLogin r;
    try {
        tdm_.reopenPrices();
    } catch (const fb::DbError& e) {
        r.next = Next::Stop;
        r.outcome = databaseFailure(e);
        return r;
    }
    // The journal period is the month containing the clock's today.
    r.journalPeriod = monthPeriod(clock_.today());
    // 1 "в единицах" is SPOT 0; anything else is "в валюте".
    r.spot = readEdinisha(trueCurrentDir_) == 1 ? SpotUnits : SpotCurrency;
    return r;
}

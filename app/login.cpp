#include "app/login.h"

#include "admin/user_directory.h"
#include "core/guarded.h"
#include "data/datasets.h"
#include "data/fb/db_error.h"
#include "data/password_hash.h"
#include "data/tdm.h"

namespace {

LoginResult wrongCredentials() {
    LoginResult r;
    r.outcome = Outcome::information(QString::fromUtf8(kWrongLoginMessage));
    return r;
}

}  // namespace

LoginResult logIn(TDM& tdm, const QString& login, const QString& password) {
    if (login.trimmed().isEmpty() || password.isEmpty())
        return wrongCredentials();
    RowSet users;
    try {
        // Hashes are salted, so the password cannot be part of the query: every user with
        // the login is a candidate and the first whose hash verifies wins.
        users = tdm.open(ds::UsrLogIn(), {{QStringLiteral("LG"), login}});
    } catch (const fb::DbError& e) {
        // A login the column cannot hold (too long, characters outside the code page)
        // belongs to nobody.
        if (e.kind() == fb::ErrorKind::StringTooLong || e.kind() == fb::ErrorKind::NotRepresentable)
            return wrongCredentials();
        LoginResult r;
        r.outcome = databaseFailure(e);
        return r;
    }

    for (int row = 0; row < users.rowCount(); ++row) {
        const QVariantMap user = users.rowMap(row);
        if (!verifyPassword(user.value(QStringLiteral("PS")).toString(), password))
            continue;
        LoginResult r;
        r.fio = user.value(QStringLiteral("FIO")).toString();
        // From here on the change journal names this user for what the program writes.
        const Outcome named = guarded([&] {
            tdm.setJournalUser(r.fio.trimmed().isEmpty() ? login.trimmed() : r.fio.trimmed());
        });
        if (named.hasMessage()) {
            r.outcome = named;
            return r;
        }
        r.good = true;
        r.userKod = user.value(QStringLiteral("KOD")).toInt();
        r.prv = Prv::fromRow(user);
        r.builtInPassword = password == QLatin1String(kDefaultAdminPassword);
        return r;
    }
    return wrongCredentials();
}

bool defaultAdminOffered(TDM& tdm) {
    return logIn(tdm, QLatin1String(kDefaultAdminLogin), QLatin1String(kDefaultAdminPassword)).good;
}

Outcome changeOwnPassword(TDM& tdm, int userKod, const QString& password, const QString& repeated) {
    if (password.isEmpty())
        return Outcome::information(QString::fromUtf8(kEmptyNewPasswordMessage));
    if (password != repeated)
        return Outcome::information(QString::fromUtf8(kPasswordsDifferMessage));
    if (password == QLatin1String(kDefaultAdminPassword))
        return Outcome::information(QString::fromUtf8(kBuiltInPasswordAgainMessage));
    const QString hash = hashPassword(password);  // slow on purpose: outside the transaction
    const Result<int> changed = guarded([&] {
        return tdm.unitOfWork([&](UnitOfWork& uow) {
            return uow.exec(QStringLiteral("update USR set PS=:PS where KOD=:KOD"),
                            {{QStringLiteral("PS"), hash}, {QStringLiteral("KOD"), userKod}});
        });
    });
    if (!changed)
        return changed.outcome;
    if (*changed == 0)
        return Outcome::error(QString::fromUtf8(kUserGoneMessage));
    return Outcome::ok();
}

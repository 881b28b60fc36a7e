#include "tests/support/legacy_db.h"

#include "data/db_credentials.h"
#include "data/fb/attachment.h"
#include "data/schema_text.h"
#include "data/unit_of_work.h"
#include "tests/support/rows.h"
#include "tests/support/test_db.h"

#include <QFile>
#include <QRegularExpression>
#include <stdexcept>

namespace {

// This schema's statements turned into the earlier installation's: what the upgrade adds
// is left out, USR.PS and SPR_NV.NAZV are narrow, and column character sets follow the
// file's default.
QStringList legacyStatements(const QString& passwordType) {
    QStringList out;
    bool narrowed = false;
    bool narrowedPurpose = false;
    for (QString sql : schemaStatements()) {
        const QString head = sql.simplified().toLower();
        if (head.startsWith(QLatin1String("create index")) ||
            head.startsWith(QLatin1String("create descending index")) ||
            head.startsWith(QLatin1String("create global temporary table")) ||
            head.startsWith(QLatin1String("create table paket")) ||  // the record of bulk runs
            head.startsWith(QLatin1String("create table zhurnal")) ||  // the change journal
            head.startsWith(QLatin1String("create sequence")) ||
            head.startsWith(QLatin1String("create exception")))
            continue;
        if (head.startsWith(QLatin1String("create table usr"))) {
            const QRegularExpression ps(QStringLiteral("\\bPS varchar\\(\\d+\\)"));
            narrowed = sql.contains(ps);
            sql.replace(ps, QStringLiteral("PS ") + passwordType);
        }
        if (head.startsWith(QLatin1String("create table spr_nv"))) {
            const QRegularExpression nazv(QStringLiteral("\\bNAZV varchar\\(\\d+\\)"));
            narrowedPurpose = sql.contains(nazv);
            sql.replace(nazv, QStringLiteral("NAZV varchar(50)"));
        }
        // The record of bulk runs came later, the run of a charge or reading with it.
        sql.remove(QRegularExpression(QStringLiteral(",\\s*KOD_PAKET integer\\b")));
        out << sql.remove(QStringLiteral(" character set WIN1251"));
    }
    if (!narrowed)
        throw std::runtime_error("the schema no longer declares USR.PS as expected");
    if (!narrowedPurpose)
        throw std::runtime_error("the schema no longer declares SPR_NV.NAZV as expected");
    return out;
}

}  // namespace

LegacyDb::LegacyDb(const QList<LegacyUser>& users, const QString& charset,
                   const QStringList& extraSql, const QString& passwordType)
    : path_(TestDb::unusedPath()) {
    fb::ConnectionParams params = DbCredentials().connectionParams(path_);
    params.forcedWrites = false;  // a scratch file: no waiting on the disk for each table
    auto att = fb::Attachment::create(params, 8192, charset);
    for (const QString& sql : legacyStatements(passwordType) + extraSql)
        att->executeImmediate(sql);
    // Every user with every right at its top level, named by the login.
    const QList<int> topRights = {1, 2, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2};
    UnitOfWork uow(*att);
    for (const LegacyUser& u : users)
        fixture::userStoringPassword(uow, u.kod, u.login, u.login, u.password, topRights);
    uow.transaction().commit();
}

LegacyDb::~LegacyDb() {
    QFile::remove(path_);
}

/*
 * Holds the program's main attachment and the settings and price rows read through it. connect()
 * attaches, upgrades the schema and names the workplace and user in the session, and keeps the
 * attachment only after all of these succeed. Reads run in a read-only transaction per call
 * through readOnly(), which throws a ConnectionLost DbError when not connected. reopenPrices()
 * copies SPRCEN's price fields into the PriceCache array, indexed by resource code minus
 * kFirstResource.
 */
#include "data/tdm.h"

#include <QFileInfo>
#include <QSysInfo>
#include "data/datasets.h"
#include "data/fb/attachment.h"
#include "data/fb/db_error.h"
#include "data/journal_triggers.h"
#include "data/page_cache_warmup.h"
#include "data/progress.h"
#include "data/resources.h"
#include "data/schema_upgrade.h"

double PriceCache::forResource(int code) const {
    // Codes that are not resources give 0 instead of indexing outside the array.
    return isResource(code) ? unit[size_t(code - kFirstResource)] : 0.0;
}

namespace {

// This computer and the account the program runs under: two people of one computer, or one
// person at two computers, are told apart in the journal.
QString thisWorkplace() {
    // USER is tried first, then USERNAME; with neither set, only the host name is used.
    QString account = qEnvironmentVariable("USER");
    if (account.isEmpty())
        account = qEnvironmentVariable("USERNAME");
    const QString host = QSysInfo::machineHostName();
    // With an account the result reads "host (account)".
    return account.isEmpty() ? host : host + QStringLiteral(" (") + account + u')';
}

// A context variable of the attachment's session, read by the journal's triggers.
void setSessionVariable(fb::Attachment& att, const char* name, const QString& value) {
    UnitOfWork uow(att, fb::TxMode::ReadOnly);
    setJournalVariable(uow, "USER_SESSION", name, value);
    uow.transaction().commit();
}

}  // namespace

TDM::TDM(DbCredentials credentials) : credentials_(std::move(credentials)) {}

TDM::~TDM() = default;

void TDM::connect(const QString& databaseName, Progress* upgradeProgress) {
    // Disconnecting first means a failing connect leaves the module not connected rather than
    // still on the previous database.
    disconnect();
    std::unique_ptr<fb::Attachment> att =
        fb::Attachment::connect(credentials_.connectionParams(databaseName));

    // A file from an office's earlier installation is brought up to this schema first.
    NoProgress none;
    // NoProgress is used when no progress is given, so upgradeSchema always has something to
    // report to.
    upgradeSchema(*att, upgradeProgress ? *upgradeProgress : none);
    setSessionVariable(*att, kJournalWorkplaceVariable, thisWorkplace().left(200));
    if (!journalUser_.isEmpty())
        setSessionVariable(*att, kJournalUserVariable, journalUser_);
    // If any step above throws, att is destroyed here without being kept, and att_ stays empty.
    att_ = std::move(att);
}

void TDM::setJournalUser(const QString& name) {
    // The name is kept even while not connected, and connect() applies it to the next attachment.
    journalUser_ = name.left(100);
    if (att_)
        setSessionVariable(*att_, kJournalUserVariable, journalUser_);
}

void TDM::disconnect() {
    warmup_.reset();
    att_.reset();
}

void TDM::warmPageCache() {
    // A server name "address:path" is not a file on this machine, so no warm-up starts for it.
    if (!att_ || !QFileInfo(att_->databaseName()).isFile())
        return;
    warmup_ =
        std::make_unique<PageCacheWarmup>(credentials_.connectionParams(att_->databaseName()));
}

fb::Attachment& TDM::attachment() {
    if (!att_)
        throw fb::DbError(fb::ErrorKind::ConnectionLost,
                          QStringLiteral("Нет соединения с базой данных"));
    return *att_;
}

fb::ConnectionParams TDM::connectionParams() {
    return credentials_.connectionParams(attachment().databaseName());
}

RowSet TDM::select(const QString& sql, const QVariantMap& params, Progress* progress) {
    return readOnly([&](UnitOfWork& uow) { return uow.select(sql, params, progress); });
}

QVariantMap TDM::rowByKod(const DatasetDef& table, int kod) {
    const RowSet rows = select(QStringLiteral("select * from %1 where KOD=:KOD").arg(table.table),
                               {{QStringLiteral("KOD"), kod}});
    return rows.rowCount() > 0 ? rows.rowMap(0) : QVariantMap();
}

RowSet TDM::open(const DatasetDef& ds, const QVariantMap& params) {
    return select(ds.selectSql, params);
}

QVariant TDM::scalar(const QString& sql, const QVariantMap& params) {
    return readOnly([&](UnitOfWork& uow) { return uow.scalar(sql, params); });
}

int TDM::newKod(const QString& table, const QString& field) {
    return readOnly([&](UnitOfWork& uow) { return uow.newKod(table, field); });
}

namespace {
QVariantMap firstRow(const RowSet& rows) {
    return rows.rowCount() > 0 ? rows.rowMap(0) : QVariantMap();
}
}  // namespace

void TDM::reopenSett() {
    // firstRow gives an empty map when SETT has no row, and every key of sett() then reads as an
    // invalid QVariant.
    sett_ = firstRow(open(ds::Sett()));
}

void TDM::reopenPrices() {
    sprCen_ = firstRow(open(ds::SprCen()));
    for (const ResourceDef& r : kResources)
        prices_.unit[size_t(r.code - kFirstResource)] =
            sprCen_.value(QLatin1String(r.priceField)).toDouble();
}

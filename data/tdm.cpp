#include "data/tdm.h"
#include "data/datasets.h"
#include "data/fb/attachment.h"
#include "data/fb/db_error.h"
#include "data/schema_upgrade.h"

double PriceCache::forResource(int tip) const {
    switch (tip) {
        case 2:
            return EE;
        case 3:
            return HV;
        case 4:
            return GV;
        case 5:
            return OT;
        default:
            return 0;
    }
}

TDM::TDM(DbCredentials credentials) : credentials_(std::move(credentials)) {}

TDM::~TDM() = default;

void TDM::connect(const QString& databaseName) {
    disconnect();
    std::unique_ptr<fb::Attachment> att;
    try {
        att = fb::Attachment::connect(credentials_.connectionParams(databaseName));
    } catch (const fb::DbError& e) {
        if (e.kind() != fb::ErrorKind::DatabaseInUse)
            throw;
        // The engine's own text speaks of lock operations; say what it means.
        throw fb::DbError(e.kind(), QString::fromUtf8(kDatabaseInUseMessage), e.codes());
    }

    // A file from an office's earlier installation is brought up to this schema first.
    upgradeSchema(*att);
    att_ = std::move(att);
}

void TDM::disconnect() {
    att_.reset();
}

fb::Attachment& TDM::attachment() {
    if (!att_)
        throw fb::DbError(fb::ErrorKind::ConnectionLost,
                          QStringLiteral("Нет соединения с базой данных"));
    return *att_;
}

RowSet TDM::select(const QString& sql, const QVariantMap& params) {
    return readOnly([&](UnitOfWork& uow) { return uow.select(sql, params); });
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
    sett_ = firstRow(open(ds::Sett()));
}

void TDM::reopenPrices() {
    sprCen_ = firstRow(open(ds::SprCen()));
    prices_.EE = sprCen_.value(QStringLiteral("EE")).toDouble();
    prices_.HV = sprCen_.value(QStringLiteral("HV")).toDouble();
    prices_.GV = sprCen_.value(QStringLiteral("GV")).toDouble();
    prices_.OT = sprCen_.value(QStringLiteral("OT")).toDouble();
}

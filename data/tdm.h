#pragma once
#include <QVariantMap>
#include <array>
#include <memory>
#include <type_traits>
#include <utility>
#include "data/db_credentials.h"
#include "data/row_set.h"
#include "data/unit_of_work.h"

namespace fb {
class Attachment;
}
class PageCacheWarmup;
class Progress;
struct DatasetDef;

// Shown when another program opened the file with the embedded engine.
inline constexpr char kDatabaseInUseMessage[] =
    "База данных уже открыта другой копией программы на этом компьютере. Для одновременной "
    "работы нескольких копий база должна работать через сервер (режим server в файле "
    "Connection).";

// Unit prices of the four resources, copied from SPRCEN whenever it is re-opened.
struct PriceCache {
    std::array<double, 4> unit{};        // by resource, in the order of kResources
    double forResource(int code) const;  // 2..5; 0 for any other code
};

// The data module: the one way into the database for the whole run.
class TDM {
  public:
    explicit TDM(DbCredentials credentials = {});
    ~TDM();

    // Attaches to a path (embedded engine) or "address:path" (server); closes any previous
    // attachment first. A file of an earlier installation is brought up to this schema
    // first, telling upgradeProgress (when given) how far it got. Throws fb::DbError.
    void connect(const QString& databaseName, Progress* upgradeProgress = nullptr);
    // Closes the attachment; a page cache warm-up still running is stopped first.
    void disconnect();
    // Names the logged-in user in the change journal's entries of this attachment (the user
    // of a later connect() too). Each attachment also names its workplace (this computer and
    // its account) from the connect on. Throws fb::DbError.
    void setJournalUser(const QString& name);
    // Starts reading the garage tables into the engine's page cache on a thread and an
    // attachment of its own (PageCacheWarmup), so that the register's first open finds its
    // pages in memory. Meant for right after connect(), before the login, which gives it the
    // time the person takes to log in. Only for a file on this machine: a server's cache is
    // shared by its workplaces and outlives each of them. Does nothing when not connected.
    void warmPageCache();
    // The warm-up started by warmPageCache() (null when none): benchmarks and tests wait for it.
    PageCacheWarmup* pageCacheWarmup() const { return warmup_.get(); }
    bool isConnected() const { return att_ != nullptr; }
    // What it attaches with; the engine's services (online backup) need the same.
    const DbCredentials& credentials() const { return credentials_; }
    // What a second attachment to the same database is opened with (a reader on another
    // thread has its own). Throws fb::DbError when not connected.
    fb::ConnectionParams connectionParams();
    fb::Attachment& attachment();

    // Reads, each in a read-only read-committed transaction of its own.
    RowSet select(const QString& sql, const QVariantMap& params = {}, Progress* progress = nullptr);
    RowSet open(const DatasetDef& ds, const QVariantMap& params = {});
    QVariant scalar(const QString& sql, const QVariantMap& params = {});
    // The row of a table by its key, every column; empty when there is none.
    QVariantMap rowByKod(const DatasetDef& table, int kod);

    // Runs f(UnitOfWork&) in one read-write transaction: committed when f returns,
    // rolled back when it throws (and the exception passes on).
    template <class F>
    decltype(auto) unitOfWork(F&& f) {
        UnitOfWork uow(attachment());
        if constexpr (std::is_void_v<decltype(f(uow))>) {
            f(uow);
            uow.transaction().commit();
        } else {
            auto result = f(uow);
            uow.transaction().commit();
            return result;
        }
    }

    // Runs f(UnitOfWork&) in a read-only transaction of its own and returns its result.
    template <class F>
    auto readOnly(F&& f) {
        UnitOfWork uow(attachment(), fb::TxMode::ReadOnly);
        auto result = f(uow);
        uow.transaction().commit();
        return result;
    }

    // NewKod in a transaction of its own (read only; the key is taken by the insert).
    int newKod(const QString& table, const QString& field = QStringLiteral("KOD"));

    // The settings row (SETT, KOD = 1) as last re-opened.
    const QVariantMap& sett() const { return sett_; }
    void reopenSett();
    // Prices (SPRCEN, KOD = 1); re-opening refreshes the cache.
    const PriceCache& prices() const { return prices_; }
    const QVariantMap& sprCen() const { return sprCen_; }
    void reopenPrices();

  private:
    DbCredentials credentials_;
    std::unique_ptr<fb::Attachment> att_;
    std::unique_ptr<PageCacheWarmup> warmup_;  // after att_: stopped before it detaches
    QString journalUser_;
    QVariantMap sett_;
    QVariantMap sprCen_;
    PriceCache prices_;
};

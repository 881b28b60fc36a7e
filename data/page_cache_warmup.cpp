#include "data/page_cache_warmup.h"

#include <QFile>
#include <limits>
#include <memory>
#include "data/fb/db_error.h"
#include "data/fb/statement.h"
#include "data/fb/transaction.h"
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// The tables the register computes its balances from, smallest first: together nearly all
// of a cooperative's file.
constexpr const char* kWarmTables[] = {"GAR", "VLAD", "NACHISL", "PLATEZ", "NACHISL_RES"};

// Rows a statement reads: short enough that a stop asked for waits no more than a few
// hundredths of a second.
constexpr int kRowsPerStatement = 10000;

// The warm-up thread's niceness: far behind the program's threads when they want the same
// core, yet never starved long while it holds one of the engine's page latches.
constexpr int kWarmupNice = 10;

// The next rows of a table by its key, each read from its data page (the engine has no
// index-only reads), handing back how many and where the next ones start.
QString chunkSql(const char* table) {
    return QStringLiteral(
               "select count(*), max(KOD) from (select first %1 KOD from %2 where KOD > :LAST "
               "order by KOD)")
        .arg(kRowsPerStatement)
        .arg(QLatin1String(table));
}

}  // namespace

PageCacheWarmup::PageCacheWarmup(fb::ConnectionParams params) {
    thread_ = std::thread([this, p = std::move(params)] { run(p); });
}

PageCacheWarmup::~PageCacheWarmup() {
    cancel();
    thread_.join();
}

void PageCacheWarmup::cancel() {
    cancelled_ = true;
}

void PageCacheWarmup::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    finishedChanged_.wait(lock, [this] { return finished_; });
}

QString PageCacheWarmup::failure() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
}

void PageCacheWarmup::run(const fb::ConnectionParams& params) {
#ifdef Q_OS_LINUX
    // Behind the program's own reads: the warm-up takes a core that nothing else wants.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kWarmupNice);
#endif
    // The thread's boundary: whatever the reading throws ends the warm-up, never the program.
    try {
        const std::unique_ptr<fb::Attachment> att = fb::Attachment::connect(params);
        // A cache smaller than the file would drop the first tables' pages for the last
        // ones: the register is better off loading what it reads itself.
        const fb::PageCacheInfo cache = att->pageCache();
        if (cache.cachePages < cache.filePages)
            return finish({});
        readAhead(params.database);
        fb::Transaction tx(*att, fb::TxMode::ReadOnly);
        for (const char* table : kWarmTables) {
            fb::Statement st(tx, chunkSql(table));
            int last = std::numeric_limits<int>::min();
            while (!cancelled_) {
                st.bind(QStringLiteral("LAST"), last);
                if (!st.next() || st.value(0).toInt() == 0)
                    break;
                last = st.value(1).toInt();
                st.close();
            }
            if (cancelled_)
                break;
        }
        tx.commit();
    } catch (const fb::DbError& e) {
        return finish(e.message());
    } catch (const std::exception& e) {
        return finish(QString::fromLocal8Bit(e.what()));
    }
    finish({});
}

void PageCacheWarmup::finish(const QString& failure) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
        failure_ = cancelled_ ? QString() : failure;
    }
    finishedChanged_.notify_all();
}

// Asks the system to read the whole file from the disk in large pieces now, so the engine's
// page reads that follow find it in memory: far faster than its one page at a time over a
// file just after the computer started.
void PageCacheWarmup::readAhead(const QString& path) const {
#if defined(Q_OS_UNIX) && defined(POSIX_FADV_WILLNEED)
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_WILLNEED);
    ::close(fd);
#else
    Q_UNUSED(path);
#endif
}

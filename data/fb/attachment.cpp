#include "data/fb/attachment.h"
#include "data/fb/fb_api.h"
#include "data/fb/statement.h"
#include "data/fb/transaction.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <vector>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Firebird;

namespace fb {
namespace {

// The engine's smallest cache; it refuses or raises smaller numbers.
constexpr int kEngineMinimumCachePages = 50;

// Owns an XPB builder for the length of one call.
struct Xpb {
    IXpbBuilder* b;
    explicit Xpb(unsigned kind) {
        b = detail::call([&](ThrowStatusWrapper* s) {
            return detail::util()->getXpbBuilder(s, kind, nullptr, 0);
        });
    }
    ~Xpb() { b->dispose(); }
    void str(unsigned char tag, const QString& v) {
        const QByteArray bytes = v.toUtf8();
        detail::call([&](ThrowStatusWrapper* s) { b->insertString(s, tag, bytes.constData()); });
    }
    void num(unsigned char tag, int v) {
        detail::call([&](ThrowStatusWrapper* s) { b->insertInt(s, tag, v); });
    }
    unsigned length() {
        return detail::call([&](ThrowStatusWrapper* s) { return b->getBufferLength(s); });
    }
    const unsigned char* buffer() {
        return detail::call([&](ThrowStatusWrapper* s) { return b->getBuffer(s); });
    }
};

void fillCommon(Xpb& dpb, const ConnectionParams& p) {
    dpb.str(isc_dpb_user_name, p.user);
    dpb.str(isc_dpb_password, p.password);
    dpb.str(isc_dpb_lc_ctype, p.charset);
    // Names and messages travel as UTF-8 whatever the client machine's code page.
    dpb.num(isc_dpb_utf8_filename, 1);
    if (p.forcedWrites)
        dpb.num(isc_dpb_force_write, *p.forcedWrites ? 1 : 0);
    if (p.cachePages > 0) {
        const int pages = std::max(p.cachePages, kEngineMinimumCachePages);
        // An engine in Super mode (the embedded one too) ignores isc_dpb_num_buffers and
        // sizes the cache from its configuration, which an embedded attach may extend;
        // the other modes read the number.
        dpb.num(isc_dpb_num_buffers, pages);
        dpb.str(isc_dpb_config, QStringLiteral("DefaultDbCachePages = %1").arg(pages));
    }
}

// Page size and page count of a database file on this machine, from its header page
// (page type 1; the page size is the 16-bit field after the 16-byte page header, in the
// machine's byte order) and its length. Nothing when the name is not a readable file.
std::optional<PageCacheInfo> measureLocalFile(const QString& name) {
    const QFileInfo info(name);
    if (!info.isFile())
        return std::nullopt;
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = f.read(18);
    if (head.size() < 18 || head.at(0) != 1)
        return std::nullopt;
    quint16 pageSize = 0;
    std::memcpy(&pageSize, head.constData() + 16, sizeof pageSize);
    if (pageSize < 1024 || (pageSize & (pageSize - 1)) != 0)
        return std::nullopt;
    PageCacheInfo r;
    r.pageSize = pageSize;
    r.filePages = info.size() / pageSize;
    return r;
}

}  // namespace

int autoCachePages(qint64 filePages, int pageSize, qint64 physicalMemory) {
    qint64 pages = filePages + filePages / 4;
    if (physicalMemory > 0 && pageSize > 0)
        pages = std::min(pages, physicalMemory / 4 / pageSize);
    return int(std::clamp<qint64>(pages, kEngineDefaultCachePages, INT_MAX));
}

qint64 physicalMemoryBytes() {
#if defined(Q_OS_UNIX) && defined(_SC_PHYS_PAGES)
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0)
        return qint64(pages) * pageSize;
#endif
    return 0;
}

Attachment::Attachment(IAttachment* att, QString name) : att_(att), name_(std::move(name)) {}

Attachment::~Attachment() {
    try {
        detail::call([&](ThrowStatusWrapper* s) { att_->detach(s); });
    } catch (const DbError&) {
        att_->release();  // connection already gone: free the handle only
    }
}

void Attachment::cancelRunningStatement() {
    try {
        detail::call([&](ThrowStatusWrapper* s) { att_->cancelOperation(s, fb_cancel_raise); });
    } catch (const DbError&) {
        // Nothing was running, or the connection is gone: there is nothing to stop.
    }
}

struct Attachment::Open {
    bool create = false;
    int pageSize = 0;
    QString charset;
    int storeCachePages = 0;  // written to the file's header, 0: left as it is
};

std::unique_ptr<Attachment> Attachment::open(const ConnectionParams& params, const Open& how) {
    Xpb dpb(IXpbBuilder::DPB);
    fillCommon(dpb, params);
    if (how.create) {
        dpb.num(isc_dpb_page_size, how.pageSize);
        dpb.num(isc_dpb_sql_dialect, 3);
        dpb.str(isc_dpb_set_db_charset, how.charset);
    }
    if (how.storeCachePages > 0)
        dpb.num(isc_dpb_set_page_buffers, how.storeCachePages);
    const QByteArray name = params.database.toUtf8();
    IProvider* prov = detail::master()->getDispatcher();
    struct Release {
        IProvider* p;
        ~Release() { p->release(); }
    } guard{prov};
    IAttachment* att = detail::call(
        [&](ThrowStatusWrapper* s) {
            return how.create
                       ? prov->createDatabase(s, name.constData(), dpb.length(), dpb.buffer())
                       : prov->attachDatabase(s, name.constData(), dpb.length(), dpb.buffer());
        },
        ErrorKind::ConnectFailed);
    return std::unique_ptr<Attachment>(new Attachment(att, params.database));
}

std::unique_ptr<Attachment> Attachment::connect(const ConnectionParams& params) {
    if (params.cachePages == kCacheEngineDefault)
        return open(params, {});
    const auto file = measureLocalFile(params.database);
    if (!file)
        return connectToServer(params);
    ConnectionParams sized = params;
    if (sized.cachePages == kCacheSizedToFile)
        sized.cachePages = autoCachePages(file->filePages, file->pageSize, physicalMemoryBytes());
    return open(sized, {});
}

std::unique_ptr<Attachment> Attachment::connectToServer(const ConnectionParams& params) {
    ConnectionParams plain = params;
    plain.cachePages = kCacheEngineDefault;
    auto att = open(plain, {});
    const PageCacheInfo info = att->pageCache();
    const int wanted = params.cachePages > 0
                           ? params.cachePages
                           : autoCachePages(info.filePages, info.pageSize, physicalMemoryBytes());
    // A header that holds enough already is applied by the server when it next opens the
    // file; writing it again would change nothing.
    if (info.cachePages >= wanted || info.headerCachePages >= wanted)
        return att;
    // Only SYSDBA or the file's owner may change its header; the server's own setup sizes
    // it for everyone else.
    if (!att->userIsAdministrator())
        return att;
    att.reset();
    Open store;
    store.storeCachePages = wanted;
    try {
        return open(plain, store);
    } catch (const DbError& e) {
        // Refused after all (a role or owner the check did not foresee): the plain attach.
        if (e.kind() == ErrorKind::ConnectionLost)
            throw;
        return open(plain, {});
    }
}

std::unique_ptr<Attachment> Attachment::create(const ConnectionParams& params, int pageSize,
                                               const QString& charset) {
    Open how;
    how.create = true;
    how.pageSize = pageSize;
    how.charset = charset;
    return open(params, how);
}

// Values of the database information items asked for (each a number), by item.
std::map<unsigned char, qint64> Attachment::infoNumbers(
    const std::vector<unsigned char>& items) const {
    std::vector<unsigned char> ask = items;
    ask.push_back(isc_info_end);
    unsigned char buf[128] = {};
    detail::call([&](ThrowStatusWrapper* s) {
        att_->getInfo(s, unsigned(ask.size()), ask.data(), sizeof buf, buf);
    });
    std::map<unsigned char, qint64> r;
    // Clusters of item, 2-byte length, little-endian value, up to isc_info_end.
    for (const unsigned char* p = buf; p + 3 <= buf + sizeof buf && *p != isc_info_end;) {
        const unsigned char item = *p;
        const int len = p[1] | (p[2] << 8);
        p += 3;
        if (p + len > buf + sizeof buf)
            break;
        qint64 v = 0;
        for (int i = std::min(len, 8) - 1; i >= 0; --i)
            v = (v << 8) | p[i];
        p += len;
        r[item] = v;
    }
    return r;
}

PageCacheInfo Attachment::pageCache() const {
    auto info = infoNumbers(
        {isc_info_page_size, isc_info_allocation, isc_info_num_buffers, isc_info_set_page_buffers});
    PageCacheInfo r;
    r.pageSize = int(info[isc_info_page_size]);
    r.filePages = info[isc_info_allocation];
    r.cachePages = int(info[isc_info_num_buffers]);
    r.headerCachePages = int(info[isc_info_set_page_buffers]);
    return r;
}

qint64 Attachment::pageReads() const {
    return infoNumbers({isc_info_reads})[isc_info_reads];
}

void Attachment::executeImmediate(const QString& sql) {
    Transaction tx(*this);
    const QByteArray text = sql.toUtf8();
    detail::call([&](ThrowStatusWrapper* s) {
        att_->execute(s, tx.raw(), 0, text.constData(), 3, nullptr, nullptr, nullptr, nullptr);
    });
    tx.commit();
}

bool Attachment::userIsAdministrator() {
    Transaction tx(*this, TxMode::ReadOnly);
    Statement st(tx,
                 QStringLiteral("select count(*) from MON$DATABASE where CURRENT_USER = 'SYSDBA' "
                                "or CURRENT_ROLE = 'RDB$ADMIN' or CURRENT_USER = trim(MON$OWNER)"));
    const bool admin = st.next() && st.value(0).toInt() > 0;
    st.close();
    tx.commit();
    return admin;
}

}  // namespace fb

#pragma once
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Firebird {
class IAttachment;
}

namespace fb {

// Page cache of an attachment, in pages (ConnectionParams::cachePages).
inline constexpr int kCacheSizedToFile = 0;            // the file's pages plus room: autoCachePages
inline constexpr int kCacheEngineDefault = -1;         // nothing asked: the engine's own default
inline constexpr int kEngineDefaultCachePages = 2048;  // that default on a stock installation

struct ConnectionParams {
    QString database;  // a file path (embedded engine) or "host:path" / "host/port:path"
    QString user;
    QString password;
    QString charset = QStringLiteral("UTF8");  // client character set
    // Changes the file's write mode as it is attached (kept in the file): synchronous
    // writes are the safe default; a bulk load may switch them off for its length.
    std::optional<bool> forcedWrites;
    // kCacheSizedToFile, kCacheEngineDefault or a number of pages. The engine sizes the
    // cache when it opens the file and shares it with later attachments; a size kept in
    // the file's header wins over the one asked for.
    int cachePages = kCacheEngineDefault;
};

// The file and its cache as the engine reports them.
struct PageCacheInfo {
    int pageSize = 0;
    qint64 filePages = 0;      // pages allocated to the file
    int cachePages = 0;        // buffers of the cache in use
    int headerCachePages = 0;  // the size kept in the file's header (gfix -buffers), 0: none
};

// The cache for a file of filePages: all of it plus a quarter for growth, at most a quarter
// of physicalMemory (0: unknown, no cap), never below the engine's default.
int autoCachePages(qint64 filePages, int pageSize, qint64 physicalMemory);
// This machine's physical memory in bytes; 0 when it cannot be told.
qint64 physicalMemoryBytes();

// One attachment to a database; detaches on destruction.
class Attachment {
  public:
    // A file on this machine gets its cache with the attach (sized to the file from its
    // header page and length). A server takes a size only from the file's header: when the
    // cache it opened and the header are both smaller than asked, the attach is made again
    // storing the size there, which the server uses at once when no other attachment held
    // the file, and else when it next opens it.
    static std::unique_ptr<Attachment> connect(const ConnectionParams& params);
    // Creates a new database file; its default character set is charset.
    static std::unique_ptr<Attachment> create(const ConnectionParams& params, int pageSize = 8192,
                                              const QString& charset = QStringLiteral("WIN1251"));

    ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    // Runs one statement without parameters in a transaction of its own and commits it
    // (data definition during database creation, nothing else).
    void executeImmediate(const QString& sql);

    PageCacheInfo pageCache() const;
    // Pages the engine has read from the file into its cache since it opened the file, for
    // every attachment of this process together (they share the cache): its own count.
    qint64 pageReads() const;

    // Asks the engine to stop the statement this attachment is running, from any thread:
    // that statement then fails with the engine's "cancelled" error. Nothing happens when
    // nothing runs.
    void cancelRunningStatement();

    // True when the attached user may change the file's structure and header: SYSDBA, the
    // administrator role or the file's owner. A server's workplaces attach as a user that
    // may only read and write rows.
    bool userIsAdministrator();

    const QString& databaseName() const { return name_; }
    Firebird::IAttachment* raw() const { return att_; }

  private:
    struct Open;
    Attachment(Firebird::IAttachment* att, QString name);
    static std::unique_ptr<Attachment> open(const ConnectionParams& params, const Open& how);
    static std::unique_ptr<Attachment> connectToServer(const ConnectionParams& params);
    std::map<unsigned char, qint64> infoNumbers(const std::vector<unsigned char>& items) const;
    Firebird::IAttachment* att_;
    QString name_;
};

}  // namespace fb

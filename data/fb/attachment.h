#pragma once
#include <QString>
#include <memory>
#include <optional>

namespace Firebird {
class IAttachment;
}

namespace fb {

struct ConnectionParams {
    QString database;  // a file path (embedded engine) or "host:path" / "host/port:path"
    QString user;
    QString password;
    QString charset = QStringLiteral("UTF8");  // client character set
    // Changes the file's write mode as it is attached (kept in the file): synchronous
    // writes are the safe default; a bulk load may switch them off for its length.
    std::optional<bool> forcedWrites;
};

// One attachment to a database; detaches on destruction.
class Attachment {
  public:
    static std::unique_ptr<Attachment> connect(const ConnectionParams& params);
    // Creates a new database file; its default character set is WIN1251.
    static std::unique_ptr<Attachment> create(const ConnectionParams& params, int pageSize = 8192);

    ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    // Runs one statement without parameters in a transaction of its own and commits it
    // (data definition during database creation, nothing else).
    void executeImmediate(const QString& sql);

    const QString& databaseName() const { return name_; }
    Firebird::IAttachment* raw() const { return att_; }

  private:
    Attachment(Firebird::IAttachment* att, QString name);
    static std::unique_ptr<Attachment> open(const ConnectionParams& params, bool createNew,
                                            int pageSize);
    Firebird::IAttachment* att_;
    QString name_;
};

}  // namespace fb

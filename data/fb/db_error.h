#pragma once
#include <QString>
#include <stdexcept>
#include <vector>

namespace fb {

// What went wrong, as far as callers need to tell failures apart.
enum class ErrorKind {
    Other,
    LockConflict,      // another copy changed the row and has not committed (no wait)
    UniqueViolation,   // a primary or unique key already holds the value
    StringTooLong,     // text longer than its column
    NotRepresentable,  // text with characters the column's character set cannot hold
    ConnectionLost,    // network or server gone, attachment shut down
    ConnectFailed,     // the database refused or could not be reached at attach time
    DatabaseInUse,     // the embedded engine of another program holds the file
};

class DbError : public std::runtime_error {
  public:
    DbError(ErrorKind kind, const QString& message, std::vector<long> codes = {});

    ErrorKind kind() const { return kind_; }
    // The database client's own message text, for the standard error box.
    QString message() const { return message_; }
    const std::vector<long>& codes() const { return codes_; }
    bool hasCode(long code) const;

  private:
    ErrorKind kind_;
    QString message_;
    std::vector<long> codes_;
};

// Classifies a list of Firebird status codes (isc_*), most specific first.
ErrorKind classifyCodes(const std::vector<long>& codes);

}  // namespace fb

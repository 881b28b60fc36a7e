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
    // The attachment was refused: the server did not accept the user name or password
    // (isc_login), or a reason not told apart below.
    ConnectFailed,
    DatabaseInUse,           // the embedded engine of another program holds the file
    ServerUnreachable,       // no server answers at the address (host, port, network)
    DatabaseFileUnreadable,  // the file is missing, not accessible or not a database
    ValueOutOfRange,         // a number does not fit its column (range, or a fraction)
    InvalidValue,            // a value of the wrong sort: text that is no number, a bad date
};

class DbError : public std::runtime_error {
  public:
    DbError(ErrorKind kind, const QString& message, std::vector<long> codes = {});

    ErrorKind kind() const { return kind_; }
    // The database client's own message text (or the wrapper's, when codes() is empty).
    // What the user reads is userMessage() (data/db_messages.h).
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

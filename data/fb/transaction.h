#pragma once

namespace Firebird {
class ITransaction;
}

namespace fb {

class Attachment;

// Read committed, record version, no wait: a change by another copy that is not yet
// committed fails at once instead of blocking the office.
enum class TxMode { ReadWrite, ReadOnly };

// A transaction that rolls back when destroyed while still active, so an exception
// leaves the database as it was.
class Transaction {
  public:
    explicit Transaction(Attachment& att, TxMode mode = TxMode::ReadWrite);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    void commitRetaining();
    void rollbackRetaining();
    bool isActive() const { return tra_ != nullptr; }

    Attachment& attachment() const { return att_; }
    Firebird::ITransaction* raw() const { return tra_; }

  private:
    Attachment& att_;
    Firebird::ITransaction* tra_;
};

}  // namespace fb

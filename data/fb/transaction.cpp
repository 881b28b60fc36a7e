/*
 * Starts a transaction from a parameter block built with read committed, record version, no wait
 * and read or write access by mode; a guard disposes of the builder on every path. commit and
 * rollback end the transaction and clear tra_, so the destructor rolls back only a transaction
 * still active. The retaining variants keep tra_, and it stays active.
 */
#include "data/fb/transaction.h"
#include "data/fb/attachment.h"
#include "data/fb/fb_api.h"

using namespace Firebird;

namespace fb {

Transaction::Transaction(Attachment& att, TxMode mode) : att_(att), tra_(nullptr) {
    IXpbBuilder* tpb = detail::call([&](ThrowStatusWrapper* s) {
        return detail::util()->getXpbBuilder(s, IXpbBuilder::TPB, nullptr, 0);
    });
    // Disposes of the builder when the constructor leaves, also when a call below throws.
    struct Dispose {
        IXpbBuilder* b;
        ~Dispose() { b->dispose(); }
    } guard{tpb};
    detail::call([&](ThrowStatusWrapper* s) {
        tpb->insertTag(s, isc_tpb_read_committed);
        tpb->insertTag(s, isc_tpb_rec_version);
        tpb->insertTag(s, isc_tpb_nowait);
        tpb->insertTag(s, mode == TxMode::ReadOnly ? isc_tpb_read : isc_tpb_write);
    });
    tra_ = detail::call([&](ThrowStatusWrapper* s) {
        return att.raw()->startTransaction(s, tpb->getBufferLength(s), tpb->getBuffer(s));
    });
}

Transaction::~Transaction() {
    if (!tra_)
        return;
    try {
        rollback();
    } catch (const DbError&) {
        // The connection is gone; the server discards the work on its own.
        tra_->release();
        tra_ = nullptr;
    }
}

void Transaction::commit() {
    detail::call([&](ThrowStatusWrapper* s) { tra_->commit(s); });
    tra_ = nullptr;  // commit() released the interface
}

void Transaction::rollback() {
    detail::call([&](ThrowStatusWrapper* s) { tra_->rollback(s); });
    // Clearing tra_ makes isActive false and keeps the destructor from rolling back again.
    tra_ = nullptr;
}

void Transaction::commitRetaining() {
    detail::call([&](ThrowStatusWrapper* s) { tra_->commitRetaining(s); });
}

void Transaction::rollbackRetaining() {
    detail::call([&](ThrowStatusWrapper* s) { tra_->rollbackRetaining(s); });
}

}  // namespace fb

/*
 * Runs one list read at a time on a worker thread and passes its rows back to the reader's own
 * thread in batches. start() numbers the read, stores that number in wanted_, stops any statement
 * running and puts the job in the single pending_ slot that work() waits on, so a newer start
 * replaces a job the worker has not taken yet. The worker reuses or opens its own attachment, then
 * runs prepare, the optional count and the query, and posts batches as queued calls. Each stage,
 * and each queued call when it arrives, compares its number with wanted_, so cancel() or a later
 * start() silences an older read without waiting for it. The last batch or a failure sets wanted_
 * back to 0.
 */
#include "data/streamed_read.h"

#include <ibase.h>
#include <iberror.h>
#include <QElapsedTimer>
#include <QMetaObject>
#include "data/fb/statement.h"
#include "data/unit_of_work.h"

StreamedReader::StreamedReader(QObject* parent) : QObject(parent) {
    // The worker touches mutex_, pending_ and the other members at once; thread_ is the last
    // member declared, so they are all constructed before it starts.
    thread_ = std::thread([this] { work(); });
}

StreamedReader::~StreamedReader() {
    // The running statement is stopped first, so the join below does not wait for a long query to
    // end on its own.
    cancel();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so the wait predicate in work() sees it; the worker leaves its loop
        // and drops the attachment.
        stop_ = true;
        pending_.reset();
    }
    wake_.notify_one();
    thread_.join();
}

int StreamedReader::start(StreamedRead read) {
    // Numbers start at 1, which keeps 0 free to mean that no read is wanted.
    const int id = ++lastId_;
    // Stored before the job is queued, so every wanted() check of the older read fails from this
    // moment.
    wanted_.store(id);
    // The statement of an older read may be a long one (a search set being filled): stopped
    // now, the worker takes this read at once.
    cancelStatement();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_ = Job{id, std::move(read)};
    }
    wake_.notify_one();
    return id;
}

void StreamedReader::cancel() {
    // A previous value of 0 means nothing was running or the read had already finished, so there
    // is nothing to clear or stop.
    if (wanted_.exchange(0) == 0)
        return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_.reset();
    }
    cancelStatement();
}

void StreamedReader::cancelStatement() {
    if (!busy_.load())
        return;  // nothing runs: there is nothing to stop
    // Holding attachmentMutex_ keeps the worker from replacing or destroying attachment_ while the
    // cancel goes through it.
    const std::lock_guard<std::mutex> lock(attachmentMutex_);
    if (attachment_)
        attachment_->cancelRunningStatement();
}

void StreamedReader::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The predicate covers a notify that came before the wait and any spurious wakeup.
            wake_.wait(lock, [this] { return stop_ || pending_.has_value(); });
            if (stop_)
                break;
            job = std::move(*pending_);
            pending_.reset();
        }
        // A job whose read has been cancelled or replaced since it was queued is skipped without
        // touching the database.
        if (wanted(job.id)) {
            busy_.store(true);
            run(job);
            busy_.store(false);
        }
    }
    dropAttachment();
}

void StreamedReader::openAttachment(const fb::ConnectionParams& params) {
    // The attachment is kept when database, user and password match; any change closes it and
    // connects afresh.
    const bool same = attachment_ && attachedWith_.database == params.database &&
                      attachedWith_.user == params.user &&
                      attachedWith_.password == params.password;
    if (same)
        return;
    dropAttachment();
    // Connected outside the lock, so a cancel from the GUI thread is not held up by a slow
    // connect.
    std::unique_ptr<fb::Attachment> opened = fb::Attachment::connect(params);
    const std::lock_guard<std::mutex> lock(attachmentMutex_);
    attachment_ = std::move(opened);
    attachedWith_ = params;
}

void StreamedReader::dropAttachment() {
    std::unique_ptr<fb::Attachment> closing;
    {
        const std::lock_guard<std::mutex> lock(attachmentMutex_);
        closing = std::move(attachment_);
    }
    closing.reset();  // detaches outside the lock
}

void StreamedReader::run(const Job& job) {
    // There are at most two attempts: the second is taken only on the early cancel condition
    // below, and every other path returns.
    for (int attempt = 1;; ++attempt) {
        int rowsSoFar = 0;
        try {
            read(job, rowsSoFar);
            return;
        } catch (const fb::DbError& e) {
            // The engine may keep a cancel meant for the read before (it came as that read
            // was closing its statement) and raise it on this one's first call: once more.
            if (attempt == 1 && rowsSoFar == 0 && e.hasCode(isc_cancelled) && wanted(job.id))
                continue;
            // A connection that failed is opened afresh by the next read.
            if (e.kind() == fb::ErrorKind::ConnectionLost)
                dropAttachment();
            if (wanted(job.id))
                postFailure(job.id, e, rowsSoFar);
            return;
        }
    }
}

void StreamedReader::read(const Job& job, int& rowsSoFar) {
    const StreamedRead& read = job.read;
    openAttachment(read.connection);
    if (read.prepare) {
        // The prepare work is committed on its own before the read-only transaction opens; if
        // prepare throws, run() receives the DbError.
        UnitOfWork uow(*attachment_);
        read.prepare(uow);
        uow.transaction().commit();
    }
    // Checked again because prepare can take long; a read cancelled meanwhile never starts its
    // query.
    if (!wanted(job.id))
        return;
    UnitOfWork uow(*attachment_, fb::TxMode::ReadOnly);
    StreamedBatch batch;
    batch.read = job.id;
    batch.first = true;
    if (!read.countSql.isEmpty())
        batch.expected = uow.scalar(read.countSql, read.params).toInt();
    fb::Statement st(uow.transaction(), read.sql);
    st.bindAll(read.params);
    // Every later batch starts from these columns, so the first batch carries them even when the
    // query yields no rows.
    const RowSet columns = columnsOf(st);
    const int expected = batch.expected;
    batch.rows = columns;
    QElapsedTimer sinceBatch;
    sinceBatch.start();
    const auto handOver = [&](bool last) {
        // Example: a first batch of 50 rows gets firstNumber 1 and leaves rowsSoFar at 50; a next
        // batch of 30 rows gets firstNumber 51 and readSoFar 80.
        const int firstNumber = rowsSoFar + 1;
        rowsSoFar += batch.rows.rowCount();
        if (read.finish)
            read.finish(batch.rows, firstNumber);
        batch.last = last;
        batch.readSoFar = rowsSoFar;
        post(std::move(batch));
        // The fresh batch keeps the read number, columns and expected count; first and last are
        // false, and readSoFar is filled in at the next hand-over.
        batch = StreamedBatch{job.id, columns, false, false, expected, 0};
        sinceBatch.restart();
    };
    while (st.next()) {
        if (!wanted(job.id))
            return;
        appendCurrentRow(batch.rows, st);
        // The first batch goes out once 50 rows are in; later ones at least 60 ms after the
        // previous one. Time is only checked when a row arrives, so rows after a slow stretch wait
        // for the next row or the end.
        const bool firstScreen = batch.first && batch.rows.rowCount() >= kFirstRows;
        if (firstScreen || (!batch.first && sinceBatch.elapsed() >= kBatchIntervalMs))
            handOver(false);
    }
    uow.transaction().commit();
    // The final batch is posted even when empty, so the receiver always learns the read is
    // complete; a read under 50 rows arrives as one batch that is both first and last.
    handOver(true);
}

void StreamedReader::post(StreamedBatch batch) {
    // Queued on this object, so the lambda runs on the reader's thread, where wanted_ is checked
    // again against reads started since.
    QMetaObject::invokeMethod(
        this,
        [this, batch = std::move(batch)] {
            if (!wanted(batch.read))
                return;
            // Clearing wanted_ on the last batch makes running() false and drops anything still
            // queued for this read.
            if (batch.last)
                wanted_.store(0);
            emit batchRead(batch);
        },
        Qt::QueuedConnection);
}

void StreamedReader::postFailure(int id, const fb::DbError& error, int rowsSoFar) {
    QMetaObject::invokeMethod(
        this,
        [this, id, error, rowsSoFar] {
            if (!wanted(id))
                return;
            wanted_.store(0);
            emit readFailed(id, error, rowsSoFar);
        },
        Qt::QueuedConnection);
}

#pragma once
#include <QObject>
#include <QVariantMap>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include "data/fb/attachment.h"
#include "data/fb/db_error.h"
#include "data/row_set.h"

class UnitOfWork;

// A long list read on a thread of its own, over an attachment of its own, and handed to the
// GUI thread in batches as the engine produces the rows: the first screen at once, the rest
// while the person works.
//
// Threads: the reader object lives on the GUI thread; its worker owns the attachment and
// every statement on it, and never touches widgets or the data module. A read is a plain
// value copied to the worker; what it hands back (batches, failures) is posted to the
// reader's thread as queued calls, which drop anything of a read no longer wanted. Nothing
// of the database is used by two threads at once: the one call made from the GUI thread is
// the engine's cancel of the statement running, which the engine allows from any thread.
struct StreamedRead {
    fb::ConnectionParams connection;
    // Runs first, in a read-write unit of work of its own on the worker's attachment
    // (fills a search set the query reads; rows it writes there stay for later reads).
    std::function<void(UnitOfWork&)> prepare;
    QString sql;
    QVariantMap params;
    QString countSql;  // one number: how many rows the read brings; empty: not counted
    // Runs on the worker for each batch before it is handed over (calculated columns);
    // firstNumber is the batch's first row's number in the read, from 1.
    std::function<void(RowSet& batch, int firstNumber)> finish;
};

struct StreamedBatch {
    int read = 0;  // StreamedReader::start's number
    RowSet rows;   // the first batch carries the columns even when the read is empty
    bool first = false;
    bool last = false;  // the read is complete
    int expected = 0;   // countSql's answer; 0 when not counted
    int readSoFar = 0;  // rows of the read up to and including this batch
};

class StreamedReader : public QObject {
    Q_OBJECT
  public:
    // The first batch once this many rows are in; later batches at most this far apart.
    static constexpr int kFirstRows = 50;
    static constexpr int kBatchIntervalMs = 60;

    explicit StreamedReader(QObject* parent = nullptr);
    // Stops the read running, closes the attachment and ends the thread.
    ~StreamedReader() override;

    // Starts a read on the worker; a read still running is stopped first and nothing more
    // of it is reported. Returns the read's number.
    int start(StreamedRead read);
    // Stops the read running; nothing more of it is reported.
    void cancel();
    // A read was started and neither its last batch nor its failure has arrived yet.
    bool running() const { return wanted_.load() != 0; }
    int currentRead() const { return wanted_.load(); }

  signals:
    void batchRead(const StreamedBatch& batch);
    // The rows of earlier batches stay where they are; rowsSoFar of them had arrived.
    void readFailed(int read, const fb::DbError& error, int rowsSoFar);

  private:
    struct Job {
        int id = 0;
        StreamedRead read;
    };
    void work();
    void run(const Job& job);
    void read(const Job& job, int& rowsSoFar);  // throws fb::DbError
    void openAttachment(const fb::ConnectionParams& params);
    void cancelStatement();
    void dropAttachment();
    bool wanted(int id) const { return wanted_.load() == id; }
    void post(StreamedBatch batch);
    void postFailure(int id, const fb::DbError& error, int rowsSoFar);

    std::mutex mutex_;  // pending_, stop_
    std::condition_variable wake_;
    std::optional<Job> pending_;
    bool stop_ = false;
    std::atomic<int> wanted_{0};     // the read whose rows are still wanted; 0: none
    std::atomic<bool> busy_{false};  // the worker is running a read
    int lastId_ = 0;                 // GUI thread only

    std::mutex attachmentMutex_;  // the pointer, against a cancel from the GUI thread
    std::unique_ptr<fb::Attachment> attachment_;
    fb::ConnectionParams attachedWith_;  // worker only
    std::thread thread_;
};

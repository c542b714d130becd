#pragma once
// Group commit: request threads hand in reports and refused requests; a writer thread owns the
// store and commits whatever has gathered since its last commit in one transaction (further
// writers with stores of their own, addWriter(), take batches alongside it). A
// second thread makes committed batches durable (ReportStore::makeDurable, one flush for every
// batch committed since the last) while the writer commits the next, then answers each report
// of those batches; a store whose commit is durable by itself is answered by its writer. A
// report is answered Stored or Resent only once its transaction is committed and durable.
//
// Threading: submit() and reject() may be called from any thread; the answers are called on the
// durability thread or on a writer's and must not block. stop() answers
// what is still queued (it is committed when the store can) and joins both threads.

#include "collector/arrival.h"
#include "collector/report_store.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kavo::collector {

enum class Answer {
    Stored,      // a new report, committed
    Resent,      // a report sent again that was stored already: its resend is committed
    Unavailable, // not stored (the database failed, or the collector is stopping): try later
};

class GroupCommitter {
public:
    using Done = std::function<void(Answer)>;

    // The most reports waiting for a commit; more are answered Unavailable at once.
    static constexpr std::size_t kMaxWaiting = 8192;

    explicit GroupCommitter(std::unique_ptr<ReportStore> store);
    ~GroupCommitter();
    GroupCommitter(const GroupCommitter&) = delete;
    GroupCommitter& operator=(const GroupCommitter&) = delete;

    // Before start(): another connection to the same database, with a writer thread of its own
    // that commits batches alongside the first. Only for stores whose commit is durable by
    // itself (makeDurable() does nothing) and that several connections may write at once, as
    // PostgreSQL's; commits on several connections keep the store's exactly-once rule as
    // several collectors on one database do.
    void addWriter(std::unique_ptr<ReportStore> store);
    // Opens each store on its writer thread; false with `error` when one cannot be opened.
    bool start(std::string& error);
    // False when the report cannot wait (too many waiting, or stopping): `done` is not called.
    bool submit(Arrival arrival, Done done);
    // Keeps a refused request with the next commit; nobody waits for it.
    void reject(Rejection rejection);
    void stop();

    // Holds each answer this long after its commit (fault drills: a collector killed between
    // its commit and its answer).
    void setAnswerDelay(std::chrono::milliseconds delay) { m_answerDelay = delay; }

private:
    struct Waiting {
        Arrival arrival;
        Done done;
    };

    struct Committed {
        Done done;
        Answer answer;
    };

    void run(ReportStore& store, std::promise<std::string>& opened);
    void commitBatch(ReportStore& store, std::vector<Waiting>& batch,
                     std::vector<Rejection>& rejections);
    void makeDurable();
    void reportFailure(const std::string& error);

    std::unique_ptr<ReportStore> m_store; // also made durable by the durability thread
    std::vector<std::unique_ptr<ReportStore>> m_moreStores;
    std::vector<std::thread> m_writers; // one a store
    std::size_t m_writersRunning = 0;
    std::mutex m_mutex;
    std::condition_variable m_wake;     // the first writer's
    std::condition_variable m_helpWake; // the other writers'
    bool m_firstBusy = false;           // the first writer is committing
    std::deque<Waiting> m_waiting;
    std::deque<Rejection> m_rejections;
    bool m_stopping = false;
    bool m_running = false;
    std::atomic<bool> m_failing{false}; // the last commit failed (logged once until one succeeds)
    std::thread m_syncer;
    std::mutex m_syncMutex;
    std::condition_variable m_syncWake;
    std::vector<Committed> m_committed; // committed, waiting for the flush
    bool m_writerDone = false;
    std::chrono::milliseconds m_answerDelay{0};
};

} // namespace kavo::collector

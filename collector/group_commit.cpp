/*
 * Gathers reports from many threads into shared transactions and answers each one once its batch's
 * outcome is known. submit() queues under m_mutex, a writer in run() takes a batch and commits it
 * with no lock held, and the answers go out there or pass through m_committed to the durability
 * thread. m_mutex guards the queues and the running state, m_syncMutex the hand-over between the
 * two stages. Stopping follows the same path: the writers drain their queues first, then the
 * durability thread drains its own. Nothing resets m_stopping, so a stopped committer cannot be
 * started again.
 */
#include "collector/group_commit.h"

#include <cstdio>
#include <future>

namespace kavo::collector {

namespace {

// The most refused requests kept waiting for a commit; beyond it they are only logged.
constexpr std::size_t kMaxWaitingRejections = 4096;
// The most reports one transaction takes.
constexpr std::size_t kMaxBatch = 1024;

} // namespace

GroupCommitter::GroupCommitter(std::unique_ptr<ReportStore> store) : m_store(std::move(store)) {}

GroupCommitter::~GroupCommitter() {
    stop();
}

void GroupCommitter::addWriter(std::unique_ptr<ReportStore> store) {
    m_moreStores.push_back(std::move(store));
}

bool GroupCommitter::start(std::string& error) {
    std::vector<ReportStore*> stores{m_store.get()};
    for (const auto& store : m_moreStores)
        stores.push_back(store.get());
    // One after the other: the first brings the schema up to date.
    for (ReportStore* store : stores) {
        // The promise lives in this loop pass and the writer holds only a reference, so run() must
        // not touch it once it has set the value. An empty string means the store is open.
        std::promise<std::string> opened;
        std::future<std::string> result = opened.get_future();
        m_writers.emplace_back([this, store, &opened] { run(*store, opened); });
        error = result.get();
        if (!error.empty()) {
            // The failed writer has already left run(), so it is joined here; stop() then ends the
            // writers opened before it.
            m_writers.back().join();
            m_writers.pop_back();
            stop();
            return false;
        }
    }
    m_syncer = std::thread([this] { makeDurable(); });
    return true;
}

bool GroupCommitter::submit(Arrival arrival, Done done) {
    bool firstBusy = false;
    {
        std::lock_guard lock(m_mutex);
        // The limit counts queued reports only; those in a batch being committed have left the
        // queue.
        if (!m_running || m_stopping || m_waiting.size() >= kMaxWaiting)
            return false;
        m_waiting.push_back({std::move(arrival), std::move(done)});
        // Read under the lock, as the writers change it. Should a helper be notified when there is
        // none, nothing is lost: the first writer looks at the queue again before it sleeps.
        firstBusy = m_firstBusy;
    }
    // The first writer takes what comes while it is free; the others help while it commits.
    (firstBusy ? m_helpWake : m_wake).notify_one();
    return true;
}

void GroupCommitter::reject(Rejection rejection) {
    {
        std::lock_guard lock(m_mutex);
        // Past the limit the reason goes to the log alone, so a flood of refused requests cannot
        // grow the queue without bound.
        if (!m_running || m_rejections.size() >= kMaxWaitingRejections) {
            std::fprintf(stderr, "kavo-collect: refused (not kept: too many waiting): %s\n",
                         rejection.reason.c_str());
            return;
        }
        m_rejections.push_back(std::move(rejection));
    }
    m_wake.notify_one();
}

// The order matters: m_writerDone is set only after the writers are joined. Set sooner, the
// durability thread could find m_committed empty and leave while a batch was still to come, and
// its answers would never be given. A second call, as from the destructor, finds nothing to join.
// A Done must not call this, since it would join its own thread.
void GroupCommitter::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_helpWake.notify_all();
    for (std::thread& writer : m_writers)
        writer.join();
    m_writers.clear();
    {
        std::lock_guard lock(m_syncMutex);
        m_writerDone = true;
    }
    m_syncWake.notify_one();
    if (m_syncer.joinable())
        m_syncer.join();
}

void GroupCommitter::run(ReportStore& store, std::promise<std::string>& opened) {
    std::string error;
    if (!store.open(error)) {
        opened.set_value(error.empty() ? "the database cannot be opened" : error);
        return;
    }
    {
        // Set before the promise is, so that submit() accepts reports as soon as start() has
        // returned.
        std::lock_guard lock(m_mutex);
        m_running = true;
        ++m_writersRunning;
    }
    opened.set_value({});
    // Refused requests are kept by the first writer alone, so they are stored in their order.
    const bool first = &store == m_store.get();
    std::vector<Waiting> batch;
    std::vector<Rejection> rejections;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            const auto rejectionsWaiting = [&] { return first && !m_rejections.empty(); };
            // The first writer wakes for any work. A helper wakes for reports only while the first
            // is committing, so light traffic stays on one connection.
            if (first)
                m_wake.wait(
                    lock, [&] { return m_stopping || !m_waiting.empty() || rejectionsWaiting(); });
            else
                m_helpWake.wait(lock,
                                [&] { return m_stopping || (m_firstBusy && !m_waiting.empty()); });
            // With no work left, only stopping can have ended the wait. Work still queued is taken
            // first, which is how the queue drains; the last writer to leave clears m_running.
            if (m_waiting.empty() && !rejectionsWaiting()) {
                m_running = --m_writersRunning > 0;
                return;
            }
            // With 3000 reports waiting, this batch takes 1024 and leaves 1976 for a helper or the
            // next round. Refused requests below have no such cap.
            while (!m_waiting.empty() && batch.size() < kMaxBatch) {
                batch.push_back(std::move(m_waiting.front()));
                m_waiting.pop_front();
            }
            while (rejectionsWaiting()) {
                rejections.push_back(std::move(m_rejections.front()));
                m_rejections.pop_front();
            }
            // Must be set before the helper is notified, because the helper's wait condition tests
            // it.
            if (first)
                m_firstBusy = true;
            if (!m_waiting.empty())
                m_helpWake.notify_one();
        }
        commitBatch(store, batch, rejections);
        if (first) {
            std::lock_guard lock(m_mutex);
            m_firstBusy = false;
        }
        batch.clear();
        rejections.clear();
    }
}

// The arrivals are moved out while the callbacks stay in `batch`, so the index ties them together:
// outcomes[i] must belong to batch[i]. The arrivals may be empty when only refused requests were
// waiting. A failed commit answers the whole batch Unavailable and puts nothing back in the queue.
void GroupCommitter::commitBatch(ReportStore& store, std::vector<Waiting>& batch,
                                 std::vector<Rejection>& rejections) {
    std::vector<Arrival> arrivals;
    arrivals.reserve(batch.size());
    for (Waiting& waiting : batch)
        arrivals.push_back(std::move(waiting.arrival));
    std::vector<Stored> outcomes;
    std::string error;
    const bool committed = store.commit(arrivals, rejections, outcomes, error);
    if (!committed) {
        reportFailure(error);
        for (const Rejection& rejection : rejections)
            std::fprintf(stderr, "kavo-collect: refused (not kept: %s): %s\n", error.c_str(),
                         rejection.reason.c_str());
        for (Waiting& waiting : batch)
            waiting.done(Answer::Unavailable);
        return;
    }
    // The exchange lets one writer alone log the recovery, and only after a logged failure.
    if (m_failing.exchange(false))
        std::fprintf(stderr, "kavo-collect: the database takes reports again\n");
    // A commit that is durable by itself is answered here, one thread hop sooner.
    if (!m_store->durableAfterFlush() && m_answerDelay.count() == 0) {
        for (std::size_t i = 0; i < batch.size(); ++i)
            batch[i].done(outcomes[i] == Stored::Added ? Answer::Stored : Answer::Resent);
        return;
    }
    {
        std::lock_guard lock(m_syncMutex);
        for (std::size_t i = 0; i < batch.size(); ++i)
            m_committed.push_back({std::move(batch[i].done),
                                   outcomes[i] == Stored::Added ? Answer::Stored : Answer::Resent});
    }
    m_syncWake.notify_one();
}

void GroupCommitter::makeDurable() {
    std::vector<Committed> flushing;
    for (;;) {
        {
            std::unique_lock lock(m_syncMutex);
            m_syncWake.wait(lock, [this] { return m_writerDone || !m_committed.empty(); });
            if (m_committed.empty())
                return;
            // Takes all batches committed so far for one flush; those committed during it wait for
            // the next round.
            flushing.swap(m_committed);
        }
        std::string error;
        // Runs while the first writer may be inside commit() on the same store, so the store must
        // allow both at once.
        const bool durable = m_store->makeDurable(error);
        if (!durable)
            std::fprintf(stderr,
                         "kavo-collect: committed reports are not on disk (answering 503): %s\n",
                         error.c_str());
        if (durable && m_answerDelay.count() > 0)
            std::this_thread::sleep_for(m_answerDelay);
        // After a failed flush the reports are committed but still answered Unavailable, as they
        // may not survive a crash.
        for (Committed& committed : flushing)
            committed.done(durable ? committed.answer : Answer::Unavailable);
        flushing.clear();
    }
}

void GroupCommitter::reportFailure(const std::string& error) {
    // The exchange returns the old value, so only the first of a run of failures is logged,
    // whichever writer meets it.
    if (m_failing.exchange(true))
        return;
    std::fprintf(stderr, "kavo-collect: cannot store reports (answering 503): %s\n", error.c_str());
}

} // namespace kavo::collector

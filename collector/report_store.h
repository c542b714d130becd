#pragma once
// Where reports are kept: one database, opened by the thread that uses it. Every call is made
// from that one thread. A store keeps no state of its own beyond its connection, so several
// collector processes may share one database.

#include "collector/arrival.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kavo::collector {

class ReportStore {
public:
    virtual ~ReportStore() = default;

    // Connects and creates or migrates the schema to the current version.
    virtual bool open(std::string& error) = 0;
    // Stores the arrivals and the rejections in one transaction: all of them or none. On
    // success `outcomes` has one entry per arrival, in order. A report that carries a resent
    // value and whose raw query is stored already is not added again; its resend is recorded.
    virtual bool commit(std::span<const Arrival> arrivals, std::span<const Rejection> rejections,
                        std::vector<Stored>& outcomes, std::string& error) = 0;
    // Makes every transaction committed before this call durable (on disk, surviving a power
    // loss), when commit() alone does not. Called on another thread than the other calls, while
    // commits go on; false with `error` when the disk refuses.
    virtual bool makeDurable(std::string& error) { return true; }
    // True when a commit is durable only after makeDurable(); false when commit() alone is.
    virtual bool durableAfterFlush() const { return false; }
    // Every stored report once, oldest first.
    virtual bool forEachReport(const std::function<void(const StoredReport&)>& visit,
                               std::string& error) = 0;
    // The refused requests that are kept (the newest kRejectedKept), oldest first.
    virtual bool forEachRejection(const std::function<void(const Rejection&)>& visit,
                                  std::string& error) = 0;
};

// How many refused requests a database keeps; older ones are removed as new ones arrive.
constexpr int kRejectedKept = 10000;

// "postgresql://…" or "postgres://…" opens PostgreSQL; anything else is an SQLite file.
std::unique_ptr<ReportStore> makeReportStore(const std::string& database);
bool isPostgresAddress(const std::string& database);

} // namespace kavo::collector

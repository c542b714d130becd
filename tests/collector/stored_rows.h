/*
 * Each call opens a store of its own on the given database, copies the rows out and lets the store
 * go on return, so a test can look in while a collector is running. If opening or reading fails,
 * the caller gets the rows gathered so far, possibly none.
 */
#pragma once
// What a database holds, read back through the collector's own store.

#include "collector/report_store.h"

#include <string>
#include <vector>

namespace kavo::test {

inline std::vector<collector::StoredReport> storedReports(const std::string& database) {
    std::vector<collector::StoredReport> rows;
    auto store = collector::makeReportStore(database);
    std::string error;
    if (store->open(error))
        store->forEachReport([&](const collector::StoredReport& row) { rows.push_back(row); },
                             error);
    return rows;
}

inline std::vector<collector::Rejection> storedRejections(const std::string& database) {
    std::vector<collector::Rejection> rows;
    auto store = collector::makeReportStore(database);
    std::string error;
    if (store->open(error))
        store->forEachRejection([&](const collector::Rejection& row) { rows.push_back(row); },
                                error);
    return rows;
}

} // namespace kavo::test

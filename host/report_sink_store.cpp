/*
 * Turns one batch from the collector into ReceivedReport entries and passes them to the sink in a
 * single call, reports first and refused requests after them.
 */
#include "host/report_sink_store.h"

#include "host/report_sink.h"

namespace kavo::host {

namespace {

std::string resentText(const std::optional<std::string>& resentSince) {
    if (!resentSince)
        return {};
    // A header that is present but empty becomes ?, because an empty string marks a report
    // delivered at once.
    return resentSince->empty() ? "?" : *resentSince;
}

} // namespace

bool ReportSinkStore::commit(std::span<const collector::Arrival> arrivals,
                             std::span<const collector::Rejection> rejections,
                             std::vector<collector::Stored>& outcomes, std::string&) {
    std::deque<ReceivedReport> received;
    for (const collector::Arrival& arrival : arrivals) {
        received.push_back({arrival.path, arrival.rawQuery, resentText(arrival.resentSince), {}});
        // One outcome for each arrival, in the same order; rejections get none.
        outcomes.push_back(collector::Stored::Added);
    }
    for (const collector::Rejection& rejection : rejections)
        received.push_back({rejection.path, rejection.rawQuery, resentText(rejection.resentSince),
                            rejection.reason});
    m_sink.arrived(std::move(received));
    return true;
}

} // namespace kavo::host

/*
 * Walks the arrivals once, gathering pointers to new reports in pending and flushing them through
 * insert before each resend lookup and at the end.
 */
#include "collector/arrival_runs.h"

namespace kavo::collector {

bool storeInOrder(std::span<const Arrival> arrivals, std::vector<Stored>& outcomes,
                  const InsertReports& insert, const RecordResend& recordResend,
                  std::string& error) {
    std::vector<const Arrival*> pending;
    for (const Arrival& arrival : arrivals) {
        if (arrival.resentSince) {
            // The run may be empty here, for instance when a resend comes first, so insert must
            // accept an empty span.
            if (!insert(pending, error))
                return false;
            pending.clear();
            bool found = false;
            if (!recordResend(arrival, found, error))
                return false;
            if (found) {
                outcomes.push_back(Stored::ResendRecorded);
                continue;
            }
        }
        pending.push_back(&arrival);
        outcomes.push_back(Stored::Added);
    }
    return insert(pending, error);
}

} // namespace kavo::collector

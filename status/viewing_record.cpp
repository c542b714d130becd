/*
 * Marks tenth slots closed or open as playback moves: record() closes a slot and stamps its
 * second, while seek() and reopenAll() change only the flags, so times last until reset() or a new
 * stamp.
 */
#include "status/viewing_record.h"

#include <algorithm>

namespace kavo::status {

void ViewingRecord::reset() {
    *this = ViewingRecord();
}

void ViewingRecord::reopenAll() {
    std::fill(std::begin(m_bSegDone), std::end(m_bSegDone), FALSE);
}

void ViewingRecord::seek(std::int64_t position, std::int64_t duration) {
    const std::optional<std::int64_t> before = tenth_rule::tenthsBefore(position, duration);
    if (!before)
        return;
    // A result of 3 closes slots 0 to 2 and opens slot 3 onward.
    for (int i = 0; i < kTenths; ++i)
        m_bSegDone[i] = i < *before ? TRUE : FALSE;
}

void ViewingRecord::tick() {
    ++m_nElapsedSec;
    m_bReportDue = true;
}

std::optional<int> ViewingRecord::record(std::int64_t position, std::int64_t duration) {
    const std::optional<int> slot = tenth_rule::slotAt(position, duration, m_bSegDone);
    if (slot) {
        m_nSegTime[*slot] = m_nElapsedSec;
        m_bSegDone[*slot] = TRUE;
    }
    return slot;
}

} // namespace kavo::status

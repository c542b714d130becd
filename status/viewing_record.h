#pragma once
// The viewing record of the unit last opened: the seconds counted since it was opened, for
// each tenth slot the second at which it was last recorded (0 = never) and whether it is
// closed, and whether a report of it is due. The slots follow the tenth rule (tenth_rule.h).
// Used on the user-interface thread only.

#include "status/tenth_rule.h"

#include <cstdint>
#include <optional>
#include <span>

namespace kavo::status {

class ViewingRecord {
public:
    // A unit was opened: no second counted, no slot recorded, every slot open, nothing due.
    void reset();
    // Playback stopped: every slot is open again; the recorded seconds stay.
    void reopenAll();
    // A seek to `position` of a media of `duration` whole seconds: the slots of the tenths
    // before the position close without a time, every later one opens again. Media shorter
    // than ten seconds (or of no duration) leave the slots as they are.
    void seek(std::int64_t position, std::int64_t duration);
    // One status tick: one more second counted, and a report is due.
    void tick();
    // Records the slot that `position` reached, if it is open, with the seconds counted so
    // far, and closes it. Returns the slot recorded.
    std::optional<int> record(std::int64_t position, std::int64_t duration);
    // The report was taken: nothing is due until the next tick.
    void reportTaken() { m_bReportDue = false; }

    std::int32_t elapsedSeconds() const { return m_nElapsedSec; }
    std::span<const std::int32_t, kTenths> times() const { return m_nSegTime; }
    std::span<const BOOL, kTenths> done() const { return m_bSegDone; }
    bool reportDue() const { return m_bReportDue; }

private:
    std::int32_t m_nElapsedSec = 0;
    std::int32_t m_nSegTime[kTenths] = {};
    BOOL m_bSegDone[kTenths] = {};
    bool m_bReportDue = false;
};

} // namespace kavo::status

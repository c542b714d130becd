#pragma once
// The one clock that all time of the platform comes from: timers, GetTickCount, double-click
// detection and simulated media read it. The container installs the real (steady) clock;
// tests install a virtual one that moves only when told to.
//
// Threading: now() may be called from any thread; installClock() and VirtualClock::set()
// belong to the user-interface thread.

#include <atomic>
#include <cstdint>
#include <memory>

namespace kavo {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the clock was created.
    virtual std::int64_t now() const = 0;
    virtual bool isVirtual() const { return false; }
};

class SteadyClock final : public Clock {
public:
    SteadyClock();
    std::int64_t now() const override;

private:
    std::int64_t m_start;
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::int64_t start = 0) : m_now(start) {}
    std::int64_t now() const override { return m_now.load(std::memory_order_acquire); }
    bool isVirtual() const override { return true; }
    // Moves the clock to `ms`; time never runs backwards, so an earlier value is ignored.
    void set(std::int64_t ms);

private:
    std::atomic<std::int64_t> m_now;
};

// Real media that is opening or playing holds real time: whoever moves a virtual clock moves
// it at the real rate while any hold is set, and jumps ahead only when none is. The holder
// sets and clears its hold as its media starts and stops moving; a hold goes with its holder.
// User-interface thread.
class RealTimeHold {
public:
    RealTimeHold() = default;
    ~RealTimeHold() { set(false); }
    RealTimeHold(const RealTimeHold&) = delete;
    RealTimeHold& operator=(const RealTimeHold&) = delete;
    void set(bool held);

private:
    bool m_held = false;
};
// Whether some real media holds real time now.
bool realTimeHeld();

// The clock in force. A SteadyClock is installed on first use when none was.
Clock& currentClock();
// Replaces the clock in force and returns the previous one.
std::shared_ptr<Clock> installClock(std::shared_ptr<Clock> clock);

} // namespace kavo

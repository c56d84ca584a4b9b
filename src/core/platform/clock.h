// The time sources the program reads: a wrapping millisecond tick, a high-resolution
// counter, a millisecond clock, the local calendar time and a sleep. Tests inject their own.
#pragma once

#include <cstdint>
#include <ctime>

namespace talmo::platform {

class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds from an arbitrary fixed point, wrapping like an unsigned 32-bit value.
    virtual std::uint32_t tickCount() const = 0;
    // Counts per second of the high-resolution counter; false when there is none.
    virtual bool counterFrequency(std::int64_t& countsPerSecond) const = 0;
    virtual std::int64_t counter() const = 0;
    // The fallback clock in whole milliseconds.
    virtual std::int64_t milliseconds() const = 0;
    virtual std::tm localTime() const = 0;
    virtual void sleepMilliseconds(int ms) const = 0;
};

// The steady clock of the system (nanosecond counter) and the local time zone.
class SystemClock final : public Clock {
public:
    std::uint32_t tickCount() const override;
    bool counterFrequency(std::int64_t& countsPerSecond) const override;
    std::int64_t counter() const override;
    std::int64_t milliseconds() const override;
    std::tm localTime() const override;
    void sleepMilliseconds(int ms) const override;
};

const Clock& systemClock();

} // namespace talmo::platform

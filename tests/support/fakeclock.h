// A scripted clock for tests: counter and millisecond reads come from queues (the last value
// repeats once a queue runs down), the tick and the local time are set by the test.
#pragma once

#include <deque>

#include "platform/clock.h"

namespace talmo::test {

class FakeClock final : public platform::Clock {
public:
    mutable std::deque<std::int64_t> counterReads{0};
    mutable std::deque<std::int64_t> millisecondReads{0};
    std::int64_t frequency = 1'000'000'000;
    bool hasCounter = true;
    std::uint32_t tick = 0;
    std::tm now{};
    mutable int sleptMilliseconds = 0;

    std::uint32_t tickCount() const override { return tick; }
    bool counterFrequency(std::int64_t& countsPerSecond) const override
    {
        countsPerSecond = frequency;
        return hasCounter;
    }
    std::int64_t counter() const override { return next(counterReads); }
    std::int64_t milliseconds() const override { return next(millisecondReads); }
    std::tm localTime() const override { return now; }
    void sleepMilliseconds(int ms) const override { sleptMilliseconds += ms; }

    // A local time from its calendar parts (month 1..12).
    static std::tm calendar(int year, int month, int day, int hour = 0, int minute = 0)
    {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        return t;
    }

private:
    static std::int64_t next(std::deque<std::int64_t>& reads)
    {
        const std::int64_t value = reads.front();
        if (reads.size() > 1)
            reads.pop_front();
        return value;
    }
};

} // namespace talmo::test

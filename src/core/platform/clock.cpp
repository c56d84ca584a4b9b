/*
 * Implements the clock interface on the standard steady clock, with calendar time taken separately
 * from the system's time of day. The tick, the counter and the milliseconds all read the same
 * steady source.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace talmo::platform {

namespace {
using SteadyClock = std::chrono::steady_clock;
static_assert(SteadyClock::is_steady);
}

std::uint32_t SystemClock::tickCount() const
{
    // Keeps the low 32 bits, so the tick wraps after 4,294,967,296 ms, about 49.7 days.
    return static_cast<std::uint32_t>(milliseconds());
}

bool SystemClock::counterFrequency(std::int64_t& countsPerSecond) const
{
    using Period = SteadyClock::period;
    // Only a period of 1/den seconds has a whole number of counts per second; nanoseconds give
    // 1,000,000,000.
    if (Period::num != 1)
        return false;
    countsPerSecond = static_cast<std::int64_t>(Period::den);
    return true;
}

std::int64_t SystemClock::counter() const
{
    return SteadyClock::now().time_since_epoch().count();
}

std::int64_t SystemClock::milliseconds() const
{
    using namespace std::chrono;
    return duration_cast<std::chrono::milliseconds>(SteadyClock::now().time_since_epoch()).count();
}

std::tm SystemClock::localTime() const
{
    std::time_t now = std::time(nullptr);
    std::tm result{};
    localtime_r(&now, &result);
    return result;
}

void SystemClock::sleepMilliseconds(int ms) const
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

const Clock& systemClock()
{
    // Built on the first call and kept until exit, so callers may hold the reference.
    static const SystemClock clock;
    return clock;
}

} // namespace talmo::platform

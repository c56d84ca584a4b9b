// The frame timer: measures the wall-clock time between two moments with the
// high-resolution counter (or a millisecond clock when that is unusable) and reports it
// in seconds, milliseconds and microseconds.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace talmo {

class TETimer {
public:
    explicit TETimer(const platform::Clock& clock = platform::systemClock());

    // Chooses the clock and computes the per-tick factors. With calibrate, a 100 ms sleep
    // is measured; a counter that reads outside 75..125 ms is abandoned for the millisecond clock.
    void Init(bool calibrate);
    void Reset();
    // Measures from the last Reset to now; never reports a zero interval.
    void Update();

    float GetElapsedSeconds() const { return m_elapsedSeconds; }
    float GetElapsedMilliseconds() const { return m_elapsedMilliseconds; }
    float GetElapsedMicroseconds() const { return m_elapsedMicroseconds; }
    std::int64_t GetTimeMilliseconds() const;
    std::int64_t GetCounter() const;
    std::int64_t GetFrequency() const { return m_frequency; }
    bool usesHighResolutionCounter() const { return m_highResolution; }

private:
    const platform::Clock& m_clock;
    bool m_highResolution = true;
    float m_secondsPerTick = 0.0f;
    float m_millisecondsPerTick = 0.0f;
    float m_microsecondsPerTick = 0.0f;
    float m_elapsedSeconds = 0.0f;
    float m_elapsedMilliseconds = 0.0f;
    float m_elapsedMicroseconds = 0.0f;
    std::int64_t m_startMark = 0;
    std::int64_t m_frequency = 0;
};

} // namespace talmo

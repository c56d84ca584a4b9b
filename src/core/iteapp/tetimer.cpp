/*
 * Turns differences between raw clock counts into float seconds, milliseconds and microseconds.
 * Init picks the high-resolution counter or the millisecond clock and sets the matching factors,
 * and GetCounter follows that choice for every later reading. Init must therefore run before Reset
 * and Update: the factors start at zero, and a mark taken on one clock means nothing on the other.
 */
#include "iteapp/tetimer.h"

namespace talmo {

TETimer::TETimer(const platform::Clock& clock) : m_clock(clock) {}

void TETimer::Init(bool calibrate)
{
    std::int64_t frequency = 0;
    m_highResolution = m_clock.counterFrequency(frequency) && frequency > 0;
    if (m_highResolution) {
        const double f = static_cast<double>(frequency);
        m_secondsPerTick = static_cast<float>(1.0 / f);
        m_millisecondsPerTick = static_cast<float>(1.0 / (f / 1000.0));
        m_microsecondsPerTick = static_cast<float>(1.0 / (f / 1000000.0));
        m_frequency = frequency;

        if (calibrate) {
            const std::int64_t c0 = m_clock.counter();
            m_clock.sleepMilliseconds(100);
            const std::int64_t c1 = m_clock.counter();
            // Integer division truncates: 100,200,000 counts at 1,000,000,000 per second give 100.
            const std::int64_t sleptMs = (c1 - c0) * 1000 / frequency;
            if (sleptMs < 75 || sleptMs > 125)
                m_highResolution = false;
        }
    }
    // Not an else: it also catches a counter that calibration has just rejected, and replaces the
    // factors set above.
    if (!m_highResolution) {
        m_secondsPerTick = 0.001f;
        m_millisecondsPerTick = 1.0f;
        m_microsecondsPerTick = 1000.0f;
        m_frequency = 1000;
    }
}

void TETimer::Reset()
{
    m_startMark = GetCounter();
}

void TETimer::Update()
{
    std::int64_t delta = 0;
    // Spins until the count changes, which can take about a millisecond on the fallback clock.
    do {
        delta = GetCounter() - m_startMark;
    } while (delta == 0);

    const float d = static_cast<float>(delta);
    m_elapsedSeconds = d * m_secondsPerTick;
    m_elapsedMilliseconds = d * m_millisecondsPerTick;
    m_elapsedMicroseconds = d * m_microsecondsPerTick;
}

std::int64_t TETimer::GetTimeMilliseconds() const
{
    // In double: a float product would lose whole milliseconds on a nanosecond count.
    return static_cast<std::int64_t>(static_cast<double>(GetCounter()) * m_millisecondsPerTick);
}

std::int64_t TETimer::GetCounter() const
{
    return m_highResolution ? m_clock.counter() : m_clock.milliseconds();
}

} // namespace talmo

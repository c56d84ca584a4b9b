// A timed animation of one instance: evenly spaced key values over a duration, stepped
// every frame. Kinds: move (MFMove), colour (MFColor) and size (MFSize).
#pragma once

#include <algorithm>
#include <vector>

#include "graphics/vector3.h"

namespace talmo {

struct ObjectInstance;

class IMFunction {
public:
    enum Kind { Move = 0, Colour = 1, Size = 2, None = 3 };

    IMFunction(Kind kind, float duration, bool hideWhenDone)
        : kind(kind), duration(duration), hideWhenDone(hideWhenDone) {}
    virtual ~IMFunction() = default;

    // Advances the time and computes the current value.
    void step(float dt)
    {
        elapsed += dt;
        evaluate();
    }
    bool running() const { return elapsed < duration; }
    // Puts the current value on an instance.
    virtual void apply(ObjectInstance* instance) const = 0;

    const Kind kind;
    float elapsed = 0.0f;
    const float duration;
    const bool hideWhenDone;

protected:
    virtual void evaluate() = 0;

    // The value between the two keys around the elapsed time (the last key once it is over);
    // key k is reached at duration * k / (n - 1).
    template <typename Value>
    Value interpolate(const std::vector<Value>& keys) const
    {
        const std::size_t n = keys.size();
        const float t = elapsed / duration;
        const float v = static_cast<float>(n - 1) * t;
        if (!(t < 1.0f) || n < 2)
            return keys.back();
        const auto i = static_cast<std::size_t>(v);
        if (i >= n - 1)
            return keys.back();
        const float f = std::clamp(v - static_cast<float>(i), 0.0f, 1.0f);
        return mix(keys[i], keys[i + 1], f);
    }

private:
    static Vector3 mix(const Vector3& a, const Vector3& b, float f) { return a + (b - a) * f; }
    static Color mix(const Color& a, const Color& b, float f)
    {
        return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
    }
    static float mix(float a, float b, float f) { return a + (b - a) * f; }
};

} // namespace talmo

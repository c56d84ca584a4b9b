/*
 * Reads a diagram element's geometry text into floats. An "=" anywhere in the text selects the
 * named-sides notation, otherwise it is a comma list. Both pass their values through number and
 * are reduced to a centre and a size, so the corner is worked out in one place.
 */
#include "reader/xmi/xmigeometry.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/asciitext.h"

namespace talmo::xmigeometry {

namespace {

// A whole piece of text read as a finite number.
bool is(std::string_view name, std::string_view expected)
{
    return platform::equalsIgnoringCase(name, expected);
}

} // namespace

std::optional<float> number(std::string_view text)
{
    text = platform::trimmedBlanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    float value = 0.0f;
    // from_chars takes a minus sign but no leading plus or blanks, hence the stripping above.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must consume the whole piece, so "12px" is refused; from_chars also accepts "inf"
    // and "nan", which isfinite turns away.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool corner(std::string_view geometry, float& x, float& y, float& width, float& height)
{
    float centreX = 0.0f, centreY = 0.0f;
    if (geometry.find('=') != std::string_view::npos) {
        // Left=..;Top=..;Right=..;Bottom=..; with the first of each side counting.
        std::optional<float> left, top, right, bottom;
        std::size_t i = 0;
        // With <=, a trailing ";" gives one last empty piece, which has no "=" and is skipped.
        while (i <= geometry.size()) {
            std::size_t end = geometry.find(';', i);
            if (end == std::string_view::npos)
                end = geometry.size();
            const std::string_view piece = geometry.substr(i, end - i);
            i = end + 1;
            const std::size_t equals = piece.find('=');
            if (equals == std::string_view::npos)
                continue;
            const std::string_view key = platform::trimmedBlanks(piece.substr(0, equals));
            const std::string_view value = piece.substr(equals + 1);
            for (auto [side, name] : {std::pair{&left, "Left"}, std::pair{&top, "Top"}, std::pair{&right, "Right"},
                                      std::pair{&bottom, "Bottom"}}) {
                // A side whose value can't be read stays empty, so a later duplicate may still
                // fill it: "Left=a;Left=5" gives 5.
                if (is(key, name) && !*side)
                    *side = number(value);
            }
        }
        if (!left || !top || !right || !bottom)
            return false;
        centreX = (*left + *right) / 2.0f;
        centreY = (*top + *bottom) / 2.0f;
        width = *right - *left;
        height = *bottom - *top;
    } else {
        float values[4];
        std::size_t i = 0;
        for (float& value : values) {
            // After the last piece i is one past the size: "1,2,3" leaves i at 6 with size 5, so
            // the fourth value fails here, before substr could throw.
            if (i > geometry.size())
                return false;
            std::size_t end = geometry.find(',', i);
            if (end == std::string_view::npos)
                end = geometry.size();
            const std::optional<float> read = number(geometry.substr(i, end - i));
            if (!read)
                return false;
            value = *read;
            i = end + 1;
        }
        centreX = values[0];
        centreY = values[1];
        width = values[2];
        height = values[3];
    }
    // "100,50,40,20" gives the corner (80, 40).
    x = centreX - width * 0.5f;
    y = centreY - height * 0.5f;
    // Numbers past a float's range (or "nan") place nothing: the element takes the corner.
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height);
}

} // namespace talmo::xmigeometry

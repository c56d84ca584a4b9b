// The character classes and letter case the readers and file names go by: ASCII and control
// characters only, never the locale's.
#pragma once

#include <string>
#include <string_view>

namespace talmo::platform {

constexpr char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string asciiLowered(std::string_view text)
{
    std::string lowered(text);
    for (char& c : lowered)
        c = asciiLower(c);
    return lowered;
}

constexpr bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

// The blanks of XML and petal text: space, tab, carriage return, line feed.
constexpr bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The text without the blanks at either end.
constexpr std::string_view trimmedBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The controls that text drawing skips: C0 and DEL.
constexpr bool isC0ControlOrDelete(char32_t c)
{
    return c < 0x20 || c == 0x7F;
}

// Every control character, C1 included: none belongs in a file name.
constexpr bool isControlCharacter(char32_t c)
{
    return isC0ControlOrDelete(c) || (c >= 0x80 && c <= 0x9F);
}

} // namespace talmo::platform

/*
 * Turns diagram names into PNG file names that differ from each other even where the file system
 * ignores letter case. A name is first made into a stem that can be a file name, then compared in
 * folded form with the stems already given out, and numbered if it clashes. The object remembers
 * what it gave out, so one object must serve all pictures of a folder, and the order of the calls
 * decides who gets the plain name.
 */
#include "engine/picturenames.h"

#include <locale.h>
#include <wctype.h>

#include <array>

#include "platform/utf8.h"
#include "platform/asciitext.h"

namespace talmo {

namespace {

bool isForbidden(char32_t c)
{
    constexpr std::u32string_view forbidden = U"/\\:*?\"<>|";
    return forbidden.find(c) != std::u32string_view::npos;
}

bool isTrimmed(char c)
{
    return c == ' ' || c == '.';
}

// Windows reserves these names for devices, with any extension and in any letter case.
bool isDeviceName(std::string_view stem)
{
    // Only the part before the first dot counts, less its trailing blanks: "Con .old" is judged as
    // "con". Without a dot the whole stem is taken.
    const std::size_t dot = stem.find('.');
    std::string base(stem.substr(0, dot));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char& c : base)
        c = platform::asciiLower(c);
    for (const char* device : {"con", "prn", "aux", "nul"})
        if (base == device)
            return true;
    if (base.starts_with("com") || base.starts_with("lpt")) {
        const std::string_view number = std::string_view(base).substr(3);
        // These digits take two bytes each in UTF-8, so they are compared as strings and not by
        // the one-byte test below.
        static constexpr std::array<std::string_view, 3> superscripts = {"\u00B9", "\u00B2", "\u00B3"};
        if (number.size() == 1 && number[0] >= '0' && number[0] <= '9')
            return true;
        for (std::string_view superscript : superscripts)
            if (number == superscript)
                return true;
    }
    return false;
}

// Lower case in every script, as case-insensitive file systems compare names; ASCII only
// where the C.UTF-8 locale is missing.
std::string folded(std::string_view text)
{
    // Created once and kept for the life of the program; null where the locale is missing.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = platform::nextCodePoint(text, at);
        if (c < 0x80)
            out.push_back(platform::asciiLower(static_cast<char>(c)));
        else
            platform::appendUtf8(out, utf8 ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), utf8)) : c);
    }
    return out;
}

} // namespace

// For example "A/B: x." becomes "A_B_ x".
std::string PictureNames::safeStem(std::string_view name)
{
    std::string stem;
    stem.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const char32_t c = platform::nextCodePoint(name, at);
        if (platform::isControlCharacter(c) || isForbidden(c))
            stem.push_back('_');
        else
            platform::appendUtf8(stem, c);
    }
    auto trim = [](std::string& text) {
        while (!text.empty() && isTrimmed(text.back()))
            text.pop_back();
        std::size_t first = 0;
        while (first < text.size() && isTrimmed(text[first]))
            ++first;
        text.erase(0, first);
    };
    trim(stem);
    if (stem.size() > maxStemBytes) {
        // The cut can leave a blank or a dot at the new end, hence the second trim.
        stem = std::string(platform::cutAtCharacter(stem, maxStemBytes));
        trim(stem);
    }
    if (stem.empty())
        return "diagram";
    // The underscore goes before the first dot, or at the end without one: "con.old" becomes
    // "con_.old", "aux" becomes "aux_".
    if (isDeviceName(stem))
        stem.insert(std::min(stem.find('.'), stem.size()), "_");
    return stem;
}

bool PictureNames::isFree(const std::string& stem) const
{
    return !m_taken.contains(folded(stem));
}

std::string PictureNames::take(std::string_view name)
{
    const std::string stem = safeStem(name);
    std::string chosen = stem;
    // Each stem's numbering goes on where it stopped, so that many namesakes take linear time.
    if (!isFree(chosen)) {
        // Spellings that fold alike share one counter: "Main", "main", "Main" give Main.png,
        // main-2.png, Main-3.png. The loop also passes over numbers taken by a diagram really
        // named so.
        int& next = m_nextNumber.try_emplace(folded(stem), 2).first->second;
        do
            chosen = stem + "-" + std::to_string(next++);
        while (!isFree(chosen));
    }
    m_taken.insert(folded(chosen));
    return chosen + ".png";
}

} // namespace talmo

// Texts that put shaping and bidirectional layout to the test: lone direction marks and
// overrides, a lone shadda, cut UTF-8 sequences, a NUL, a control and a private-use
// character inside Arabic, isolates, joiners.
#pragma once

#include <string>
#include <vector>

namespace talmo::test {

inline const std::vector<std::string>& oddShapedTexts()
{
    static const std::vector<std::string> texts = {
        "", "\u202E", "\u202Eabc", "\u202B(\u200F", "\u0651", "\u0651\u0651\u0651", "\xD8", "\xD8\xA8\xD8",
        std::string("\xD8\xA8\0\xD8\xB1", 5), "ب\x01ر", "ب\U0010FFFDر", "\u2067ب\u2069x", "ب\u200Dـ\u200C",
    };
    return texts;
}

} // namespace talmo::test

// The character set of a Rose file: read from the charSet of its petal header, and the
// decoding of the file to UTF-8 before it is scanned.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace talmo {

class PetalEncoding {
public:
    // The header is written first; the charSet line is never far into the file, and is
    // looked for in the first headerBytes only.
    static constexpr std::size_t headerBytes = 4096;
    // The charSet number of the petal header at the start of text; 0 when there is none.
    static int charSet(std::string_view text);
    // The iconv name of a Windows character set number; Windows-1252 for unknown numbers.
    static const char* charsetName(int charSet);
    static bool isValidUtf8(std::string_view text);
    // The text in UTF-8. A text that is valid UTF-8 already stays as it is (without a
    // byte-order mark); any other is converted from the header's character set. A line
    // that is not valid in that set is read as Windows-1252, or byte for byte as Latin-1.
    // A NUL byte reads as U+FFFD.
    static std::string toUtf8(std::string_view text);
    // The text converted from the character set charset (an iconv name) to UTF-8, as toUtf8
    // converts a text that is not valid UTF-8, but without replacing NUL bytes. Converting a
    // text piece by piece, each ending at a line end, gives the same as converting it whole.
    static std::string converted(std::string_view text, const char* charset);

private:
    static std::string decoded(std::string_view text);
};

} // namespace talmo

// The character set of a Rose file: read from the charSet of its petal header, and the
// decoding of the file to UTF-8 before it is scanned.
#pragma once

#include <string>
#include <string_view>

namespace talmo {

class PetalEncoding {
public:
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
    // As toUtf8, in place: a file that is valid UTF-8 already is not copied.
    static void decodeInPlace(std::string& text);

private:
    static std::string decoded(std::string_view text);
};

} // namespace talmo

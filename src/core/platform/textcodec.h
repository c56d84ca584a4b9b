// Conversion of texts in other character sets to UTF-8, through iconv.
#pragma once

#include <string>
#include <string_view>

namespace talmo::platform {

// A conversion from one character set to UTF-8, opened once and used for many texts (a
// file converted line by line would otherwise open iconv for every line).
class TextConverter {
public:
    // fromCharset is an iconv name such as "CP1252".
    explicit TextConverter(const char* fromCharset);
    ~TextConverter();
    TextConverter(const TextConverter&) = delete;
    TextConverter& operator=(const TextConverter&) = delete;

    // Converts input, each time from the initial shift state. Returns false, with out
    // holding what was converted before, when the character set is unknown or the input
    // holds a sequence that is not valid in it.
    bool convert(std::string_view input, std::string& out);

private:
    void* m_converter = nullptr;
};

// Converts input from the named character set to UTF-8, as TextConverter::convert does.
bool convertToUtf8(std::string_view input, const char* fromCharset, std::string& out);

} // namespace talmo::platform

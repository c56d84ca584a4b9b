// Conversion of texts in other character sets to UTF-8, through iconv.
#pragma once

#include <string>
#include <string_view>

namespace talmo::platform {

// Converts input from the named character set (an iconv name such as "CP1252") to UTF-8.
// Returns false, with out holding what was converted before, when the character set is
// unknown or the input holds a sequence that is not valid in it.
bool convertToUtf8(std::string_view input, const char* fromCharset, std::string& out);

} // namespace talmo::platform

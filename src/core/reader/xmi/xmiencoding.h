// The character encoding of an XMI file: found from its byte-order mark or its XML
// declaration, and the decoding of the whole file to UTF-8 before its tags are read.
#pragma once

#include <string>
#include <string_view>

namespace talmo {

class XmiEncoding {
public:
    // The encoding named by the XML declaration at the start of text (after a UTF-8
    // byte-order mark and blanks); empty when there is no declaration or it names none.
    static std::string declared(std::string_view text);
    // The file's text in UTF-8, without a byte-order mark. A UTF-16 file (with its mark) is
    // converted, a broken unit read as U+FFFD; otherwise the declared encoding is used (UTF-8
    // when none is declared). Text that is not valid in that encoding is read as
    // Windows-1252, or byte for byte as ISO-8859-1 when even that fails, so that a file
    // always gives some text. A NUL byte reads as U+FFFD.
    static std::string toUtf8(std::string_view bytes);
    // As toUtf8, in place: a file whose bytes are its UTF-8 text already is not copied.
    static void decodeInPlace(std::string& bytes);
    static bool isValidUtf8(std::string_view text);
};

} // namespace talmo

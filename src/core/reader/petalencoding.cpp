/*
 * Turns the bytes of a model file into UTF-8 without NUL bytes. Text that is already valid UTF-8
 * is kept, whatever character set its header declares; otherwise the declared set is used for the
 * whole text at once. If that fails, each line is converted by itself with fallbacks, so the
 * result may mix character sets between lines.
 */
#include "reader/petalencoding.h"

#include <cstdlib>

#include "platform/textcodec.h"
#include "platform/utf8.h"

namespace talmo {

namespace {

bool convert(std::string_view text, const char* charset, std::string& out)
{
    return platform::convertToUtf8(text, charset, out);
}

// The declared character set, then Windows-1252, then Latin-1 (which takes every byte).
struct LineFallback {
    explicit LineFallback(const char* charset) : declared(charset) {}
    void append(std::string_view line, std::string& out)
    {
        // The converters are tried in order and the first success ends the chain. Their shared
        // buffer is appended only after a success, so output of a failed attempt never reaches the
        // result.
        if (declared.convert(line, converted) || windows1252.convert(line, converted) ||
            latin1.convert(line, converted))
            out += converted;
    }
    platform::TextConverter declared;
    platform::TextConverter windows1252{"CP1252"};
    platform::TextConverter latin1{"ISO-8859-1"};
    std::string converted;
};

} // namespace

// No header, no key or no digits after it all give 0, which charsetName maps to CP1252.
int PetalEncoding::charSet(std::string_view text)
{
    const std::string_view head = text.substr(0, headerBytes);
    const std::size_t petal = head.find("(object Petal");
    if (petal == std::string_view::npos)
        return 0;
    const std::size_t headerEnd = head.find(')', petal);
    // When no closing parenthesis falls within the bytes examined, the header is taken to run to
    // their end.
    const std::string_view header = head.substr(petal, headerEnd == std::string_view::npos ? head.npos : headerEnd - petal);
    const std::size_t key = header.find("charSet");
    if (key == std::string_view::npos)
        return 0;
    // The header is plain ASCII and ends at a parenthesis, so the number stands alone.
    const std::string number(header.substr(key + 7));
    return static_cast<int>(std::strtol(number.c_str(), nullptr, 10));
}

const char* PetalEncoding::charsetName(int charSet)
{
    switch (charSet) {
    case 0:
    case 1: return "CP1252";
    case 128: return "CP932";
    case 129:
    case 130: return "CP949";
    case 134: return "GB18030";
    case 136: return "BIG5";
    case 161: return "CP1253";
    case 162: return "CP1254";
    case 163: return "CP1258";
    case 177: return "CP1255";
    case 178: return "CP1256";
    case 186: return "CP1257";
    case 204: return "CP1251";
    case 222: return "CP874";
    case 238: return "CP1250";
    default: return "CP1252";
    }
}

bool PetalEncoding::isValidUtf8(std::string_view text)
{
    std::size_t pos = platform::asciiPrefixLength(text);
    while (pos < text.size()) {
        const unsigned char byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        // A bad sequence decodes to the replacement character, but the text may also contain that
        // character properly encoded as EF BF BD. Only the former makes the text invalid.
        if (platform::nextCodePoint(text, pos) == platform::replacementCharacter &&
            text.substr(start, 3) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

std::string PetalEncoding::toUtf8(std::string_view text)
{
    std::string out = decoded(text);
    platform::replaceNulBytes(out);
    return out;
}

std::string PetalEncoding::decoded(std::string_view text)
{
    // Plain ASCII passes this test too and is copied unchanged. A leading byte order mark is
    // dropped so that the parser's text starts with its first real character.
    if (isValidUtf8(text)) {
        if (text.starts_with("\xEF\xBB\xBF"))
            text.remove_prefix(3);
        return std::string(text);
    }
    return converted(text, charsetName(charSet(text)));
}

std::string PetalEncoding::converted(std::string_view text, const char* charset)
{
    std::string out;
    if (convert(text, charset, out))
        return out;
    // Some line holds bytes the character set does not know: convert line by line so
    // that one bad byte costs only its own line.
    out.clear();
    // Characters beyond ASCII can take more bytes in UTF-8, so half as much again is set aside to
    // limit regrowth.
    out.reserve(text.size() + text.size() / 2);
    LineFallback fallback(charset);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The newline stays with its line, so the line ends survive the conversion; a last line
        // without one runs to the end of the text.
        end = end == std::string_view::npos ? text.size() : end + 1;
        fallback.append(text.substr(start, end - start), out);
        start = end;
    }
    return out;
}

} // namespace talmo

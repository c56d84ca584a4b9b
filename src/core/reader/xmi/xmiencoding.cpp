#include "reader/xmi/xmiencoding.h"

#include "platform/textcodec.h"
#include "platform/utf8.h"
#include "reader/xmi/xmitagreader.h"
#include "platform/asciitext.h"

namespace talmo {

namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && platform::equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool isUtf8Name(std::string_view name)
{
    return name.empty() || platform::equalsIgnoringCase(name, "UTF-8") || platform::equalsIgnoringCase(name, "UTF8");
}

// A declaration that names a 16- or 32-bit encoding in a file whose bytes could be read
// as ASCII is wrong about it: the text is read as UTF-8.
bool isWideName(std::string_view name)
{
    return startsWithIgnoringCase(name, "UTF-16") || startsWithIgnoringCase(name, "UTF16") ||
           startsWithIgnoringCase(name, "UTF-32") || startsWithIgnoringCase(name, "UTF32") ||
           startsWithIgnoringCase(name, "UCS");
}

// Encodings in which every ASCII byte stands for itself: a text of ASCII bytes only reads
// the same in them as in UTF-8, with no conversion.
bool isAsciiSuperset(std::string_view name)
{
    for (const std::string_view prefix : {"ISO-8859-", "ISO8859-", "ISO_8859-", "WINDOWS-125", "CP125", "LATIN",
                                          "US-ASCII", "ASCII"})
        if (startsWithIgnoringCase(name, prefix))
            return true;
    return false;
}

std::string fromSingleByte(std::string_view bytes)
{
    std::string out;
    if (platform::convertToUtf8(bytes, "CP1252", out))
        return out;
    platform::convertToUtf8(bytes, "ISO-8859-1", out); // every byte is a character there
    return out;
}

// UTF-16 after its byte-order mark, read unit by unit: a lone surrogate, and an odd byte at
// the end, read as U+FFFD, where iconv gives up on the whole text.
std::string fromUtf16(std::string_view bytes)
{
    const bool little = bytes.starts_with("\xFF\xFE");
    std::string out;
    out.reserve(bytes.size());
    auto unitAt = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]), second = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(little ? first | second << 8 : first << 8 | second);
    };
    std::size_t i = 2;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = unitAt(i);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                platform::appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        platform::appendUtf8(out, unit); // a lone surrogate gives U+FFFD
    }
    if (i < bytes.size())
        platform::appendUtf8(out, platform::replacementCharacter);
    return out;
}

// A text that needs no conversion: its bytes are its UTF-8 text (after a UTF-8 byte-order
// mark, which the caller drops).
bool readsAsItself(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return false;
    if (bytes.starts_with(utf8Mark))
        bytes.remove_prefix(utf8Mark.size());
    const std::string name = XmiEncoding::declared(bytes);
    const bool ascii = platform::asciiPrefixLength(bytes) == bytes.size();
    if (ascii && (isUtf8Name(name) || isWideName(name) || isAsciiSuperset(name)))
        return true;
    return (isUtf8Name(name) || isWideName(name)) && XmiEncoding::isValidUtf8(bytes);
}

std::string decoded(std::string_view bytes)
{
    std::string out;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        // iconv reads the mark and drops it.
        if (platform::convertToUtf8(bytes, "UTF-16", out))
            return out;
        return fromUtf16(bytes);
    }
    if (bytes.starts_with(utf8Mark))
        bytes.remove_prefix(utf8Mark.size());

    const std::string name = XmiEncoding::declared(bytes);
    if (!isUtf8Name(name) && !isWideName(name) && platform::convertToUtf8(bytes, name.c_str(), out))
        return out;
    if (XmiEncoding::isValidUtf8(bytes))
        return std::string(bytes);
    return fromSingleByte(bytes);
}

} // namespace

bool XmiEncoding::isValidUtf8(std::string_view text)
{
    if (platform::asciiPrefixLength(text) == text.size())
        return true;
    // iconv checks the sequences (overlong forms, surrogates, truncation) for us.
    std::string ignored;
    return platform::convertToUtf8(text, "UTF-8", ignored);
}

std::string XmiEncoding::declared(std::string_view text)
{
    if (text.starts_with(utf8Mark))
        text.remove_prefix(utf8Mark.size());
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || !startsWithIgnoringCase(text.substr(start), "<?xml"))
        return {};
    const std::size_t end = text.find('>', start);
    if (end == std::string_view::npos)
        return {};
    // The declaration reads like a tag: <?xml version="1.0" encoding="..." ?>
    std::string tagText(text.substr(start, end - start + 1));
    tagText[1] = ' ';
    XmiTagReader reader(tagText);
    XmiTag tag;
    if (reader.next(tag) != XmiTagReader::TagRead)
        return {};
    return std::string(tag.attribute("encoding"));
}

std::string XmiEncoding::toUtf8(std::string_view bytes)
{
    std::string out = decoded(bytes);
    platform::replaceNulBytes(out);
    return out;
}

void XmiEncoding::decodeInPlace(std::string& bytes)
{
    if (readsAsItself(bytes)) {
        if (bytes.starts_with(utf8Mark))
            bytes.erase(0, utf8Mark.size());
    } else {
        bytes = decoded(bytes);
    }
    platform::replaceNulBytes(bytes);
}

} // namespace talmo

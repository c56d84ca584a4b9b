#include "reader/xmi/xmiencoding.h"

#include "platform/textcodec.h"
#include "reader/xmi/xmitagreader.h"

namespace talmo {

namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool isUtf8Name(std::string_view name)
{
    return name.empty() || equalsIgnoringCase(name, "UTF-8") || equalsIgnoringCase(name, "UTF8");
}

// A declaration that names a 16- or 32-bit encoding in a file whose bytes could be read
// as ASCII is wrong about it: the text is read as UTF-8.
bool isWideName(std::string_view name)
{
    return startsWithIgnoringCase(name, "UTF-16") || startsWithIgnoringCase(name, "UTF16") ||
           startsWithIgnoringCase(name, "UTF-32") || startsWithIgnoringCase(name, "UTF32") ||
           startsWithIgnoringCase(name, "UCS");
}

std::string fromSingleByte(std::string_view bytes)
{
    std::string out;
    if (platform::convertToUtf8(bytes, "CP1252", out))
        return out;
    platform::convertToUtf8(bytes, "ISO-8859-1", out); // every byte is a character there
    return out;
}

} // namespace

bool XmiEncoding::isValidUtf8(std::string_view text)
{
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
    std::string out;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        // iconv reads the mark and drops it.
        if (platform::convertToUtf8(bytes, "UTF-16", out))
            return out;
        return fromSingleByte(bytes);
    }
    if (bytes.starts_with(utf8Mark))
        bytes.remove_prefix(utf8Mark.size());

    const std::string name = declared(bytes);
    if (!isUtf8Name(name) && !isWideName(name) && platform::convertToUtf8(bytes, name.c_str(), out))
        return out;
    if (isValidUtf8(bytes))
        return std::string(bytes);
    return fromSingleByte(bytes);
}

} // namespace talmo

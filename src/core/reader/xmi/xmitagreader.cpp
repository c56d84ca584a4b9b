#include "reader/xmi/xmitagreader.h"

#include "platform/utf8.h"
#include "platform/asciitext.h"

namespace talmo {

namespace {

// An unquoted token ends at a blank, '/', '=' or the end of the tag.
bool endsToken(char c)
{
    return platform::isBlank(c) || c == '/' || c == '=' || c == '>';
}

// The characters XML allows in a document.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

int digitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

// The character a reference body (the text between '&' and ';') stands for; 0 when it
// stands for none.
char32_t referencedCharacter(std::string_view body)
{
    if (body == "lt")
        return '<';
    if (body == "gt")
        return '>';
    if (body == "amp")
        return '&';
    if (body == "quot")
        return '"';
    if (body == "apos")
        return '\'';
    if (body.size() < 2 || body[0] != '#')
        return 0;
    int base = 10;
    std::string_view digits = body.substr(1);
    if (digits[0] == 'x') {
        base = 16;
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return 0;
    char32_t code = 0;
    for (char c : digits) {
        const int digit = digitValue(c, base);
        if (digit < 0)
            return 0;
        code = code * base + static_cast<char32_t>(digit);
        if (code > 0x10FFFF)
            return 0;
    }
    return isXmlChar(code) ? code : 0;
}

} // namespace

void XmiTagReader::appendDecoded(std::string_view value, std::string& out)
{
    // A reference is short; looking for its ';' only this far keeps a value full of stray
    // ampersands linear.
    constexpr std::size_t longestReference = 32;
    std::size_t i = 0;
    while (i < value.size()) {
        const std::size_t amp = value.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(value.substr(i));
            return;
        }
        out.append(value.substr(i, amp - i));
        const std::string_view window = value.substr(amp + 1, longestReference);
        const std::size_t semicolon = window.find(';');
        const char32_t character =
            semicolon == std::string_view::npos ? 0 : referencedCharacter(window.substr(0, semicolon));
        if (character == 0) {
            out.push_back('&');
            i = amp + 1;
            continue;
        }
        platform::appendUtf8(out, character);
        i = amp + 1 + semicolon + 1;
    }
}

XmiTagReader::Status XmiTagReader::next(XmiTag& tag)
{
    for (;;) {
        const std::size_t open = m_text.find('<', m_position);
        if (open == std::string_view::npos) {
            m_position = m_text.size();
            return EndOfInput;
        }
        m_position = open;
        const bool markup = open + 1 < m_text.size() && (m_text[open + 1] == '!' || m_text[open + 1] == '?');
        if (markup ? !skipMarkup() : !readTag(tag)) {
            m_unfinishedAt = open;
            m_position = m_text.size();
            return Unfinished;
        }
        if (!markup)
            return TagRead;
    }
}

bool XmiTagReader::skipMarkup()
{
    const std::string_view rest = m_text.substr(m_position);
    const auto skipPast = [this](std::string_view terminator, std::size_t from) {
        const std::size_t end = m_text.find(terminator, from);
        if (end == std::string_view::npos)
            return false;
        m_position = end + terminator.size();
        return true;
    };
    if (rest.starts_with("<!--"))
        return skipPast("-->", m_position + 4);
    if (rest.starts_with("<![CDATA["))
        return skipPast("]]>", m_position + 9);
    if (rest.starts_with("<?"))
        return skipPast("?>", m_position + 2);

    // A declaration such as <!DOCTYPE ...>: it ends at the first '>' outside its quoted
    // literals and its internal subset in brackets.
    int depth = 0;
    char quote = 0;
    for (std::size_t i = m_position + 2; i < m_text.size(); ++i) {
        const char c = m_text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']' && depth > 0) {
            --depth;
        } else if (c == '>' && depth == 0) {
            m_position = i + 1;
            return true;
        }
    }
    return false;
}

bool XmiTagReader::readTag(XmiTag& tag)
{
    const std::size_t size = m_text.size();
    std::size_t i = m_position + 1;
    tag.offset = m_position;
    tag.name = {};
    tag.attributes.clear();
    const bool endTag = i < size && m_text[i] == '/';
    bool named = false;
    bool valuePending = false; // a '=' came after the last attribute's name
    bool slashLast = false;    // the last thing before the '>' is a '/'
    std::size_t encodedBytes = 0;

    for (;;) {
        if (i >= size)
            return false;
        const char c = m_text[i];
        if (c == '>')
            break;
        if (platform::isBlank(c)) {
            ++i;
            continue;
        }
        slashLast = c == '/';
        if (c == '/' || c == '=') {
            valuePending = valuePending || c == '=';
            ++i;
            continue;
        }

        // A token: a quoted text (a '>' or blank inside belongs to it), or a run of
        // characters up to the next separator.
        std::string_view token;
        if (c == '"' || c == '\'') {
            const std::size_t close = m_text.find(c, i + 1);
            if (close == std::string_view::npos)
                return false;
            token = m_text.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            std::size_t end = i;
            while (end < size && !endsToken(m_text[end]))
                ++end;
            token = m_text.substr(i, end - i);
            i = end;
        }

        if (token.empty()) { // an empty quoted value
            valuePending = false;
        } else if (!named) {
            tag.name = token;
            named = true;
        } else if (valuePending && !tag.attributes.empty()) {
            tag.attributes.back().value = token;
            valuePending = false;
            if (token.find('&') != std::string_view::npos)
                encodedBytes += token.size();
        } else {
            tag.attributes.push_back({token, {}});
            valuePending = false;
        }
    }
    m_position = i + 1;
    tag.kind = endTag ? XmiTag::End : slashLast ? XmiTag::Empty : XmiTag::Start;

    if (encodedBytes > 0) {
        // A decoded value is never longer than its written form, so this capacity keeps the
        // views handed out below from moving.
        m_decoded.clear();
        m_decoded.reserve(encodedBytes);
        for (XmiAttribute& attribute : tag.attributes) {
            if (attribute.value.find('&') == std::string_view::npos)
                continue;
            const std::size_t from = m_decoded.size();
            appendDecoded(attribute.value, m_decoded);
            attribute.value = std::string_view(m_decoded).substr(from);
        }
    }
    return true;
}

} // namespace talmo

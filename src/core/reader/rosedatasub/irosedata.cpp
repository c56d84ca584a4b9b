/*
 * Turns the raw items of a petal node into values: quoted texts, multi-line texts, numbers after
 * an at sign, and the name, type and visibility of a member record. The text readers build on
 * quotedValue, which returns a view into the item itself unless escapes force a copy into a
 * scratch string. A result therefore lives no longer than the tree's text or the next call that
 * writes the same scratch string.
 */
#include "reader/rosedatasub/irosedata.h"

#include <cstdlib>
#include <cstring>

#include "reader/rosemdlnode.h"

namespace talmo {

namespace {

std::string_view unescape(std::string_view text, std::string& scratch)
{
    if (text.find('\\') == std::string_view::npos)
        return text;
    scratch.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The backslash goes and the character after it stays, whatever it is; a lone backslash at
        // the very end is kept.
        if (text[i] == '\\' && i + 1 < text.size())
            ++i;
        scratch += text[i];
    }
    return scratch;
}

} // namespace

IRoseData::~IRoseData() = default;

DocText IRoseData::quotedValue(const char* item)
{
    return quotedValue(item, m_scratch);
}

DocText IRoseData::quotedValue(const char* item, std::string& scratch)
{
    // One pass over the item, which ends at its NUL: to the first quote, then to the closing
    // quote that no backslash escapes.
    const char* const open = item ? std::strchr(item, '"') : nullptr;
    if (!open)
        return std::nullopt;
    const char* const start = open + 1;
    bool escaped = false;
    for (const char* at = start; *at; ++at) {
        if (*at == '\\') {
            escaped = true;
            // Steps over the escaped character, so that \" does not close the text; a NUL here
            // must end the loop before ++at runs past it.
            if (!*++at)
                break;
        } else if (*at == '"') {
            const std::string_view text(start, static_cast<std::size_t>(at - start));
            return escaped ? unescape(text, scratch) : text;
        }
    }
    return std::nullopt;
}

DocText IRoseData::attributeText(const RoseMdlNode& node, std::size_t line)
{
    if (DocText quoted = quotedValue(node.item(line)))
        return quoted;
    bool found = false;
    m_multiLine.clear();
    // The first item without a bar ends the text, so bars further down belong to another
    // attribute.
    for (std::size_t i = line + 1; i < node.itemCount() && node.items()[i][0] == '|'; ++i) {
        // Tests found, not whether the text is empty, so that an empty first line counts: "|" and
        // "|b" give "\nb".
        if (found)
            m_multiLine += '\n';
        m_multiLine += node.items()[i] + 1;
        found = true;
    }
    return found ? DocText(m_multiLine) : std::nullopt;
}

long IRoseData::atNumber(const char* item)
{
    const char* at = item ? std::strchr(item, '@') : nullptr;
    // "object Mechanism @12" gives 12; an at sign without digits gives 0, as a missing one does.
    return at ? leadingInteger(at + 1) : 0;
}

long IRoseData::leadingInteger(const char* text)
{
    return text ? std::strtol(text, nullptr, 10) : 0;
}

const RoseMdlNode* IRoseData::findChild(const RoseMdlNode& node, std::string_view prefix)
{
    for (const RoseMdlNode* child = node.firstChild(); child; child = child->next())
        if (startsWith(child->item(0), prefix))
            return child;
    return nullptr;
}

const RoseMdlNode* IRoseData::findNextSibling(const RoseMdlNode& node, std::string_view prefix)
{
    for (const RoseMdlNode* sibling = node.next(); sibling; sibling = sibling->next())
        if (startsWith(sibling->item(0), prefix))
            return sibling;
    return nullptr;
}

bool IRoseData::readMember(const RoseMdlNode& node, std::string_view typeKey, std::string_view visibilityKey,
                           Member& member)
{
    // The name runs from the header's first quote to the next one, or to the end of the
    // header when the quote is not closed.
    const std::string_view header = node.item(0) ? node.item(0) : "";
    const std::size_t open = header.find('"');
    if (open == std::string_view::npos)
        return false;
    // The texts stay in the items, or in scratch strings of their own when read with escapes.
    const DocText quoted = quotedValue(node.item(0), m_memberName);
    // An unclosed header such as: object X "run, gives the name run.
    member.name = quoted ? *quoted : header.substr(open + 1);
    member.type.reset();
    // Stays 3 unless a visibility line matches below; when several match, the last one wins.
    member.visibility = 3;

    struct Visibility {
        const char* value;
        int visibility;
    };
    // The leading blank is what remains between key and value, since the scanner folds a run of
    // blanks into one. Three letters are needed to tell Pro from Pri.
    static constexpr Visibility visibilities[] = {{" \"Pub", 1}, {" \"Pro", 2}, {" \"Pri", 3}};
    for (std::size_t i = 1; i < node.itemCount(); ++i) {
        const char* item = node.items()[i];
        if (startsWith(item, typeKey)) {
            // A type line without a quoted value leaves an earlier type in place.
            if (const DocText type = quotedValue(item, m_memberType))
                member.type = type;
        } else if (startsWith(item, visibilityKey)) {
            const std::string_view value = std::string_view(item).substr(visibilityKey.size());
            for (const Visibility& v : visibilities)
                if (value.starts_with(v.value))
                    member.visibility = v.visibility;
        }
    }
    return true;
}

} // namespace talmo

// The base of the Rose record parsers: each reads one node of the petal tree (one record)
// and adds what it finds to the document model.
#pragma once

#include <string>
#include <string_view>

#include "reader/doctext.h"

namespace talmo {

class IDocument;
struct RoseMdlNode;

class IRoseData {
public:
    // Results of parse.
    enum Result {
        Handled = 0,
        ViewWithoutLocation = 1,
        ViewWithoutLabel = 2,
        RelationEndsNotOnDiagram = 3,
        ViewClassifierMissing = 4,
    };

    IRoseData() = default;
    virtual ~IRoseData();
    IRoseData(const IRoseData&) = delete;
    IRoseData& operator=(const IRoseData&) = delete;

    // Reads node, whose item 0 begins with one of the parser's keywords, into document.
    virtual int parse(IDocument& document, const RoseMdlNode& node) = 0;

    // True when item begins with prefix, byte for byte ("quid" also matches "quidu").
    // Inline, character by character: most items differ from the prefix at once, and the
    // comparison stops at the item's end as it does at the first difference.
    static bool startsWith(const char* item, std::string_view prefix)
    {
        if (!item)
            return false;
        for (const char c : prefix)
            if (*item++ != c)
                return false;
        return true;
    }
    // The text between the first double quote of item and the next one that is not escaped
    // with a backslash, with the escapes \" and \\ undone; none when there is no such pair.
    // Valid until the next call on this parser.
    DocText quotedValue(const char* item);
    // The same with the unescaped text kept in scratch when it needs one.
    static DocText quotedValue(const char* item, std::string& scratch);
    // The value of the attribute line node.item(line): its quoted value, or, when the value
    // is a multi-line text, the vertical-bar lines after it joined with line feeds. Valid
    // until the next call on this parser.
    DocText attributeText(const RoseMdlNode& node, std::size_t line);
    // The number after the first at sign of item (read as strtol reads it); 0 without one.
    static long atNumber(const char* item);
    // The integer at the start of text, read as strtol reads it.
    static long leadingInteger(const char* text);
    // The first child of node whose item 0 begins with prefix, or null.
    static const RoseMdlNode* findChild(const RoseMdlNode& node, std::string_view prefix);
    // The next sibling after node whose item 0 begins with prefix, or null.
    static const RoseMdlNode* findNextSibling(const RoseMdlNode& node, std::string_view prefix);

protected:
    // An attribute or operation record: its name, its type and its visibility, read with the
    // attribute names that give type and visibility. False when the header has no name.
    struct Member {
        DocText name;
        DocText type;
        int visibility = 3;
    };
    bool readMember(const RoseMdlNode& node, std::string_view typeKey, std::string_view visibilityKey,
                    Member& member);

private:
    std::string m_scratch;
    std::string m_multiLine;
    std::string m_memberName;
    std::string m_memberType;
};

} // namespace talmo

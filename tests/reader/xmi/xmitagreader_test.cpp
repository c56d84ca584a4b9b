/*
 * Feeds short texts to XmiTagReader and checks the tags that next hands out one at a time, with
 * their kind, name and attributes. Character data, comments, declarations and instructions are
 * passed over without being reported. Each call fills the caller's XmiTag and returns a status: a
 * tag was read, the input ended, or a construct was left unfinished, in which case unfinishedAt
 * gives its start. The tests cover splitting, skipping, cuts at every length, decoding of
 * references and very long tags.
 */
#include "reader/xmi/xmitagreader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace talmo {
namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Copies the attributes into plain pairs in the order they were written, so that a whole list can
// be compared at once and a wrong order fails too.
Attributes attributesOf(const XmiTag& tag)
{
    Attributes out;
    for (const XmiAttribute& attribute : tag.attributes)
        out.emplace_back(attribute.name, attribute.value);
    return out;
}

struct TagCase {
    const char* text;
    XmiTag::Kind kind;
    const char* name;
    Attributes attributes;
};

TEST(XmiTagReader, SplitsTagsIntoNameAndAttributes)
{
    // A slash makes a tag Empty only outside a value: the last case ends its value with one and is
    // still a Start tag. An attribute without a value is kept, with an empty string.
    const TagCase cases[] = {
        {"<UML:Class xmi.id = 'c1' name = 'Customer' visibility = 'public'>", XmiTag::Start, "UML:Class",
         {{"xmi.id", "c1"}, {"name", "Customer"}, {"visibility", "public"}}},
        {"<UML:Class xmi.id = 'c1' name = 'Customer' visibility = 'public' />", XmiTag::Empty, "UML:Class",
         {{"xmi.id", "c1"}, {"name", "Customer"}, {"visibility", "public"}}},
        // Blanks on either side of '=', or none, and either quote mark give the same pair.
        {"<a x=\"1\" y ='2' z= \"3\" w=4>", XmiTag::Start, "a", {{"x", "1"}, {"y", "2"}, {"z", "3"}, {"w", "4"}}},
        {"<a x=''y='2'>", XmiTag::Start, "a", {{"x", ""}, {"y", "2"}}},
        {"<a x=\"1\"y=\"2\"/>", XmiTag::Empty, "a", {{"x", "1"}, {"y", "2"}}},
        {"<a flag other=\"v\">", XmiTag::Start, "a", {{"flag", ""}, {"other", "v"}}},
        // A quote mark of the other kind is an ordinary character inside a value.
        {"<a title=\"O'Brien's\" next=\"n\">", XmiTag::Start, "a", {{"title", "O'Brien's"}, {"next", "n"}}},
        {"<a say='\"hi\"' next='n'>", XmiTag::Start, "a", {{"say", "\"hi\""}, {"next", "n"}}},
        // Tabs and line ends separate like blanks; inside a value they are kept.
        {"<a\tx=\"1\"\r\n\ty=\"2\tz\">", XmiTag::Start, "a", {{"x", "1"}, {"y", "2\tz"}}},
        {"<a v=\"1 > 0\" w=\"a/b\">", XmiTag::Start, "a", {{"v", "1 > 0"}, {"w", "a/b"}}},
        {"</UML:Class>", XmiTag::End, "UML:Class", {}},
        {"</UML:Class >", XmiTag::End, "UML:Class", {}},
        {"<a/>", XmiTag::Empty, "a", {}},
        {"<a / >", XmiTag::Empty, "a", {}},
        {"<a b=\"x/\">", XmiTag::Start, "a", {{"b", "x/"}}},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.text);
        XmiTagReader reader(c.text);
        XmiTag tag;
        ASSERT_EQ(reader.next(tag), XmiTagReader::TagRead);
        EXPECT_EQ(tag.kind, c.kind);
        EXPECT_EQ(tag.name, c.name);
        EXPECT_EQ(attributesOf(tag), c.attributes);
        // An empty tag is reported once, with no End tag made up to follow it.
        EXPECT_EQ(reader.next(tag), XmiTagReader::EndOfInput);
    }
}

TEST(XmiTagReader, SkipsCharacterDataDeclarationsCommentsAndInstructions)
{
    // Each tag named no sits inside a construct that must be skipped whole. If the entity,
    // comment, CDATA section or instruction ended at the first closing bracket, the rest would be
    // read as markup and no could turn up among the names. The comment inside first has no
    // content, so its closing dashes directly follow its opening ones.
    const std::string text = "<?xml version=\"1.0\"?>\n"
                             "<!DOCTYPE XMI SYSTEM \"x.dtd\" [ <!ENTITY e \"<no/>\"> ]>\n"
                             "<!-- a > b <no/> -->text > more"
                             "<![CDATA[ <no/> ]]><?pi <no/> ?>"
                             "<first a='1'>data<!----><second/></first>trailing";
    XmiTagReader reader(text);
    XmiTag tag;
    std::vector<std::string> names;
    while (reader.next(tag) == XmiTagReader::TagRead)
        names.emplace_back(std::string(tag.kind == XmiTag::End ? "/" : "") + std::string(tag.name));
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second", "/first"}));
    // Reading on to the end of input also consumes the text after the last tag.
    EXPECT_EQ(reader.position(), text.size());
}

TEST(XmiTagReader, EveryCutOfAConstructIsUnfinishedAtItsStart)
{
    const char* constructs[] = {
        "<UML:Class xmi.id=\"c1\" name='C'>", "<a/>", "</UML:Class>", "<?xml version=\"1.0\"?>",
        "<!-- comment -->", "<!DOCTYPE XMI SYSTEM \"x.dtd\" [ <!ENTITY e 'v'> ]>", "<![CDATA[ x ]]>",
        "<?pi data?>",
    };
    const std::string before = "<r> ";
    for (const std::string construct : constructs) {
        // The cuts run from the opening bracket alone to all but the last character. Some already
        // contain a closing bracket, such as the one ending the entity inside the DOCTYPE, and
        // must still count as unfinished.
        for (std::size_t length = 1; length < construct.size(); ++length) {
            const std::string text = before + construct.substr(0, length);
            SCOPED_TRACE(text);
            XmiTagReader reader(text);
            XmiTag tag;
            ASSERT_EQ(reader.next(tag), XmiTagReader::TagRead);
            EXPECT_EQ(reader.next(tag), XmiTagReader::Unfinished);
            // The leading r tag and blank take 4 characters, so the construct starts at offset 4
            // wherever it was cut.
            EXPECT_EQ(reader.unfinishedAt(), before.size());
            // Unfinished is reported once and the input then counts as used up, so a caller's loop
            // over next comes to an end.
            EXPECT_EQ(reader.next(tag), XmiTagReader::EndOfInput);
        }
        const std::string text = before + construct;
        XmiTagReader whole(text);
        XmiTag tag;
        ASSERT_EQ(whole.next(tag), XmiTagReader::TagRead);
        const XmiTagReader::Status last = whole.next(tag);
        // Whole, the first three constructs are tags and give TagRead; the others are skipped,
        // which leads straight to the end.
        EXPECT_TRUE(last == XmiTagReader::TagRead || last == XmiTagReader::EndOfInput) << construct;
    }
}

TEST(XmiTagReader, DecodesReferencesInValuesOnly)
{
    struct Case {
        const char* written;
        const char* decoded;
    };
    // In the row of invalid numbers, D800 is a surrogate, FFFE a noncharacter, and 1114112 is
    // hexadecimal 110000, one past the last Unicode code point. In the last case the first and
    // third ampersands begin no reference and stay, while the middle one is decoded, giving three.
    const Case cases[] = {
        {"&lt;&gt;&amp;&quot;&apos;", "<>&\"'"},
        {"&#65;&#x42;&#x00063;", "ABc"},
        {"&#xE4;&#228;", "\xC3\xA4\xC3\xA4"},
        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        {"a&#xA;b", "a\nb"},
        {"&#38;lt;", "&lt;"}, // decoded once only
        // Unknown, malformed or not a character: kept as written.
        {"&nbsp;", "&nbsp;"},
        {"AT&T", "AT&T"},
        {"&amp", "&amp"},
        {"&#;&#x;&#xZ1;&#12a;", "&#;&#x;&#xZ1;&#12a;"},
        {"&#0;&#xD800;&#xFFFE;&#1114112;&#x7FFFFFFFFFFF;", "&#0;&#xD800;&#xFFFE;&#1114112;&#x7FFFFFFFFFFF;"},
        {"&#X41;", "&#X41;"},
        {"&&amp;&", "&&&"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        // The reference in the tag's name must stay as written. The attribute w comes after the
        // tested value to show that a malformed reference does not upset the reading of what
        // follows.
        const std::string text = std::string("<a&amp; v=\"") + c.written + "\" w='&lt;'>";
        XmiTagReader reader(text);
        XmiTag tag;
        ASSERT_EQ(reader.next(tag), XmiTagReader::TagRead);
        EXPECT_EQ(tag.name, "a&amp;");
        EXPECT_EQ(attributesOf(tag), (Attributes{{"v", c.decoded}, {"w", "<"}}));
    }
}

TEST(XmiTagReader, ReadsLongTagsWhole)
{
    std::string value(10 * 1024 * 1024, 'v');
    // Five characters replace five, so the written length stays at 10,485,760. Decoding turns them
    // into one, leaving the value 4 shorter, with the ampersand at index 5,242,880 between two
    // letters v.
    value.replace(value.size() / 2, 5, "&amp;");
    std::string text = "<a first=\"" + value + "\"";
    for (int i = 0; i < 2000; ++i)
        text += " n" + std::to_string(i) + "='" + std::to_string(i) + "'";
    text += "/>";

    XmiTagReader reader(text);
    XmiTag tag;
    ASSERT_EQ(reader.next(tag), XmiTagReader::TagRead);
    EXPECT_EQ(tag.kind, XmiTag::Empty);
    // The long attribute plus n0 to n1999 make 2001, which puts n1999 at index 2000.
    ASSERT_EQ(tag.attributes.size(), 2001u);
    EXPECT_EQ(tag.attributes[0].value.size(), value.size() - 4);
    EXPECT_EQ(tag.attributes[0].value.substr(value.size() / 2 - 1, 3), "v&v");
    EXPECT_EQ(tag.attributes[2000].name, "n1999");
    EXPECT_EQ(tag.attributes[2000].value, "1999");
}

} // namespace
} // namespace talmo

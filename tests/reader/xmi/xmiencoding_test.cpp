#include "reader/xmi/xmiencoding.h"

#include <gtest/gtest.h>

#include <string>

namespace talmo {
namespace {

TEST(XmiEncoding, DeclaredEncodingIsReadFromTheXmlDeclaration)
{
    struct Case {
        const char* text;
        const char* declared;
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<XMI/>", "windows-1252"},
        {"\xEF\xBB\xBF  \r\n<?xml version = '1.0' encoding = 'ISO-8859-1' standalone='no' ?><XMI/>", "ISO-8859-1"},
        {"<?xml version=\"1.0\"?><XMI/>", ""},
        {"<XMI/>", ""},
        {"<!-- <?xml version='1.0' encoding='ISO-8859-1'?> --><XMI/>", ""},
        {"<?xml version=\"1.0\" encoding=\"UTF-8", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XmiEncoding::declared(c.text), c.declared) << c.text;
}

TEST(XmiEncoding, TextIsDecodedToUtf8)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    const std::string windows = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";
    const Case cases[] = {
        {latin1 + "<a n='M\xFCller'/>", latin1 + "<a n='M\xC3\xBCller'/>"},
        {windows + "<a n='\x80 \x93x\x94'/>", windows + "<a n='\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D'/>"},
        // A byte Windows-1252 leaves undefined: the whole text is read as ISO-8859-1.
        {windows + "<a n='\x81\xE4'/>", windows + "<a n='\xC2\x81\xC3\xA4'/>"},
        // No declaration: UTF-8, with its byte-order mark dropped.
        {"\xEF\xBB\xBF<a n='\xC3\xA4'/>", "<a n='\xC3\xA4'/>"},
        // Not valid UTF-8 after all: read as Windows-1252.
        {"<a n='\xE4\x80'/>", "<a n='\xC3\xA4\xE2\x82\xAC'/>"},
        {"<?xml version='1.0' encoding='UTF-8'?><a n='\xE4'/>", "<?xml version='1.0' encoding='UTF-8'?><a n='\xC3\xA4'/>"},
        // A name iconv does not know, or a wide encoding named in 8-bit text: read as UTF-8.
        {"<?xml version='1.0' encoding='x-unknown'?><a/>", "<?xml version='1.0' encoding='x-unknown'?><a/>"},
        {"<?xml version='1.0' encoding='UTF-16'?><a/>", "<?xml version='1.0' encoding='UTF-16'?><a/>"},
        {std::string("\xFF\xFE<\0a\0 \0n\0=\0'\0\xE4\0'\0/\0>\0", 22), "<a n='\xC3\xA4'/>"},
        {std::string("\xFE\xFF\0<\0a\0/\0>", 10), "<a/>"},
        // Plain ASCII reads the same in any of these encodings; a NUL byte reads as U+FFFD.
        {windows + "<a n='plain'/>", windows + "<a n='plain'/>"},
        {latin1 + std::string("<a n='\0'/>", 10), latin1 + "<a n='\xEF\xBF\xBD'/>"},
        {std::string("\xEF\xBB\xBF<a n='x\0'/>", 14), "<a n='x\xEF\xBF\xBD'/>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XmiEncoding::toUtf8(c.bytes), c.text) << c.bytes;
        // Decoding the file's own buffer gives the same text.
        std::string inPlace = c.bytes;
        XmiEncoding::decodeInPlace(inPlace);
        EXPECT_EQ(inPlace, c.text) << c.bytes;
    }
}

} // namespace
} // namespace talmo

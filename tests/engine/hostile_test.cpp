// Hostile model files through the whole loading path: NUL bytes, broken byte sequences in
// every character set, numbers beyond int and float, NaN and infinite geometry, a single
// 100 MB line, and (with TALMO_LONG_TESTS set) a 1 GB file. Each must load to a clear result,
// leave only valid UTF-8 names and finite positions in the space, and not crash.
#include "engine/modelloader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "graphics/space.h"
#include "platform/logdirectory.h"
#include "platform/utf8.h"
#include "reader/stringlist.h"
#include "support/tempdir.h"
#include "uml/iuobject.h"
#include "uml/umlcodes.h"

namespace talmo {
namespace {

bool validUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        if (platform::nextCodePoint(text, i) == platform::replacementCharacter && text.substr(at, 3) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

bool finite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string petal(int charSet, const std::string& body)
{
    return "\n(object Petal\n    version    \t47\n    charSet    \t" + std::to_string(charSet) + ")\n\n" + body;
}

// A class diagram showing one class, with the texts and numbers given.
std::string roseModel(int charSet, const std::string& className, const std::string& view = "@1",
                      const std::string& location = "(300, 200)")
{
    return petal(charSet, "(object Class_Category \"Logical View\"\n"
                          "    logical_models \t(list unit_reference_list\n"
                          "\t(object Class \"" + className + "\"\n\t    quid       \t\"C1\"))\n"
                          "    logical_presentations \t(list unit_reference_list\n"
                          "\t(object ClassDiagram \"Main\"\n"
                          "\t    items      \t(list diagram_item_list\n"
                          "\t\t(object ClassView \"Class\" \"Logical View::" + className + "\" " + view + "\n"
                          "\t\t    location   \t" + location + "\n"
                          "\t\t    label      \t(object ItemLabel\n\t\t\tParent_View \t" + view + "\n"
                          "\t\t\tlabel      \t\"" + className + "\")\n"
                          "\t\t    quidu      \t\"C1\")))))\n");
}

std::string xmiModel(const std::string& declaration, const std::string& className,
                     const std::string& geometry = "Left=10;Top=10;Right=110;Bottom=60;")
{
    return declaration +
           "<XMI xmi.version=\"1.1\" xmlns:UML=\"omg.org/UML1.3\"><XMI.content>"
           "<UML:Model xmi.id=\"m\" name=\"Model\"><UML:Namespace.ownedElement>"
           "<UML:Class xmi.id=\"c1\" name=\"" + className + "\"/>"
           "</UML:Namespace.ownedElement></UML:Model>"
           "<UML:Diagram xmi.id=\"d1\" name=\"Main\" diagramType=\"ClassDiagram\" owner=\"m\">"
           "<UML:Diagram.element><UML:DiagramElement geometry=\"" + geometry + "\" subject=\"c1\"/>"
           "</UML:Diagram.element></UML:Diagram></XMI.content></XMI>";
}

class HostileFiles : public testing::Test {
protected:
    HostileFiles() { platform::setLogDirectory(dir.path().string()); }
    ~HostileFiles() override
    {
        space.clear();
        platform::setLogDirectory("");
    }

    LoadResult load(const std::string& name, const std::string& content)
    {
        space.clear();
        strings.clear();
        const std::string path = dir.file(name);
        std::ofstream(path, std::ios::binary) << content;
        return loadModel(path, space, strings);
    }

    // Every name valid UTF-8, every instance at a finite place.
    void expectSaneSpace()
    {
        for (const SpaceEntry& entry : space.entries()) {
            const char* name = entry.object->name();
            EXPECT_TRUE(validUtf8(name ? name : "")) << name;
            if (const IUObject* object = entry.object->asObject()) {
                for (const ObjectInstance* instance : object->instances()) {
                    EXPECT_TRUE(finite(instance->position)) << (name ? name : "");
                    EXPECT_TRUE(finite(instance->rotation)) << (name ? name : "");
                    EXPECT_TRUE(std::isfinite(instance->scale)) << (name ? name : "");
                }
            }
        }
    }

    test::TempDir dir;
    Space space;
    StringList strings;
};

TEST_F(HostileFiles, BrokenBytesInEveryRoseCharacterSet)
{
    // Bytes no character set maps as they stand: lone lead bytes, a NUL-free C0/C1 mix,
    // an overlong UTF-8 slash, a lone surrogate, a truncated sequence at the end of the name.
    const std::string broken = "A\x81\xFF\xC0\xAF\xED\xA0\x80\x80\x9F\xE3\x81";
    for (const int charSet : {0, 1, 2, 128, 129, 130, 134, 136, 161, 162, 163, 177, 178, 186, 204, 222, 238, 255, 9999}) {
        SCOPED_TRACE(charSet);
        const LoadResult result = load("broken.mdl", roseModel(charSet, broken));
        EXPECT_FALSE(result.notAModel);
        EXPECT_EQ(result.code, 0);
        EXPECT_NE(space.findObject("Main", ObjectType::ClassDiagram), nullptr);
        expectSaneSpace();
    }
}

TEST_F(HostileFiles, NulBytes)
{
    const std::string withNul = roseModel(0, std::string("Cus\0tomer", 9));
    LoadResult result = load("nul.mdl", withNul);
    EXPECT_FALSE(result.fileMissing);
    expectSaneSpace();

    // NUL in the header, between records and as the whole file.
    for (const std::string& content : {std::string("\n(object Pe\0tal)\n", 17), std::string(1000, '\0'),
                                       roseModel(0, "A") + std::string(10, '\0') + roseModel(0, "B")}) {
        load("nul.mdl", content);
        expectSaneSpace();
        load("nul.xmi", content);
        expectSaneSpace();
    }
    result = load("nul.xmi", xmiModel("", std::string("Cus\0tomer", 9)));
    expectSaneSpace();
}

TEST_F(HostileFiles, NumbersBeyondIntAndFloat)
{
    struct Case {
        const char* name;
        std::string view;
        std::string location;
    };
    const Case cases[] = {
        {"huge at-sign number", "@99999999999999999999", "(300, 200)"},
        {"negative at-sign number", "@-2147483649", "(300, 200)"},
        {"huge location", "@1", "(99999999999, -99999999999)"},
        {"location beyond float", "@1", "(1e300, -1e300)"},
        {"NaN and infinite location", "@1", "(nan, inf)"},
        {"location beyond long", "@1", "(999999999999999999999999999, 5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadResult result = load("numbers.mdl", roseModel(0, "Customer", c.view, c.location));
        EXPECT_FALSE(result.notAModel);
        EXPECT_NE(space.findObject("Customer", ObjectType::Class), nullptr);
        expectSaneSpace();
    }
}

TEST_F(HostileFiles, MessageNumbersBeyondFloat)
{
    std::ifstream in(TALMO_TEST_DATA "/sequence_two_lifelines.mdl", std::ios::binary);
    const std::string fixture{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_NE(fixture.find("\"1.5\""), std::string::npos);
    for (const char* number : {"1e300", "-1e300", "nan", "inf", "99999999999999999999999999999999999999999"}) {
        SCOPED_TRACE(number);
        std::string model = fixture;
        model.replace(model.find("\"1.5\""), 5, std::string("\"") + number + "\"");
        const LoadResult result = load("sequence.mdl", model);
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.unresolvedLifelines, 0);
        expectSaneSpace();
    }
}

TEST_F(HostileFiles, NanAndInfiniteXmiGeometry)
{
    for (const char* geometry : {"Left=nan;Top=inf;Right=-inf;Bottom=nan;", "Left=1e39;Top=-1e39;Right=3e38;Bottom=-3e38;",
                                 "Left=99999999999999999999;Top=0;Right=1;Bottom=1;", "Left=;Top=;Right=;Bottom=;",
                                 "Left=0x10;Top=1e;Right=--1;Bottom=1.5.5;"}) {
        SCOPED_TRACE(geometry);
        const LoadResult result = load("geometry.xmi", xmiModel("", "Customer", geometry));
        EXPECT_EQ(result.reader, LoadResult::Xmi);
        EXPECT_EQ(result.code, 0);
        EXPECT_NE(space.findObject("Customer", ObjectType::Class), nullptr);
        expectSaneSpace();
    }
}

TEST_F(HostileFiles, BrokenBytesInXmiEncodings)
{
    const std::string broken = "A\x81\xFF\xC0\xAF\xED\xA0\x80\x80\x9F\xE3\x81";
    for (const char* encoding : {"UTF-8", "ISO-8859-1", "windows-1252", "Shift_JIS", "GB2312", "Big5", "EUC-KR",
                                 "KOI8-R", "no-such-encoding"}) {
        SCOPED_TRACE(encoding);
        load("broken.xmi", xmiModel(std::string("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>", broken));
        expectSaneSpace();
    }
    // UTF-16 with a lone surrogate and an odd number of bytes.
    std::string utf16 = "\xFF\xFE";
    for (const char c : xmiModel("", "AB"))
        utf16 += std::string{c, '\0'};
    const std::size_t name = utf16.find(std::string("A\0B\0", 4));
    ASSERT_NE(name, std::string::npos);
    utf16.replace(name, 2, "\x00\xD8", 2); // a high surrogate with no low one
    load("utf16.xmi", utf16 + "x");
    expectSaneSpace();
}

// One line of 100 MB: a quoted name, and the same length of plain bytes, in both formats.
TEST_F(HostileFiles, HundredMegabyteLine)
{
    const std::string line(100'000'000, 'x');
    LoadResult result = load("line.mdl", roseModel(0, line));
    EXPECT_FALSE(result.notAModel);
    expectSaneSpace();
    result = load("line.mdl", petal(0, line + "\n"));
    EXPECT_FALSE(result.fileMissing);
    result = load("line.xmi", xmiModel("", line));
    EXPECT_EQ(result.code, 0);
    EXPECT_NE(space.findObject("Main", ObjectType::ClassDiagram), nullptr);
    result = load("line.xmi", "<XMI>" + line);
    EXPECT_NE(result.code, 0);
}

// Inputs the fuzzers found faults with, kept in tests/data/fuzz: each loads to a result.
// rose-many-unconvertible-lines.mdl: 1,300 lines the declared character set rejects (iconv
// was opened three times for every line, which took seconds); rose-sender-on-second-lifeline.mdl:
// a message sent by name from the second lifeline of a class (its first call from outside
// went to the first lifeline, and the sender had no activation to start from).
TEST_F(HostileFiles, FuzzFindingsLoad)
{
    for (const auto& file : std::filesystem::directory_iterator(TALMO_TEST_DATA "/fuzz")) {
        SCOPED_TRACE(file.path().filename().string());
        const LoadResult result = loadModel(file.path().string(), space, strings);
        EXPECT_FALSE(result.fileMissing);
        expectSaneSpace();
        space.clear();
        strings.clear();
    }
}

// A 1 GB model, written on the spot; only when TALMO_LONG_TESTS is set.
TEST_F(HostileFiles, OneGigabyteFile)
{
    if (!std::getenv("TALMO_LONG_TESTS"))
        GTEST_SKIP() << "set TALMO_LONG_TESTS to run";
    const std::string path = dir.file("huge.mdl");
    {
        std::ofstream out(path, std::ios::binary);
        out << petal(0, "(object Class_Category \"Logical View\"\n    logical_models \t(list unit_reference_list");
        std::string block;
        for (int i = 0; i < 1000; ++i)
            block += "\n\t(object Class \"Class" + std::to_string(i) + "\"\n\t    quid       \t\"Q" + std::to_string(i) +
                     "\"\n\t    documentation \t\"" + std::string(900, 'd') + "\")";
        for (std::size_t written = 0; written < 1'000'000'000; written += block.size())
            out << block;
        out << "))\n";
    }
    const LoadResult result = loadModel(path, space, strings);
    EXPECT_FALSE(result.notAModel);
    EXPECT_NE(space.findObject("Class999", ObjectType::Class), nullptr);
}

} // namespace
} // namespace talmo

// Hostile model files through the whole loading path: NUL bytes, broken byte sequences in
// every character set, numbers beyond int and float, NaN and infinite geometry, a single
// 100 MB line, and (with TALMO_LONG_TESTS set) a 1 GB file. Each must load to a clear result,
// leave only valid UTF-8 names and finite positions in the space, and not crash.
#include "engine/modelloader.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/logdirectory.h"
#include "platform/utf8.h"
#include "reader/stringlist.h"
#include "space/space.h"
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

std::size_t codePoints(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count)
        platform::nextCodePoint(text, i);
    return count;
}

// The broken name of the encoding tests: "A" and eleven bytes no character set maps as they
// stand (lone lead bytes, a NUL-free C0/C1 mix, an overlong UTF-8 slash, a lone surrogate, a
// truncated sequence at the end). A reader keeps each as one character of some set.
const std::string brokenName = "A\x81\xFF\xC0\xAF\xED\xA0\x80\x80\x9F\xE3\x81";

void expectBrokenNameKept(const std::string& name)
{
    EXPECT_TRUE(name.starts_with("A")) << name;
    EXPECT_TRUE(validUtf8(name)) << name;
    EXPECT_EQ(codePoints(name), brokenName.size()) << name;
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

// With a second geometry, the diagram shows the class a second time there.
std::string xmiModel(const std::string& declaration, const std::string& className,
                     const std::string& geometry = "Left=10;Top=10;Right=110;Bottom=60;",
                     const std::string& secondGeometry = "")
{
    return declaration +
           "<XMI xmi.version=\"1.1\" xmlns:UML=\"omg.org/UML1.3\"><XMI.content>"
           "<UML:Model xmi.id=\"m\" name=\"Model\"><UML:Namespace.ownedElement>"
           "<UML:Class xmi.id=\"c1\" name=\"" + className + "\"/>"
           "</UML:Namespace.ownedElement></UML:Model>"
           "<UML:Diagram xmi.id=\"d1\" name=\"Main\" diagramType=\"ClassDiagram\" owner=\"m\">"
           "<UML:Diagram.element><UML:DiagramElement geometry=\"" + geometry + "\" subject=\"c1\"/>" +
           (secondGeometry.empty() ? "" : "<UML:DiagramElement geometry=\"" + secondGeometry + "\" subject=\"c1\"/>") +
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

    // The name of the space's only class; empty when there is not exactly one.
    std::string onlyClassName() const
    {
        std::string name;
        int classes = 0;
        for (const SpaceEntry& entry : space.entries()) {
            if (entry.object->type() == ObjectType::Class) {
                ++classes;
                name = entry.object->name() ? entry.object->name() : "";
            }
        }
        return classes == 1 ? name : std::string();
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
    for (const int charSet : {0, 1, 2, 128, 129, 130, 134, 136, 161, 162, 163, 177, 178, 186, 204, 222, 238, 255, 9999}) {
        SCOPED_TRACE(charSet);
        const LoadResult result = load("broken.mdl", roseModel(charSet, brokenName));
        EXPECT_FALSE(result.notAModel);
        EXPECT_EQ(result.code, 0);
        EXPECT_NE(space.findObject("Main", ObjectType::ClassDiagram), nullptr);
        expectBrokenNameKept(onlyClassName());
        expectSaneSpace();
    }
}

// A NUL byte inside a name stands for a character the file lost: it reads as U+FFFD, so that
// the name is kept whole in both formats.
TEST_F(HostileFiles, NulBytes)
{
    const std::string withNul("Cus\0tomer", 9);
    for (const bool xmi : {false, true}) {
        SCOPED_TRACE(xmi ? "XMI" : "Rose");
        const LoadResult result = xmi ? load("nul.xmi", xmiModel("", withNul)) : load("nul.mdl", roseModel(0, withNul));
        EXPECT_FALSE(result.failed());
        EXPECT_EQ(onlyClassName(), "Cus\xEF\xBF\xBDtomer");
        expectSaneSpace();
    }

    // NUL between records: both classes are read.
    EXPECT_FALSE(load("nul.mdl", roseModel(0, "A") + std::string(10, '\0') + roseModel(0, "B")).failed());
    EXPECT_NE(space.findObject("A", ObjectType::Class), nullptr);
    EXPECT_NE(space.findObject("B", ObjectType::Class), nullptr);
    expectSaneSpace();

    // NUL in the header and as the whole file: binary, no model, nothing built.
    for (const std::string& content : {std::string("\n(object Pe\0tal)\n", 17), std::string(1000, '\0')}) {
        for (const char* name : {"nul.mdl", "nul.xmi"}) {
            SCOPED_TRACE(name);
            const LoadResult result = load(name, content);
            EXPECT_TRUE(result.notAModel);
            EXPECT_EQ(result.noModel, LoadResult::Binary);
            EXPECT_TRUE(space.entries().empty());
        }
    }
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
    // The class shown a second time far outside the plane, so that the diagram is fitted.
    for (const char* geometry : {"Left=nan;Top=inf;Right=-inf;Bottom=nan;", "Left=1e39;Top=-1e39;Right=3e38;Bottom=-3e38;",
                                 "Left=99999999999999999999;Top=0;Right=1;Bottom=1;", "Left=;Top=;Right=;Bottom=;",
                                 "Left=0x10;Top=1e;Right=--1;Bottom=1.5.5;", "Left=-3e38;Top=-3e38;Right=3e38;Bottom=3e38;"}) {
        SCOPED_TRACE(geometry);
        const LoadResult result =
            load("geometry.xmi", xmiModel("", "Customer", geometry, "Left=5000;Top=5000;Right=5100;Bottom=5060;"));
        EXPECT_EQ(result.reader, LoadResult::Xmi);
        EXPECT_EQ(result.code, 0);
        EXPECT_NE(space.findObject("Customer", ObjectType::Class), nullptr);
        expectSaneSpace();
    }
}

TEST_F(HostileFiles, BrokenBytesInXmiEncodings)
{
    for (const char* encoding : {"UTF-8", "ISO-8859-1", "windows-1252", "Shift_JIS", "GB2312", "Big5", "EUC-KR",
                                 "KOI8-R", "no-such-encoding"}) {
        SCOPED_TRACE(encoding);
        const LoadResult result =
            load("broken.xmi", xmiModel(std::string("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>", brokenName));
        EXPECT_EQ(result.code, 0);
        expectBrokenNameKept(onlyClassName());
        expectSaneSpace();
    }
    // UTF-16 with a lone surrogate and an odd number of bytes: the surrogate reads as U+FFFD
    // and the rest of the file as UTF-16 still.
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "UTF-16BE" : "UTF-16LE");
        std::string utf16 = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char c : xmiModel("", "AB"))
            utf16 += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        const std::size_t name = utf16.find(bigEndian ? std::string("\0A\0B", 4) : std::string("A\0B\0", 4));
        ASSERT_NE(name, std::string::npos);
        utf16.replace(name, 2, bigEndian ? "\xD8\x00" : "\x00\xD8", 2); // a high surrogate with no low one
        const LoadResult result = load("utf16.xmi", utf16 + "x");
        EXPECT_FALSE(result.failed());
        EXPECT_EQ(onlyClassName(), "\xEF\xBF\xBD" "B");
        expectSaneSpace();
    }
}

// One line of 100 MB: a quoted name, and the same length of plain bytes, in both formats.
TEST_F(HostileFiles, HundredMegabyteLine)
{
    const std::string line(100'000'000, 'x');
    LoadResult result = load("line.mdl", roseModel(0, line));
    EXPECT_FALSE(result.notAModel);
    expectSaneSpace();
    result = load("line.mdl", petal(0, line + "\n"));
    EXPECT_FALSE(result.failed());
    EXPECT_TRUE(space.entries().empty());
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
// Diagrams written inside a shape of another diagram (diagram interchange, a Papyrus
// notation): the outer diagram's shapes are placed when the inner one begins, and what is
// read after it for the outer shapes is dropped (it looped for ever, or wrote past the shapes).
TEST_F(HostileFiles, DiagramsInsideShapesOfOthers)
{
    for (const char* file : {"/fuzz/xmi-diagram-inside-a-graph-node.xmi", "/fuzz/papyrus-diagram-inside-a-shape/model.uml"}) {
        SCOPED_TRACE(file);
        const LoadResult result = loadModel(std::string(TALMO_TEST_DATA) + file, space, strings);
        EXPECT_FALSE(result.failed());
        space.clear();
    }
}

// Sub-diagrams that show elements whose sub-diagrams show them again: the appearances are
// bounded, the load says it was cut, and the rest is shown (it took minutes and gigabytes).
TEST_F(HostileFiles, AppearancesThatMultiplyAreBounded)
{
    const LoadResult result = loadModel(TALMO_TEST_DATA "/fuzz/xmi-instances-explode.xml", space, strings);
    EXPECT_FALSE(result.failed());
    EXPECT_TRUE(result.instancesCut);
    // Both reasons are said: the cut file and the bounds.
    const std::string inPart = readInPartText(result);
    EXPECT_EQ(inPart.find("Model read only in part: the file ends inside a tag; its elements appear on sub-diagrams "
                          "past the bounds (8 nested levels, 256 appearances of one element, 2000000 in all)"),
              0u)
        << inPart;
    std::size_t instances = 0;
    for (const SpaceEntry& entry : space.entries()) {
        if (const IUObject* object = entry.object->asObject()) {
            EXPECT_LE(object->instanceCount(), IUObject::maxInstancesOfOne);
            instances += object->instanceCount();
            for (const ObjectInstance* instance : object->instances()) {
                int diagrams = 0;
                for (const ObjectInstance* at = instance; at; at = at->parent)
                    diagrams += isDiagramType(at->owner->type());
                EXPECT_LE(diagrams, IUObject::maxDiagramDepth);
            }
        }
    }
    EXPECT_GT(instances, 0u);
    // Real models stay whole.
    space.clear();
    EXPECT_FALSE(loadModel(TALMO_EXAMPLES "/library.mdl", space, strings).instancesCut);
}

// A pipe given as the model is refused without waiting for a writer; a file past the size
// limit (here sparse, 3 GiB) is refused before it is read. Both say why.
TEST_F(HostileFiles, PipesAndHugeModelFilesAreRefused)
{
    const std::string pipe = dir.file("model.mdl");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    LoadResult result = loadModel(pipe, space, strings);
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(result.noModel, LoadResult::NotARegularFile);
    EXPECT_NE(loadErrorMessage(pipe, result).find("not a regular file"), std::string::npos);

    const std::string huge = dir.file("huge.xmi");
    { std::ofstream(huge) << "<XMI xmi.version=\"1.1\">"; }
    std::filesystem::resize_file(huge, 3ULL << 30);
    result = loadModel(huge, space, strings);
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(result.noModel, LoadResult::TooLarge);
    EXPECT_NE(loadFailureText(huge, result).find("larger than 2 GiB"), std::string::npos);
    EXPECT_TRUE(space.entries().empty());
}

TEST_F(HostileFiles, FuzzFindingsLoad)
{
    for (const auto& file : std::filesystem::directory_iterator(TALMO_TEST_DATA "/fuzz")) {
        if (!file.is_regular_file())
            continue; // a model with the files read beside it, tested on its own
        SCOPED_TRACE(file.path().filename().string());
        const LoadResult result = loadModel(file.path().string(), space, strings);
        EXPECT_FALSE(result.failed());
        EXPECT_FALSE(space.entries().empty());
        expectSaneSpace();
        space.clear();
        strings.clear();
    }
}

// What cannot be opened or read is reported as missing, with the reason, in both formats,
// and the space is left as it was.
TEST_F(HostileFiles, WhatCannotBeReadIsMissing)
{
    std::filesystem::create_directory(dir.file("folder.mdl"));
    std::filesystem::create_directory(dir.file("folder.xmi"));
    const std::string unreadable = dir.file("locked.mdl");
    { std::ofstream(unreadable) << "(object Petal)"; }
    std::filesystem::permissions(unreadable, std::filesystem::perms::none);
    const bool rootReadsAll = std::ifstream(unreadable).good();
    struct Case {
        std::string path;
        LoadResult::Missing missing;
        const char* reason;
    };
    std::vector<Case> cases = {
        {dir.file("no_such_model.mdl"), LoadResult::DoesNotExist, "does not exist"},
        {dir.file("no_such_model.xmi"), LoadResult::DoesNotExist, "does not exist"},
        {dir.file("no_such_folder/model.mdl"), LoadResult::DoesNotExist, "does not exist"},
        {dir.file("folder.mdl"), LoadResult::Folder, "is a folder"},
        {dir.file("folder.xmi"), LoadResult::Folder, "is a folder"},
    };
    if (!rootReadsAll)
        cases.push_back({unreadable, LoadResult::Unreadable, "cannot be read"});
    loadModel(TALMO_EXAMPLES "/library.mdl", space, strings);
    const std::size_t shown = space.entries().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const LoadResult result = loadModel(c.path, space, strings, {}, [] { ADD_FAILURE() << "space emptied"; });
        EXPECT_TRUE(result.fileMissing);
        EXPECT_EQ(result.missing, c.missing);
        EXPECT_FALSE(result.notAModel);
        EXPECT_TRUE(result.failed());
        EXPECT_EQ(space.entries().size(), shown);
        EXPECT_EQ(loadFailureText(c.path, result), "talmo: " + c.path + ": cannot open the file: it " + c.reason);
        EXPECT_EQ(loadErrorMessage(c.path, result), "File not found.\n" + c.path + " " + c.reason + ".");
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

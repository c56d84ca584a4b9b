/*
 * Runs whole documents through XmiReader and checks both the result it reports and the objects it
 * leaves in the space. The fixture supplies the space, pool and progress that each reader is built
 * on, so loaded objects outlast a reader and a test that loads repeatedly clears the space when
 * leftovers would mislead it. Text goes in through loadText and files through load, after which
 * classes are looked up by their xmi.id. The last test loads a corpus folder, if there is one, and
 * relies on summarise to tell whether elements stand apart on their diagrams.
 */
#include "reader/xmi/xmireader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "uml/umlcodes.h"
#include "xmifixture.h"

namespace talmo {
namespace {

using XmiReaderTest = test::XmiFixture;

TEST_F(XmiReaderTest, ResultSaysHowFarTheInputWasRead)
{
    struct Case {
        const char* text;
        int result;
        std::size_t elements;
    };
    // Start tags and empty tags count as elements, end tags do not: the fourth case holds XMI, a
    // and b and gives 3. A tag that is cut off is not counted either, so the input ending inside
    // the value of x gives 1, for the root alone.
    const Case cases[] = {
        {"", XmiReader::NotXml, 0},
        {"just some text, no markup", XmiReader::NotXml, 0},
        {"<?xml version=\"1.0\"?>\n<!-- nothing else -->", XmiReader::NotXml, 0},
        {"<XMI><a/><b></b></XMI>", XmiReader::Loaded, 3},
        {"<XMI/>", XmiReader::Loaded, 1},
        // An end tag closes the innermost element whatever its name; stray ones are ignored.
        {"</stray><XMI><a></b></XMI>", XmiReader::Loaded, 2},
        // Reading ends with the root element.
        {"<XMI></XMI><after/>", XmiReader::Loaded, 1},
        {"<XMI><a><b/>", XmiReader::Truncated, 3},
        {"<XMI><a x='1", XmiReader::TagNotClosed, 1},
        {"<XMI><!-- cut", XmiReader::TagNotClosed, 1},
        {"<?xml version=\"1.0\"", XmiReader::TagNotClosed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        XmiReader reader(space, pool, *progress);
        EXPECT_EQ(reader.loadText(c.text), c.result);
        EXPECT_EQ(reader.elementCount(), c.elements);
    }
}

TEST_F(XmiReaderTest, AFileCutAnywhereKeepsWhatCameBefore)
{
    // No value in this text contains an angle bracket, which the search for an open tag below
    // depends on. No element has the id g that c2 and c3 refer to, so both classes must be kept
    // although their references lead nowhere.
    const std::string model = R"(<?xml version="1.0" encoding="windows-1252"?>
<XMI xmi.version="1.1"><XMI.content>
<UML:Package xmi.id="p1" name="P"><UML:Namespace.ownedElement>
<UML:Class xmi.id="c1" name="C1"/>
<UML:Class xmi.id="c2" name="C2" generalization="g"/>
<UML:Class xmi.id="c3" name="C3" specialization="g"/>
</UML:Namespace.ownedElement></UML:Package>
<UML:Diagram xmi.id="d1" name="D" diagramType="ClassDiagram" owner="p1"><UML:Diagram.element>
<UML:DiagramElement subject="c1" geometry="Left=10;Top=10;Right=50;Bottom=50;"/>
</UML:Diagram.element></UML:Diagram>
</XMI.content></XMI>
)";
    std::size_t lastEnd = 0; // where the last complete tag ended
    // Both ends are included: length 0 is the empty input, and the full length is the uncut model.
    for (std::size_t length = 0; length <= model.size(); ++length) {
        const std::string cut = model.substr(0, length);
        SCOPED_TRACE(cut);
        // Without this, classes loaded from the cut before would still be found by key and hide a
        // class that this cut failed to deliver.
        space.clear();
        XmiReader reader(space, pool, *progress);
        const int result = reader.loadText(cut);
        const std::size_t open = cut.rfind('<');
        // A cut lies inside a tag when its last opening bracket has no closing one after it. With
        // no opening bracket at all, as in the empty cut, it counts as outside.
        const bool insideTag = open != std::string::npos && cut.find('>', open) == std::string::npos;
        if (insideTag) {
            EXPECT_EQ(result, XmiReader::TagNotClosed);
            // The offset reported is where the unfinished tag begins, not where the input stops.
            EXPECT_EQ(reader.errorOffset(), open);
        } else {
            lastEnd = length;
            // The 6 is the length of the root's end tag, so the line end after it still counts as
            // loaded. Before that point the count decides: a cut just after the declaration has no
            // element and is not XML, while one after the root's start tag is truncated.
            EXPECT_EQ(result, length >= model.rfind("</XMI>") + 6 ? XmiReader::Loaded
                              : reader.elementCount() == 0  ? XmiReader::NotXml
                                                            : XmiReader::Truncated);
        }
        // Every class read so far is in the space.
        for (const char* key : {"c1", "c2", "c3"}) {
            const std::size_t written = model.find(std::string("xmi.id=\"") + key);
            // The closing bracket at index i is first part of a cut of length i + 1, hence the
            // strict comparison. While a cut is inside a tag, lastEnd stays at the earlier length,
            // so a half-written class is not expected yet.
            const bool complete = model.find('>', written) < lastEnd;
            EXPECT_EQ(space.findByKey(key) != nullptr, complete) << key;
        }
    }
}

TEST_F(XmiReaderTest, DeepNestingIsReadWithoutRecursion)
{
    // A reader that called itself for each level would need a million nested calls and run out of
    // stack.
    constexpr int depth = 1000000;
    std::string opened;
    for (int i = 0; i < depth; ++i)
        opened += "<a>";
    std::string closed;
    for (int i = 0; i < depth; ++i)
        closed += "</a>";

    XmiReader reader(space, pool, *progress);
    EXPECT_EQ(reader.loadText(opened + closed), XmiReader::Loaded);
    EXPECT_EQ(reader.elementCount(), static_cast<std::size_t>(depth));
    // The same reader takes a second document. The class tag is complete, but the million elements
    // around it are never closed, so the result is Truncated and the class must be in the space
    // all the same.
    EXPECT_EQ(reader.loadText(opened + "<UML:Class xmi.id='deep' name='Deep'/>"), XmiReader::Truncated);
    EXPECT_NE(space.findByKey("deep"), nullptr);
}

TEST_F(XmiReaderTest, HugeValuesAreKeptWhole)
{
    // Ten mebibytes, 10,485,760 characters, to show that no fixed buffer or length limit shortens
    // a value.
    const std::string name(10 * 1024 * 1024, 'n');
    XmiReader reader(space, pool, *progress);
    EXPECT_EQ(reader.loadText("<XMI><UML:Class xmi.id='big' name='" + name + "'/></XMI>"), XmiReader::Loaded);
    IUML* big = space.findByKey("big");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(std::string(big->name()), name);
}

TEST_F(XmiReaderTest, NamesAreDecodedFromTheDeclaredEncoding)
{
    // In windows-1252 the byte FC is u with diaeresis and 80 is the euro sign; the numeric
    // reference names a Unicode character whatever the encoding. All three come out as UTF-8, in
    // two, three and three bytes.
    load("<?xml version=\"1.0\" encoding=\"windows-1252\"?><XMI>"
         "<UML:Class xmi.id=\"c1\" name=\"M\xFCller \x80 &#x263A;\"/></XMI>");
    ASSERT_NE(space.findByKey("c1"), nullptr);
    EXPECT_EQ(std::string(space.findByKey("c1")->name()), "M\xC3\xBCller \xE2\x82\xAC \xE2\x98\xBA");
}

TEST_F(XmiReaderTest, MissingFilesAndDirectoriesAreNotRead)
{
    XmiReader reader(space, pool, *progress);
    EXPECT_EQ(reader.load(dir.file("missing.xmi")), XmiReader::FileNotRead);
    EXPECT_EQ(reader.load(dir.path().string()), XmiReader::FileNotRead);
    // A failed load adds nothing to the space, and the same reader can still load a file
    // afterwards.
    EXPECT_TRUE(space.entries().empty());

    const std::string path = dir.file("model.xmi");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // load opens the file.
    std::ofstream(path, std::ios::binary) << "<XMI><UML:Class xmi.id='c' name='C'/></XMI>";
    EXPECT_EQ(reader.load(path), XmiReader::Loaded);
    EXPECT_NE(space.findByKey("c"), nullptr);
}

TEST_F(XmiReaderTest, XmiFilesAreRecognisedByNameOrContent)
{
    struct Case {
        const char* name;
        // A std::string, since the UTF-16 case contains zero bytes. Its length of 8 is passed
        // explicitly because a plain literal would end at the first of them.
        std::string content; // not written when empty
        bool xmi;
    };
    const Case cases[] = {
        {"model.xml", "", true},
        {"model.XML", "", true},
        {"model.Xmi", "", true},
        {"model.xml.bak", "", true},
        {"model.XML.bak", "(object Petal)", false},
        {"model.mdl", "\n(object Petal\n    version 47)", false},
        {"model.mdl", "\xEF\xBB\xBF \r\n\t<?xml version='1.0'?><XMI/>", true},
        {"model.uml", std::string("\xFF\xFE \0<\0X\0", 8), true},
        {"empty.mdl", " \n", false},
        {"missing.mdl", "", false},
        {"model.UML", "", true},
        // A folder's name says nothing of the file in it.
        {"exports.xml.d/model.mdl", "(object Petal\n    version 47)", false},
        {"exports.xml.d/model.xmi", "", true},
    };
    // An output stream does not create folders; without this the Petal file would silently not be
    // written.
    std::filesystem::create_directories(dir.file("exports.xml.d"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        // Where file names ignore case, model.UML would otherwise find the model.uml written by an
        // earlier case and be judged with its content.
        std::filesystem::remove(path);
        if (!c.content.empty())
            std::ofstream(path, std::ios::binary) << c.content;
        EXPECT_EQ(XmiReader::isXmiFile(path), c.xmi);
    }
}

// Diagrams of the loaded space, and the elements placed on each.
struct DiagramSummary {
    int diagrams = 0;       // diagrams with an instance
    int elements = 0;       // element instances on them
    int spreadDiagrams = 0; // diagrams with two or more elements at different places
    int crowdedDiagrams = 0; // diagrams with two or more elements, all at one place
};

DiagramSummary summarise(const Space& space)
{
    DiagramSummary summary;
    for (const SpaceEntry& entry : space.entries()) {
        IUObject* diagram = entry.object->asObject();
        if (!diagram || (diagram->type() != ObjectType::ClassDiagram && diagram->type() != ObjectType::UseCaseDiagram) ||
            diagram->instanceCount() == 0)
            continue;
        ++summary.diagrams;
        // Offsets are compared exactly, so the size of the set is the number of distinct places on
        // this diagram.
        std::set<std::pair<float, float>> places;
        int elements = 0;
        for (const ChildLink& link : diagram->children()) {
            if (!isElementType(link.child->type()))
                continue;
            ++elements;
            places.emplace(link.offset.x, link.offset.y);
            // An element can appear on several diagrams and has instances for each. Only those
            // whose parent instance belongs to this diagram are counted, so a class shown once on
            // each of two diagrams adds one for each.
            for (ObjectInstance* instance : link.child->instances())
                if (instance->parent && instance->parent->owner == diagram)
                    ++summary.elements;
        }
        // Three elements of which two share an offset make two places, so the diagram is spread;
        // it is crowded only if all share one. A diagram with fewer than two elements is neither.
        if (elements >= 2)
            ++(places.size() >= 2 ? summary.spreadDiagrams : summary.crowdedDiagrams);
    }
    return summary;
}

TEST_F(XmiReaderTest, EveryCorpusFileLoads)
{
    if (!std::filesystem::exists(TALMO_CORPUS "/xmi"))
        GTEST_SKIP() << "no corpus at " << TALMO_CORPUS;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(TALMO_CORPUS "/xmi"))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // Directory iteration has no set order; sorting keeps the printed report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());

    DiagramSummary total;
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        // The summary covers the whole space, so objects of the previous file would be counted
        // again for this one.
        space.clear();
        pool.clear();
        const std::string content = test::readFile(file.string());
        XmiReader reader(space, pool, *progress);
        const int result = reader.load(file.string());
        EXPECT_NE(result, XmiReader::FileNotRead);
        EXPECT_TRUE(XmiReader::isXmiFile(file.string()));

        const DiagramSummary summary = summarise(space);
        std::cout << file.filename().string() << ": result " << result << ", " << reader.elementCount()
                  << " elements read, " << space.entries().size() << " objects, " << summary.diagrams
                  << " placed diagrams, " << summary.elements << " elements on them ("
                  << summary.spreadDiagrams << " spread, " << summary.crowdedDiagrams << " crowded)\n";
        // The blank after each name matters: without it, the search for a diagram would also match
        // the diagram's element tags. Files lacking either tag may give any result but
        // FileNotRead.
        if (content.find("<UML:Diagram ") != std::string::npos &&
            content.find("<UML:DiagramElement ") != std::string::npos) {
            EXPECT_EQ(result, XmiReader::Loaded);
            EXPECT_GT(summary.diagrams, 0);
            EXPECT_GT(summary.elements, 0);
            // Elements stand where the diagram shows them, not piled at one point.
            EXPECT_EQ(summary.crowdedDiagrams, 0);
        }
        total.diagrams += summary.diagrams;
        total.elements += summary.elements;
        total.spreadDiagrams += summary.spreadDiagrams;
    }
    // The check for crowded diagrams also passes when no diagram has two elements, so at least one
    // in the corpus must really be spread.
    EXPECT_GT(total.spreadDiagrams, 0);
    std::cout << files.size() << " files, " << total.diagrams << " placed diagrams, " << total.elements
              << " elements on them\n";
}

} // namespace
} // namespace talmo

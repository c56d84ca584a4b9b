/*
 * Loads sample model files into a Space and checks the two reports made from the outcome, the JSON
 * dump and the readable summary. The fixture's load() keeps the full path and fills the shared
 * space and string list; the report functions then take that path and space together with the
 * returned LoadResult. The expected names, counts and offsets are tied to the contents of the
 * sample files, so a changed sample needs changed checks.
 */
#include "engine/modelreport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/logdirectory.h"
#include "reader/stringlist.h"
#include "space/space.h"
#include "support/tempdir.h"

namespace talmo {
namespace {

class Reports : public testing::Test {
protected:
    Reports() { platform::setLogDirectory(logDir.path().string()); }
    ~Reports() override
    {
        // Members are destroyed in reverse order, strings before space, so clearing here drops the
        // objects while the string list still exists.
        space.clear();
        platform::setLogDirectory("");
    }
    LoadResult load(const char* name)
    {
        path = std::string(TALMO_TEST_DATA "/") + name;
        return loadModel(path, space, strings);
    }

    test::TempDir logDir;
    Space space;
    StringList strings;
    std::string path;
};

TEST_F(Reports, DumpIsTheBuiltSpace)
{
    const LoadResult result = load("diagram_rows.mdl");
    const auto dump = nlohmann::json::parse(dumpReport(path, space, result));
    EXPECT_EQ(dump["format"], "talmo-space/1");
    EXPECT_EQ(dump["reader"], "rose");
    EXPECT_EQ(dump["result"], 0);
    const auto& objects = dump["objects"];
    // An ASSERT, because indexing a const JSON array below has no bounds check.
    ASSERT_EQ(objects.size(), space.entries().size());
    // Registry order: the most recently added first (the last diagram of the file).
    EXPECT_EQ(objects[0]["name"], "Classes 3");
    EXPECT_EQ(objects[0]["type"], 10);
    EXPECT_EQ(objects[0]["instances"][0]["rotation"], nlohmann::json::array({-55, 0, 0}));
    EXPECT_EQ(objects[0]["instances"][0]["parent"], nullptr);

    // Classes 1 shows A twice; A's instances point back at the diagram's instance.
    std::size_t classes1 = 0, a = 0;
    // The dump refers to an object by its index in this array, so the names are first turned into
    // positions.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]["name"] == "Classes 1")
            classes1 = i;
        if (objects[i]["name"] == "A")
            a = i;
    }
    const auto& children = objects[classes1]["children"];
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]["object"], a);
    EXPECT_EQ(children[0]["offset"], nlohmann::json::array({20, -20, 0}));
    EXPECT_EQ(children[0]["factor"], 0.5);
    bool onClasses1 = false;
    for (const auto& instance : objects[a]["instances"])
        onClasses1 = onClasses1 || instance["parent"]["object"] == classes1;
    EXPECT_TRUE(onClasses1);
    EXPECT_TRUE(dump["relations"].empty()); // the links of attached children are not relations
}

TEST_F(Reports, DumpOfSequencesAndShortestNumbers)
{
    const LoadResult result = load("sequence_two_lifelines.mdl");
    // The raw text is kept because parsing would lose the written digits; the comma in the search
    // below rejects a longer form such as -4.1666665.
    const std::string text = dumpReport(path, space, result);
    const auto dump = nlohmann::json::parse(text);
    ASSERT_EQ(dump["sequences"].size(), 1u);
    const auto& lifelines = dump["sequences"][0]["lifelines"];
    ASSERT_EQ(lifelines.size(), 3u);
    EXPECT_EQ(lifelines[0]["name"], "a");
    EXPECT_EQ(lifelines[1]["messages"][0]["text"], "open( )");
    // 1/3 * 25 - 12.5 as a float, written as the shortest text that reads back to it.
    EXPECT_NE(text.find("-4.166666,"), std::string::npos);
}

TEST_F(Reports, InfoSummary)
{
    const LoadResult result = load("diagram_rows.mdl");
    const std::string info = infoReport(path, space, result, 12.4);
    // Each piece is searched for on its own, so their order is not checked. The closing newline
    // pins the end of a value: a count of 30 does not pass for 3.
    for (const char* expected : {"reader: rose\n", "result: 0\n", "10 <luokkakaavio>: 3\n",
                                 "<luokkakaavio> Classes 1: 2 elements, 1 instances, top level\n",
                                 "unresolved: 0 relations, 0 views, 0 lifelines\n", "load time: 12 ms\n"})
        EXPECT_NE(info.find(expected), std::string::npos) << expected << "\nin\n" << info;
}

TEST_F(Reports, InfoMarksGeneratedDiagrams)
{
    const LoadResult result = load("classes_in_packages_without_diagrams.xmi");
    const std::string info = infoReport(path, space, result, 1.0);
    for (const char* expected : {"<luokkakaavio> Orders (generated): 3 elements, 1 instances, top level\n",
                                 "<luokkakaavio> Shop (generated): 2 elements, 1 instances, top level\n"})
        EXPECT_NE(info.find(expected), std::string::npos) << expected << "\nin\n" << info;

    // Without this the generated diagrams of the first model would still be in the space, and the
    // search for "(generated)" covers the whole report.
    space.clear();
    const LoadResult read = load("diagram_rows.mdl");
    EXPECT_EQ(infoReport(path, space, read, 1.0).find("(generated)"), std::string::npos);
}

} // namespace
} // namespace talmo

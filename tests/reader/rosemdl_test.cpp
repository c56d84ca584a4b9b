/*
 * Loads model texts and fixture files through RoseMdl and checks what comes back: the result code,
 * the document, the progress calls and the loading log. A text goes through the fixture's loadText
 * into a file of the test's temporary directory, load reads it and returns 0 or a code, and the
 * document is then examined by index, name or quid. Progress is observed by handing the reader a
 * factory before the load; the view it makes writes into a Recording or into the log file. Each
 * test has a pool, a document and a directory of its own, so nothing carries over between tests.
 */
#include "reader/rosemdl.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <iterator>
#include <random>
#include <string_view>
#include <vector>

#include "reader/headlessprogressview.h"
#include "reader/petalscanner.h"
#include "reader/rosedatasub/irosedata.h"
#include "rosefixture.h"
#include "support/fakeclock.h"

namespace talmo {
namespace {

using test::readFile;

class RoseMdlTest : public test::RoseFixture {};

TEST_F(RoseMdlTest, AFileThatCannotBeReadGivesMinusOneAndNoLoadingLog)
{
    EXPECT_EQ(doc.load(nullptr, dir.file("missing.mdl").c_str()), RoseMdl::FileNotRead);
    EXPECT_EQ(doc.load(nullptr, dir.path().c_str()), RoseMdl::FileNotRead); // a directory
    EXPECT_EQ(doc.classCount(), 0u);
    // The fixture points the log at a directory made for this test, so a log found here could only
    // come from the two loads above.
    EXPECT_FALSE(std::filesystem::exists(IProgressView::logFilePath()));
}

TEST_F(RoseMdlTest, AnUnreadableFileGivesMinusOne)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const std::string path = dir.file("locked.mdl");
    std::ofstream(path) << petal("(object Class \"A\")\n");
    // The temporary stream above is destroyed at the end of its statement, so the text is already
    // written and closed when the mode is cleared.
    chmod(path.c_str(), 0);
    EXPECT_EQ(doc.load(nullptr, path.c_str()), RoseMdl::FileNotRead);
}

TEST_F(RoseMdlTest, PathAndNameAreJoined)
{
    std::ofstream(dir.file("joined.mdl")) << petal("(object Class \"A\")\n");
    const std::string path = dir.path().string() + "/";
    EXPECT_EQ(doc.load("joined.mdl", path.c_str()), 0);
    EXPECT_EQ(doc.classCount(), 1u);
}

TEST_F(RoseMdlTest, OnlyTheHeaderGivesAnEmptyDocument)
{
    EXPECT_EQ(loadText(petal("")), 0);
    EXPECT_TRUE(doc.hasPetalHeader());
    EXPECT_EQ(doc.classCount() + doc.diagramCount() + doc.relationCount(), 0u);
}

TEST_F(RoseMdlTest, RecordsAreDispatchedByTheirFirstTwoWords)
{
    EXPECT_NE(doc.parserFor("object ClassView"), nullptr);
    EXPECT_EQ(doc.parserFor("object Class_Category"), nullptr);
    EXPECT_EQ(doc.parserFor("object classview"), nullptr);
    // Two keywords of one parser class get instances of their own.
    EXPECT_NE(doc.parserFor("object Class"), doc.parserFor("object UseCase"));
}

TEST_F(RoseMdlTest, ARejectedRecordIsSkippedAndTheFirstCodeIsReturned)
{
    // A code other than 0 does not end the reading: besides the view that was kept, a second
    // diagram and a class are in the document.
    EXPECT_EQ(loadFixture("view_without_location.mdl"), IRoseData::ViewWithoutLocation);
    ASSERT_EQ(doc.diagramCount(), 2u);
    ASSERT_EQ(doc.diagramAt(0)->viewCount(), 1u);
    EXPECT_STREQ(doc.diagramAt(0)->viewAt(0)->label, "Order");
    EXPECT_EQ(doc.diagramAt(0)->viewAt(0)->location, Vector3(300, 200, 0));
    EXPECT_STREQ(doc.diagramAt(1)->name(), "Later");
    EXPECT_NE(doc.findClassByName("AfterTheDiagram"), nullptr);
}

TEST_F(RoseMdlTest, ResolvedRecordsPointAtWhatTheyStandFor)
{
    // Two packages reuse the names of a class and of a diagram.
    const std::string package = "(object Class_Category \"P\"\n  logical_models (list unit_reference_list\n"
                                "    (object UseCase \"Same\"\n      quid \"QUID\"\n"
                                "      logical_models (list unit_reference_list\n        (object Mechanism @MECH))))\n"
                                "  logical_presentations (list unit_reference_list\n"
                                "    (object InteractionDiagram \"Main\"\n      mechanism_ref @MECH)\n"
                                "    (object UseCaseDiagram \"Main\"\n      items (list diagram_item_list\n"
                                "        (object UseCaseView \"x\" @1\n          location (1, 1)\n"
                                "          label (object ItemLabel\n            label \"Same\")\n          quidu \"QUID\")))))\n";
    // Puts a quid and a mechanism number into both of their places in the template. Each
    // replacement removes one placeholder, so the second search finds the one that is left; the
    // values must not contain QUID or MECH themselves.
    auto packageWith = [&](const std::string& quid, const std::string& mechanism) {
        std::string text = package;
        text.replace(text.find("QUID"), 4, quid);
        text.replace(text.rfind("QUID"), 4, quid);
        text.replace(text.find("MECH"), 4, mechanism);
        text.replace(text.find("MECH"), 4, mechanism);
        return text;
    };
    // 4 and 260 share their low eight bits.
    ASSERT_EQ(loadText(petal(packageWith("Q1", "4") + packageWith("Q2", "260"))), 0);
    const Classes* second = doc.findClassByQuid("Q2");
    ASSERT_NE(second, nullptr);
    // Each package adds two diagrams, the interaction diagram first: the first package holds 0 and
    // 1, the second 2 and 3. Mechanism 260 must lead to diagram 2, and the view in diagram 3 must
    // go by its quidu Q2, since both packages have a class named Same.
    EXPECT_EQ(second->subDiagram(0), doc.diagramAt(2));
    EXPECT_EQ(doc.diagramAt(3)->viewAt(0)->classifier, second);
    EXPECT_EQ(doc.findClassByQuid("Q1")->subDiagram(0), doc.diagramAt(0));
}

TEST_F(RoseMdlTest, BadInputGivesAClearResult)
{
    // The seed is fixed and the generator's sequence is laid down by the C++ standard, so the
    // bytes, and with them the expected result, are the same in every run.
    std::mt19937 random(7);
    std::string garbage(64 * 1024, '\0');
    for (char& c : garbage)
        c = static_cast<char>(random());
    const std::string model = petal("(object Class_Category \"P\"\n  logical_models (list unit_reference_list\n"
                                    "    (object Class \"A\"\n      quid \"Q\")\n    (object Class \"B\"\n");
    struct Case {
        const char* what;
        std::string text;
        int result;
    };
    // The item case drops five characters, the line end, the quoted B and the space before it, so
    // its text stops at "(object Class". Surplus closing brackets, before or after the records,
    // are no error, while a million open ones give a code of their own.
    const Case cases[] = {
        {"empty", "", 0},
        // Text that ends inside an open object or list, as a file cut short does.
        {"binary garbage", garbage, RoseMdl::Unfinished},
        {"cut in a record", model, RoseMdl::Unfinished},
        {"cut in an item", model.substr(0, model.size() - 5), RoseMdl::Unfinished},
        {"unbalanced closing", ")))" + petal("(object Class \"A\"))))\n"), 0},
        {"deep nesting", std::string(1'000'000, '(') + std::string(1'000'000, ')'), RoseMdl::NestingTooDeep},
    };
    for (const Case& c : cases) {
        StringList strings;
        RoseMdl reader(strings);
        EXPECT_EQ(loadText(reader, c.text), c.result) << c.what;
    }
    // A cut text still leaves what was read: class B has no closing bracket, yet it is in the
    // document with its name.
    StringList strings;
    RoseMdl cut(strings);
    loadText(cut, model);
    EXPECT_EQ(cut.classCount(), 2u);
    EXPECT_STREQ(cut.classAt(1)->name(), "B");
}

TEST_F(RoseMdlTest, NestingTooDeepKeepsWhatCameBefore)
{
    // The header and the class close all their brackets, so the run that follows goes exactly one
    // level past the limit.
    const std::string text = petal("(object Class \"A\")\n") + std::string(PetalScanner::maxNesting + 1, '(');
    EXPECT_EQ(loadText(text), RoseMdl::NestingTooDeep);
    EXPECT_EQ(doc.classCount(), 1u);
}

// Notes of one load, kept outside the view because the view is destroyed before load returns.
// Ranges and space steps are listed in order; file positions, at least one for each item, are only
// counted, with the last one kept.
struct Recording {
    std::vector<std::string> calls;
    long lastFilePos = -1;
    std::size_t filePosCalls = 0;
};

class RecordingProgress : public IProgressView {
public:
    explicit RecordingProgress(Recording& record) : m_record(record) { m_record.calls.push_back("create"); }
    ~RecordingProgress() override { m_record.calls.push_back("destroy"); }
    void SetFileRange(long n) override { m_record.calls.push_back("file range " + std::to_string(n)); }
    void SetFilePos(long p) override
    {
        m_record.lastFilePos = p;
        ++m_record.filePosCalls;
    }
    void SetSpaceRange(long n) override { m_record.calls.push_back("space range " + std::to_string(n)); }
    void SetSpacePos(long p) override { m_record.calls.push_back("space " + std::to_string(p)); }

protected:
    void showStatusText(std::string_view) override {}

private:
    Recording& m_record;
};

TEST_F(RoseMdlTest, ProgressFollowsTheFileAndTheResolution)
{
    Recording record;
    doc.setProgressFactory([&] { return std::make_unique<RecordingProgress>(record); });
    ASSERT_EQ(loadFixture("sequence_two_lifelines.mdl"), 0);
    const std::size_t fileSize = readFile(TALMO_TEST_DATA "/sequence_two_lifelines.mdl").size();
    // 0.005 per item gives no whole step for this small file: the range is 1, not 0 (a busy bar).
    std::vector<std::string> expected = {"create", "file range " + std::to_string(fileSize), "space range 1",
                                         "space range 1"};
    // Relations, then five message copies and five receivers (the classes are read before the
    // objects, so object b's class needs no look-up).
    for (int step = 1; step <= 11; ++step)
        expected.push_back("space " + std::to_string(step));
    expected.push_back("destroy");
    EXPECT_EQ(record.calls, expected);
    EXPECT_GE(record.filePosCalls, doc.itemCount());
    EXPECT_LT(record.lastFilePos, static_cast<long>(fileSize));
}

TEST_F(RoseMdlTest, TheSpaceRangeFollowsTheItemCount)
{
    std::string lines;
    for (int i = 0; i < 397; ++i)
        lines += "line " + std::to_string(i) + "\n";
    Recording record;
    doc.setProgressFactory([&] { return std::make_unique<RecordingProgress>(record); });
    ASSERT_EQ(loadText(petal(lines)), 0);
    ASSERT_EQ(doc.itemCount(), 400u);
    ASSERT_GE(record.calls.size(), 4u);
    EXPECT_EQ(record.calls[3], "space range 2");
}

TEST_F(RoseMdlTest, EveryLoadLeavesALoadingLogOfItsOwn)
{
    test::FakeClock clock;
    // The calendar time appears in the opening line only; the times that start each line are
    // counted from the opening, so a clock that does not move gives 00:00:00.
    clock.now = test::FakeClock::calendar(2005, 3, 13, 14, 7);
    doc.setProgressFactory([&] { return std::make_unique<HeadlessProgressView>(clock); });
    ASSERT_EQ(loadText(petal("(object Class \"A\")\n")), 0);
    const std::string oneLoad = "00:00:00 - Logi avattu : 13.03.2005 kello 14:07\r\n"
                                "00:00:00 - Logitiedosto suljettu\r\n";
    EXPECT_EQ(readFile(IProgressView::logFilePath()), oneLoad);

    StringList strings;
    RoseMdl second(strings);
    clock.now = test::FakeClock::calendar(2005, 3, 13, 15, 30);
    second.setProgressFactory([&] { return std::make_unique<HeadlessProgressView>(clock); });
    // Both loads write to one path. The text expected next has the lines of the second load only,
    // so opening the log replaces the earlier one.
    ASSERT_EQ(loadText(second, petal("")), 0);
    EXPECT_EQ(readFile(IProgressView::logFilePath()), "00:00:00 - Logi avattu : 13.03.2005 kello 15:30\r\n"
                                                      "00:00:00 - Logitiedosto suljettu\r\n");
}

TEST_F(RoseMdlTest, StatusTextsGoToTheLoadingLog)
{
    test::FakeClock clock;
    clock.now = test::FakeClock::calendar(2005, 3, 13, 14, 7);
    {
        // The closing line is written when the view is destroyed, so the block must end before the
        // file is read.
        HeadlessProgressView progress(clock);
        // Ticks are milliseconds: 65 000 of them after the opening make the 00:01:05 of the two
        // later lines.
        clock.tick = 65'000;
        progress.SetStatusText("Loading a file...");
        EXPECT_EQ(progress.statusText, "Loading a file...");
    }
    EXPECT_EQ(readFile(IProgressView::logFilePath()), "00:00:00 - Logi avattu : 13.03.2005 kello 14:07\r\n"
                                                      "00:01:05 - Loading a file...\r\n"
                                                      "00:01:05 - Logitiedosto suljettu\r\n");
}

TEST_F(RoseMdlTest, ControlledUnitsAreReadWhereTheModelNamesThem)
{
    // The model names Shapes and a missing unit; Shapes names Colours (Windows-1251, naming
    // Shapes back) and a unit under a path map symbol that is not set, found by its file name.
    ASSERT_EQ(loadFixture("model_with_units.mdl"), 0);
    // Shapes, Colours and the unit found by its file name. Colours naming Shapes again adds no
    // fourth, and the missing unit is not counted.
    EXPECT_EQ(doc.unitsRead(), 3u);
    EXPECT_EQ(doc.missingUnits(), std::vector<std::string>{"$CURDIR\\model_with_units\\Missing.cat"});

    // A unit's classifiers stand where its stub does, each in its own category.
    struct Expected {
        const char* name;
        const char* package; // null: the model's own
    };
    const Expected expected[] = {
        {"Order", nullptr}, {"Circle", "Shapes"}, {"Цвет", "Цвета"}, {"Found", "Found by name"}, {"Customer", nullptr}};
    ASSERT_EQ(doc.classCount(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_STREQ(doc.classAt(i)->name(), expected[i].name);
        // EXPECT_STREQ takes null pointers and holds null equal to null only, so an empty package
        // name would fail for Order and Customer.
        EXPECT_STREQ(doc.classAt(i)->packageName(), expected[i].package) << expected[i].name;
    }

    // The model and Shapes both number their collaboration @1: each class gets its own diagram.
    EXPECT_STREQ(doc.classAt(0)->subDiagramName(0), "Placing an order");
    EXPECT_STREQ(doc.classAt(1)->subDiagramName(0), "Drawing a circle");

    // A unit's view finds a class that the model holds after the unit.
    const Diagram* overview = nullptr;
    for (std::size_t i = 0; i < doc.diagramCount(); ++i)
        if (std::string_view(doc.diagramAt(i)->name()) == "Shapes overview")
            overview = doc.diagramAt(i);
    ASSERT_NE(overview, nullptr);
    ASSERT_EQ(overview->viewCount(), 2u);
    // Class 4 is Customer, which stands after the units, so the view can only have been tied to it
    // once Customer was read.
    EXPECT_EQ(overview->viewAt(1)->classifier, doc.classAt(4));
}

TEST_F(RoseMdlTest, UnitsThatCannotBeReadAreSkipped)
{
    const std::string stubs[] = {"missing.cat", "folder.cat", "pipe.cat", "binary.cat", "no_category.cat", "model.mdl"};
    std::filesystem::create_directory(dir.file("folder.cat"));
    ASSERT_EQ(mkfifo(dir.file("pipe.cat").c_str(), 0600), 0); // reading it would wait for a writer
    // The length is given because the text begins with a NUL byte; without it the string would be
    // empty.
    test::writeFile(dir.file("binary.cat"), std::string("\0\1\2\3", 4));
    // A well-formed petal file, but with no category to take as the unit: Stray must stay out of
    // the document, which the class count of 1 below shows.
    test::writeFile(dir.file("no_category.cat"), petal("(object Class \"Stray\")\n"));
    std::string body = "(object Class_Category \"Logical View\"\n    logical_models (list unit_reference_list\n";
    for (const std::string& stub : stubs)
        body += "\t(object Class_Category \"" + stub + "\"\n\t    is_unit TRUE\n\t    is_loaded FALSE\n"
                "\t    file_name \"$CURDIR\\\\" + stub + "\")\n";
    body += "\t(object Class \"Kept\")))\n";

    EXPECT_EQ(loadText(petal(body)), 0);
    EXPECT_EQ(doc.unitsRead(), 0u);
    // The model naming itself is read once, as itself; the others are named as missing.
    EXPECT_EQ(doc.missingUnits().size(), std::size(stubs) - 1);
    ASSERT_EQ(doc.classCount(), 1u);
    EXPECT_STREQ(doc.classAt(0)->name(), "Kept");
}

TEST_F(RoseMdlTest, AUnitIsItsFirstCategoryAndOnlyItsStubsAreFollowed)
{
    // The unit file holds a second category after its own, itself a stub: it is no part of
    // the unit, and the file it names is not read. A stub inside the unit is.
    auto stub = [](const std::string& name, const std::string& file) {
        return "(object Class_Category \"" + name + "\"\n    is_unit TRUE\n    is_loaded FALSE\n"
               "    file_name \"$CURDIR\\\\" + file + "\")\n";
    };
    test::writeFile(dir.file("unit.cat"),
                    petal("(object Class_Category \"Unit\"\n    is_unit TRUE\n    logical_models (list unit_reference_list\n"
                          "\t(object Class \"In the unit\")\n\t" + stub("Inner", "inner.cat") + "))\n" +
                          stub("Beside", "beside.cat")));
    test::writeFile(dir.file("inner.cat"), petal("(object Class_Category \"Inner\"\n    is_unit TRUE\n"
                                                 "    logical_models (list unit_reference_list (object Class \"Inner class\")))\n"));
    test::writeFile(dir.file("beside.cat"), petal("(object Class_Category \"Beside\"\n    is_unit TRUE\n"
                                                  "    logical_models (list unit_reference_list (object Class \"Beside class\")))\n"));
    EXPECT_EQ(loadText(petal("(object Class_Category \"Logical View\"\n    logical_models (list unit_reference_list\n\t" +
                             stub("Unit", "unit.cat") + "))\n")),
              0);
    // These are unit.cat and inner.cat. As beside.cat is neither counted nor listed as missing,
    // its stub was not followed at all.
    EXPECT_EQ(doc.unitsRead(), 2u);
    EXPECT_TRUE(doc.missingUnits().empty());
    std::vector<std::string> names;
    for (std::size_t i = 0; const Classes* classifier = doc.classAt(i); ++i)
        names.emplace_back(classifier->name());
    EXPECT_EQ(names, (std::vector<std::string>{"In the unit", "Inner class"}));
}

TEST_F(RoseMdlTest, TheFileBarCoversTheUnits)
{
    Recording record;
    doc.setProgressFactory([&] { return std::make_unique<RecordingProgress>(record); });
    ASSERT_EQ(loadFixture("model_with_units.mdl"), 0);
    const long modelSize = static_cast<long>(readFile(TALMO_TEST_DATA "/model_with_units.mdl").size());
    long lastRange = 0;
    // The range can be reported more than once as units come in, so the last report counts; 11 is
    // the length of "file range ".
    for (const std::string& call : record.calls)
        if (call.starts_with("file range "))
            lastRange = std::stol(call.substr(11));
    // With the units included the range exceeds one and a half times the model's size: a model of
    // 1000 bytes would need more than 1500. The last position lies past the model's own size, so
    // it runs on through the units, but never past the range.
    EXPECT_GT(lastRange, 3 * modelSize / 2);
    EXPECT_GT(record.lastFilePos, modelSize);
    EXPECT_LE(record.lastFilePos, lastRange);
}

} // namespace
} // namespace talmo

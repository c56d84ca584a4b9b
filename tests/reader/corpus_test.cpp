// Real models from public projects: every one loads, and names in other scripts come out
// as UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "reader/petalencoding.h"
#include "reader/rosedatasub/irosedata.h"
#include "rosefixture.h"

namespace talmo {
namespace {

namespace fs = std::filesystem;

// TALMO_CORPUS is a macro that the build has to define; the models are looked for in its mdl
// folder.
const fs::path corpus = fs::path(TALMO_CORPUS) / "mdl";

// Searches the raw bytes of the file, so what a test expects of the reader does not depend on the
// reader itself.
bool contains(const std::string& path, std::string_view text)
{
    return test::readFile(path).find(text) != std::string::npos;
}

class CorpusTest : public test::RoseFixture {};

TEST_F(CorpusTest, EveryModelLoads)
{
    // The models are optional: without them the test is skipped and not failed.
    if (!fs::exists(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(corpus))
        if (entry.is_regular_file() && (entry.path().extension() == ".mdl" || entry.path().extension() == ".cat"))
            files.push_back(entry.path().string());
    // Directory iteration has no fixed order; sorting makes runs and their failure output
    // comparable.
    std::sort(files.begin(), files.end());
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_FALSE(files.empty());

    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        StringList strings;
        RoseMdl reader(strings);
        const int result = reader.load(nullptr, file.c_str());
        // Views of classifiers kept in other files, and relations between them, are the
        // only rejected records real models give.
        EXPECT_GE(result, 0);
        EXPECT_LE(result, IRoseData::ViewClassifierMissing);
        EXPECT_TRUE(reader.hasPetalHeader());
        // The space and quote after the type name matter: "(object ClassDiagram" or "(object
        // ClassView" must not count as a class.
        const bool hasClassifiers = contains(file, "(object Class \"") || contains(file, "(object UseCase \"");
        if (hasClassifiers) {
            EXPECT_GT(reader.classCount(), 0u);
        }
        if (contains(file, "(object ClassDiagram \"") || contains(file, "(object UseCaseDiagram \"")) {
            EXPECT_GT(reader.diagramCount(), 0u);
        }
        // A unit may show only classifiers of other units; where it defines some, views stand.
        if (hasClassifiers && (contains(file, "(object ClassView \"") || contains(file, "(object UseCaseView \""))) {
            std::size_t views = 0;
            // diagramAt gives null past the last index, which ends the loop. The views are summed
            // over all diagrams because a single diagram may be empty.
            for (std::size_t i = 0; const Diagram* d = reader.diagramAt(i); ++i)
                views += d->viewCount();
            EXPECT_GT(views, 0u);
        }
        // Classes without a name are passed over; a name that exists must be valid UTF-8 whatever
        // character set the file was written in.
        for (std::size_t i = 0; const Classes* c = reader.classAt(i); ++i) {
            if (c->name()) {
                EXPECT_TRUE(PetalEncoding::isValidUtf8(c->name())) << c->name();
            }
        }
    }
}

// A model file in the corpus folder and the UTF-8 name of a class it must contain.
struct ScriptCase {
    const char* file;
    const char* name;
};

TEST_F(CorpusTest, NamesInOtherScriptsComeOutAsUtf8)
{
    const ScriptCase cases[] = {
        {"DmShvets_Cocomo-calculator_usecase.mdl", "Користувач"},         // Windows-1251
        {"Kamerton12_diplom_model.mdl", "Просмотр преподавателей"},      // Windows-1251
        {"215390708_ATV_usecase.mdl", "玩家"},                              // GB18030
        {"AliRezayiNejad_DFD-UCD_usecase.mdl", "بيمار"},                  // Windows-1256
    };
    for (const ScriptCase& c : cases) {
        const fs::path path = corpus / c.file;
        if (!fs::exists(path))
            GTEST_SKIP() << "no corpus file " << path;
        StringList strings;
        RoseMdl reader(strings);
        // The result is not checked here, as the look-up below decides: a name decoded with the
        // wrong character set has other bytes and is not found.
        reader.load(nullptr, path.c_str());
        EXPECT_NE(reader.findClassByName(c.name), nullptr) << c.file;
    }
}

} // namespace
} // namespace talmo

/*
 * Checks how the finder turns a unit's file name, as a model writes it, into a path. expand gives
 * a path, or nothing for a symbol without a value, and the file need not exist; find gives an
 * existing file, looking by name under the model's folder when the expanded path leads nowhere.
 * Symbols get their values from fakeEnvironment, so the machine's own environment plays no part.
 */
#include "reader/roseunitfinder.h"

#include <gtest/gtest.h>

#include <map>

#include "support/tempdir.h"

namespace talmo {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> fakeEnvironment(const std::string& name)
{
    // CURDIR is not among the values, so the finder has to supply it from the folder it is given.
    // RELATIVE has a value that is itself relative and lands under that folder: shared becomes
    // /models/shared.
    static const std::map<std::string, std::string> values = {{"PLUGINS", "/opt/plugins"}, {"RELATIVE", "shared"}};
    const auto found = values.find(name);
    return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
}

TEST(RoseUnitFinder, PathsExpandAsRosesPathMapDoes)
{
    struct Case {
        const char* fileName;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {"$CURDIR\\logical\\Shapes.cat", "/models/logical/Shapes.cat"},
        {"$curdir/Shapes.cat", "/models/Shapes.cat"},
        {"$CURDIR\\..\\other\\Shapes.cat", "/other/Shapes.cat"},
        {"$PLUGINS\\org.eclipse\\model\\Ecore.cat", "/opt/plugins/org.eclipse/model/Ecore.cat"},
        {"$RELATIVE\\Ecore.cat", "/models/shared/Ecore.cat"},
        {"units\\Shapes.cat", "/models/units/Shapes.cat"},
        {"/elsewhere/Shapes.cat", "/elsewhere/Shapes.cat"},
        {"$ not a symbol.cat", "/models/$ not a symbol.cat"},
        {"$NOT_SET\\Shapes.cat", std::nullopt},
    };
    const RoseUnitFinder finder("/models", fakeEnvironment);
    for (const Case& c : cases)
        EXPECT_EQ(finder.expand(c.fileName, "/models"), c.expected) << c.fileName;
}

TEST(RoseUnitFinder, AUnitThatIsNotWhereItsPathSaysIsFoundByNameBesideTheModel)
{
    test::TempDir dir;
    const fs::path model = dir.path() / "model";
    for (const char* folder : {"a/b/c/d", "near", "x/far", "folder.cat"})
        fs::create_directories(model / folder);
    // SHAPES.CAT is one folder down and shapes.cat two, so the first wins. Third.cat is three down
    // and is still found; Fourth.cat, four down, is not.
    for (const char* file : {"near/SHAPES.CAT", "x/far/shapes.cat", "a/b/c/Third.cat", "a/b/c/d/Fourth.cat"})
        test::writeFile((model / file).string(), "(object Petal)");

    RoseUnitFinder finder(model, fakeEnvironment);
    struct Case {
        const char* fileName;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        // Any letter case; of two files with one name the one nearer the model.
        {"$NOT_SET\\Shapes.cat", model / "near/SHAPES.CAT"},
        {"C:\\Rose\\models\\shapes.CAT", model / "near/SHAPES.CAT"},
        {"$CURDIR\\a\\b\\c\\Third.cat", model / "a/b/c/Third.cat"},
        {"$PLUGINS\\third.cat", model / "a/b/c/Third.cat"},
        // Three folders down and no further; a folder is not a unit.
        {"$PLUGINS\\Fourth.cat", std::nullopt},
        {"$PLUGINS\\folder.cat", std::nullopt},
        {"$PLUGINS\\", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(finder.find(c.fileName, model), c.expected) << c.fileName;
}

} // namespace
} // namespace talmo

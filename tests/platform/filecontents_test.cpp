#include "platform/filecontents.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/tempdir.h"

namespace talmo::platform {
namespace {

std::string readByStream(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FileContents, ReadsEveryByteOfFilesOfAnySize)
{
    test::TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string large(3 * 1024 * 1024 + 17, 'x');
    for (std::size_t i = 0; i < large.size(); i += 4093)
        large[i] = static_cast<char>(i % 256); // NUL and high bytes too
    const Case cases[] = {
        {"empty", ""},
        {"one", "a"},
        {"nul", std::string("a\0b\xFF", 4)},
        {"large", large},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file(c.name);
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::string contents = "left over";
        ASSERT_TRUE(readWholeFile(path, contents)) << c.name;
        EXPECT_EQ(contents, c.bytes) << c.name;
        // The head is the first bytes, or all of a shorter file.
        std::string head = "left over";
        ASSERT_TRUE(readFileHead(path, 4096, head)) << c.name;
        EXPECT_EQ(head, c.bytes.substr(0, 4096)) << c.name;
    }
}

TEST(FileContents, ReadsFilesThatGiveNoSize)
{
    // Files of the proc file system report a size of 0 and still hold text.
    std::string contents;
    ASSERT_TRUE(readWholeFile("/proc/self/mounts", contents));
    EXPECT_FALSE(contents.empty());
    EXPECT_EQ(contents, readByStream("/proc/self/mounts"));
}

TEST(FileContents, MissingFilesAndDirectoriesAreNotRead)
{
    test::TempDir dir;
    std::string contents;
    EXPECT_FALSE(readWholeFile(dir.file("missing"), contents));
    EXPECT_FALSE(readWholeFile(dir.path().string(), contents));
}

// Only regular files up to the size limit are read: a pipe with no writer (which blocked the
// window for ever) and a sparse file of 3 GiB (which ended in an allocation failure) are
// refused at once.
TEST(FileContents, PipesAndHugeFilesAreNotRead)
{
    test::TempDir dir;
    std::string contents;
    const std::string pipe = dir.file("model.mdl");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(readWholeFile(pipe, contents));
    EXPECT_FALSE(readFileHead(pipe, 64, contents));
    const std::string huge = dir.file("huge.mdl");
    { std::ofstream(huge) << "(object Petal"; }
    std::filesystem::resize_file(huge, 3ULL << 30);
    EXPECT_FALSE(readWholeFile(huge, contents));
    EXPECT_FALSE(readFileHead(huge, 64, contents));
    EXPECT_TRUE(contents.empty());
}

} // namespace
} // namespace talmo::platform

// The snapshot program as people run it: its files, its output and its exit status.
#include <png.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/tempdir.h"

namespace talmo {
namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs talmo-snapshot with the arguments (none may hold a single quote).
ProgramRun snapshot(const test::TempDir& dir, const std::vector<std::string>& arguments)
{
    std::string command = "'" TALMO_SNAPSHOT "' --log-dir '" + dir.path().string() + "'";
    for (const std::string& argument : arguments)
        command += " '" + argument + "'";
    command += " >'" + dir.file("stdout") + "' 2>'" + dir.file("stderr") + "'";
    ProgramRun run;
    const int result = std::system(command.c_str());
    run.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    run.out = test::readFile(dir.file("stdout"));
    run.err = test::readFile(dir.file("stderr"));
    return run;
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<png_byte> rgb;
};

// The PNG file decoded to RGB; no pixels when it is not a PNG.
Picture decode(const std::string& file)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return picture;
    image.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        picture.rgb.clear();
        return picture;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

// The share of the pixels that differ from the scene's clear colour (166, 166, 140).
double shownShare(const Picture& picture)
{
    std::size_t shown = 0;
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
        shown += std::abs(picture.rgb[i] - 166) > 2 || std::abs(picture.rgb[i + 1] - 166) > 2 ||
                 std::abs(picture.rgb[i + 2] - 140) > 2;
    return picture.rgb.empty() ? 0.0 : static_cast<double>(shown) / static_cast<double>(picture.rgb.size() / 3);
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// Every diagram of the sample models is written, named after the diagram, as a PNG of the
// asked size that shows the diagram; each file is printed once it is written.
TEST(ExportDiagrams, TheSampleModels)
{
    struct Case {
        const char* model;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {TALMO_EXAMPLES "/library.mdl",
         {"Borrow Item - Basic Flow.png", "Return Item - Basic Flow.png", "Use Cases.png", "Catalogue Classes.png",
          "Lending Classes.png", "Overview.png", "Main.png", "Deployment View.png"}},
        {TALMO_EXAMPLES "/library.xmi",
         {"Use Cases.png", "Overview.png", "Catalogue Classes.png", "Lending Classes.png",
          "Borrow Item - Basic Flow.png", "Return Item - Basic Flow.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        test::TempDir dir;
        const std::string folder = dir.file("pictures");
        const ProgramRun run = snapshot(dir, {"--export-diagrams", folder, c.model, "--size", "320x240", "--window"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        std::vector<std::string> expected;
        for (const std::string& file : c.files)
            expected.push_back(folder + "/" + file);
        EXPECT_EQ(lines(run.out), expected);
        std::size_t present = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            present += entry.is_regular_file();
        EXPECT_EQ(present, expected.size());
        for (const std::string& file : expected) {
            SCOPED_TRACE(file);
            const Picture picture = decode(file);
            EXPECT_EQ(picture.width, 320);
            EXPECT_EQ(picture.height, 240);
            EXPECT_GT(shownShare(picture), 0.3);
        }
    }
}

// The resolution a PNG file records, in pixels per metre; 0 when it records none.
unsigned pixelsPerMetre(const std::string& file)
{
    const std::string bytes = test::readFile(file);
    const std::size_t chunk = bytes.find("pHYs");
    if (chunk == std::string::npos || chunk + 13 > bytes.size())
        return 0;
    unsigned value = 0;
    for (std::size_t i = chunk + 4; i < chunk + 8; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

// The export makes pictures for documents unless asked for the window's look: white round the
// diagram, 1600x1200 unless a size is given, with their resolution recorded.
TEST(ExportDiagrams, PlainPicturesForDocuments)
{
    test::TempDir dir;
    const std::string plain = dir.file("plain"), window = dir.file("window");
    ASSERT_EQ(snapshot(dir, {"--export-diagrams", plain, TALMO_EXAMPLES "/library.mdl"}).status, 0);
    ASSERT_EQ(snapshot(dir, {"--export-diagrams", window, TALMO_EXAMPLES "/library.mdl", "--window", "--size", "320x240"})
                  .status,
              0);
    const Picture document = decode(plain + "/Lending Classes.png");
    ASSERT_EQ(document.width, 1600);
    ASSERT_EQ(document.height, 1200);
    // The corners are white, and most of the picture: no grid, no plane, no title bar.
    std::size_t white = 0;
    for (std::size_t i = 0; i + 2 < document.rgb.size(); i += 3)
        white += document.rgb[i] == 255 && document.rgb[i + 1] == 255 && document.rgb[i + 2] == 255;
    EXPECT_GT(static_cast<double>(white) / static_cast<double>(document.rgb.size() / 3), 0.8);
    EXPECT_EQ(document.rgb[0], 255);
    EXPECT_EQ(pixelsPerMetre(plain + "/Lending Classes.png"), 10000u);
    // The window's look: its clear colour round the plane, no resolution recorded.
    EXPECT_EQ(pixelsPerMetre(window + "/Lending Classes.png"), 0u);
    const Picture shown = decode(window + "/Lending Classes.png");
    ASSERT_FALSE(shown.rgb.empty());
    EXPECT_EQ(shown.rgb[0], 166);
}

// Pictures are not a user's actions: making them writes no action log, and the window's
// loading log stays as the window left it.
// Each kind of diagram of a small model gets its picture, and its figures show in their
// colours: the states' pale blue, the actions' pale green on the swimlanes' tint with a note's
// yellow, the components' orange, the nodes' lilac.
TEST(ExportDiagrams, EveryDiagramKindShowsItsFigures)
{
    test::TempDir dir;
    const std::string folder = dir.file("pictures");
    const ProgramRun run =
        snapshot(dir, {"--export-diagrams", folder, TALMO_TEST_DATA "/behaviour_diagrams.mdl", "--size", "640x480"});
    ASSERT_EQ(run.status, 0) << run.err;
    struct Colour {
        int r, g, b;
    };
    const struct {
        const char* file;
        std::vector<Colour> colours;
    } cases[] = {
        {"Door states.png", {{209, 227, 255}}},
        {"Opening.png", {{208, 243, 220}, {246, 253, 248}, {255, 255, 212}}},
        {"Parts.png", {{255, 227, 186}}},
        {"Site.png", {{219, 207, 243}}},
        {"Doors at work.png", {}},
        {"Main.png", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Picture picture = decode(folder + "/" + c.file);
        ASSERT_EQ(picture.width, 640);
        for (const Colour& colour : c.colours) {
            std::size_t near = 0;
            for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
                near += std::abs(picture.rgb[i] - colour.r) <= 4 && std::abs(picture.rgb[i + 1] - colour.g) <= 4 &&
                        std::abs(picture.rgb[i + 2] - colour.b) <= 4;
            EXPECT_GT(near, 200u) << colour.r << "," << colour.g << "," << colour.b;
        }
    }
}

// A replay writes a numbered frame for each step of the session's time, the camera where the
// record had it: the last frame differs from the first, where the camera stood at home.
TEST(Replay, FramesOfARecordedSession)
{
    test::TempDir dir;
    const std::string record = dir.file("session_20261216_080000.jsonl");
    {
        std::ofstream out(record, std::ios::binary);
        out << R"({"format":"talmo-session/1","model":")" TALMO_EXAMPLES R"(/library.mdl","model_sha256":"","started":"2026-12-16T08:00:00Z","view":[160,120],"version":"0.1.0"})" "\n"
            << R"({"t":0.0,"cam":[0,0,200],"rot":[0,0,0]})" "\n"
            << R"({"t":1.0,"cam":[0,-35,60],"rot":[-10,0,0]})" "\n";
    }
    const std::string folder = dir.file("frames");
    const ProgramRun run = snapshot(dir, {"--replay", record, "--frames", folder, "--fps", "4", "--size", "160x120"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "5 frames in " + folder + "\n");
    std::vector<Picture> frames;
    for (int i = 1; i <= 5; ++i)
        frames.push_back(decode(folder + "/frame_0000" + std::to_string(i) + ".png"));
    for (const Picture& frame : frames) {
        EXPECT_EQ(frame.width, 160);
        EXPECT_EQ(frame.height, 120);
    }
    EXPECT_NE(frames.front().rgb, frames.back().rgb);
}

TEST(SnapshotLogs, PicturesLeaveTheLogsAlone)
{
    test::TempDir dir;
    const std::string loading = dir.file("TiedostonAvaus.log");
    { std::ofstream(loading) << "the window's last load\n"; }
    ASSERT_EQ(snapshot(dir, {"--snapshot", dir.file("home.png"), TALMO_EXAMPLES "/library.mdl", "--size", "64x48"}).status, 0);
    ASSERT_EQ(snapshot(dir, {"--export-diagrams", dir.file("pictures"), TALMO_EXAMPLES "/library.mdl", "--size", "64x48"})
                  .status,
              0);
    EXPECT_EQ(test::readFile(loading), "the window's last load\n");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("log_")) << entry.path();
}

// A picture that cannot be written stops the export with its name; a folder that cannot be
// made is named too.
TEST(ExportDiagrams, WhatCannotBeWrittenIsNamed)
{
    test::TempDir dir;
    const std::string folder = dir.file("pictures");
    std::filesystem::create_directories(folder + "/Use Cases.png");
    ProgramRun run = snapshot(dir, {"--export-diagrams", folder, TALMO_EXAMPLES "/library.mdl", "--size", "64x48"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "talmo: " + folder + "/Use Cases.png: cannot write the picture (Is a directory)\n");
    EXPECT_EQ(lines(run.out), (std::vector<std::string>{folder + "/Borrow Item - Basic Flow.png",
                                                        folder + "/Return Item - Basic Flow.png"}));

    test::writeFile(dir.file("plain"), "not a folder");
    run = snapshot(dir, {"--export-diagrams", dir.file("plain") + "/pictures", TALMO_EXAMPLES "/library.mdl"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("talmo: " + dir.file("plain") + "/pictures: cannot make the folder (", 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
}

// --show flies to a diagram that hangs closed below a use case before the picture is taken;
// an unknown name is an error that names it.
TEST(SnapshotShow, ANamedDiagramOrAnUnknownName)
{
    test::TempDir dir;
    const std::string home = dir.file("home.png"), shown = dir.file("shown.png");
    ASSERT_EQ(snapshot(dir, {"--snapshot", home, TALMO_EXAMPLES "/library.mdl", "--size", "160x120"}).status, 0);
    const ProgramRun run = snapshot(dir, {"--snapshot", shown, TALMO_EXAMPLES "/library.mdl", "--size", "160x120", "--show",
                                   "Borrow Item - Basic Flow"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const Picture before = decode(home), after = decode(shown);
    EXPECT_EQ(after.width, 160);
    EXPECT_EQ(after.height, 120);
    // Another view altogether: a fifth of the pixels or more differ by more than rounding.
    ASSERT_EQ(before.rgb.size(), after.rgb.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 2 < before.rgb.size(); i += 3) {
        int difference = 0;
        for (std::size_t c = 0; c < 3; ++c)
            difference += std::abs(int{before.rgb[i + c]} - int{after.rgb[i + c]});
        differing += difference > 24;
    }
    EXPECT_GT(differing * 5, before.rgb.size() / 3);

    const ProgramRun unknown = snapshot(dir, {"--snapshot", dir.file("none.png"), TALMO_EXAMPLES "/library.mdl", "--show",
                                       "Nobody"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, "talmo: " TALMO_EXAMPLES "/library.mdl: no diagram or element named \"Nobody\" is shown\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.png")));
}

} // namespace
} // namespace talmo

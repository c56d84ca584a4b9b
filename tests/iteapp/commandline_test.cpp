/*
 * Checks how an argument list becomes a CommandLine: the mode, the operands, the option values,
 * and the error text when a combination is refused. A local helper puts the program name in front,
 * so the tests list what a user would type after it. Plain acceptance and refusal are tables of
 * rows, while modes with options of their own get separate tests that look at more fields. An
 * empty error string marks success. Error messages are compared word for word, so rewording one
 * means changing its row here.
 */
#include "iteapp/commandline.h"

#include <gtest/gtest.h>

#include <vector>

namespace talmo {
namespace {

// Takes the list by value because it inserts into it; the caller's row stays as it was and can
// still be used for trace output.
CommandLine parse(std::vector<const char*> arguments)
{
    // The parser gets an argv in the usual shape, with the program name at index 0. No null
    // pointer follows the last argument, so the count passed along is what bounds the array.
    arguments.insert(arguments.begin(), "talmo");
    return CommandLine::parse(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLine, Accepted)
{
    struct Case {
        std::vector<const char*> arguments;
        CommandLine::Mode mode;
        const char* file;
        const char* logDir;
    };
    // Options may stand before or after the model, and --log-dir takes its value as the next
    // argument or after an equals sign. A bare "--" ends the options, so "--odd-name.mdl" becomes
    // the file. Help still records a file given with it, whereas the operand of --session-stats
    // does not go into file.
    const Case cases[] = {
        {{}, CommandLine::Mode::View, "", ""},
        {{"model.mdl"}, CommandLine::Mode::View, "model.mdl", ""},
        {{"--log-dir", "/logs", "a.xmi"}, CommandLine::Mode::View, "a.xmi", "/logs"},
        {{"a.xmi", "--log-dir=/logs"}, CommandLine::Mode::View, "a.xmi", "/logs"},
        {{"--", "--odd-name.mdl"}, CommandLine::Mode::View, "--odd-name.mdl", ""},
        {{"--help"}, CommandLine::Mode::Help, "", ""},
        {{"-h", "x.mdl"}, CommandLine::Mode::Help, "x.mdl", ""},
        {{"--version"}, CommandLine::Mode::Version, "", ""},
        {{"--info", "m.mdl"}, CommandLine::Mode::Info, "m.mdl", ""},
        {{"a.xmi", "--dump"}, CommandLine::Mode::Dump, "a.xmi", ""},
        {{"--session-stats", "s.jsonl"}, CommandLine::Mode::SessionStats, "", ""},
    };
    for (const Case& c : cases) {
        // The first row has no arguments, and indexing an empty vector is undefined, hence the
        // guard.
        SCOPED_TRACE(c.arguments.empty() ? "none" : c.arguments[0]);
        const CommandLine line = parse(c.arguments);
        EXPECT_EQ(line.error, "");
        EXPECT_EQ(line.mode, c.mode);
        EXPECT_EQ(line.file, c.file);
        EXPECT_EQ(line.logDir, c.logDir);
    }
}

TEST(CommandLine, Rejected)
{
    struct Case {
        std::vector<const char*> arguments;
        const char* error;
    };
    // An option at the end of the line, with no value after it, gets the same message as one with
    // a bad value. For --size, a missing height, a zero width, a number too large to hold and
    // trailing letters are all refused. Several of these rows name no model either, yet the
    // message is about the option's value.
    const Case cases[] = {
        {{"--log-dir"}, "talmo: --log-dir needs a directory"},
        {{"--log-dir="}, "talmo: --log-dir needs a directory"},
        {{"--log-dir", ""}, "talmo: --log-dir needs a directory"},
        {{"a.mdl", "b.mdl"}, "talmo: give at most one model file"},
        {{"--frobnicate"}, "talmo: unknown option '--frobnicate' (see talmo --help)"},
        {{"--info"}, "talmo: --info and --dump need a model file"},
        {{"--snapshot"}, "talmo: --snapshot needs an output file (talmo --snapshot OUT.png FILE)"},
        {{"--snapshot", "out.png"}, "talmo: --snapshot needs a model file (talmo --snapshot OUT.png FILE)"},
        {{"--size", "800", "m.mdl"}, "talmo: --size needs WIDTHxHEIGHT, for example 1024x768"},
        {{"--size", "0x600", "m.mdl"}, "talmo: --size needs WIDTHxHEIGHT, for example 1024x768"},
        {{"--size", "99999999999x600"}, "talmo: --size needs WIDTHxHEIGHT, for example 1024x768"},
        {{"--size", "800x600px"}, "talmo: --size needs WIDTHxHEIGHT, for example 1024x768"},
        {{"--size"}, "talmo: --size needs WIDTHxHEIGHT, for example 1024x768"},
        {{"--frames", "-1"}, "talmo: --frames needs a number from 1 to 100000"},
        {{"--frames"}, "talmo: --frames needs a number from 1 to 100000"},
        {{"--export-diagrams"}, "talmo: --export-diagrams needs a folder (talmo --export-diagrams DIR FILE)"},
        {{"--export-diagrams", "pictures"}, "talmo: --export-diagrams needs a model file (talmo --export-diagrams DIR FILE)"},
        {{"--snapshot", "o.png", "--export-diagrams", "d", "m.mdl"}, "talmo: give either --snapshot or --export-diagrams"},
        {{"--snapshot", "o.png", "m.mdl", "--show"}, "talmo: --show needs the name of a diagram or element"},
        {{"--snapshot", "o.png", "m.mdl", "--show", ""}, "talmo: --show needs the name of a diagram or element"},
        {{"m.mdl", "--show", "Main"}, "talmo: --show goes with --snapshot (talmo --snapshot OUT.png FILE --show NAME)"},
        {{"--export-diagrams", "d", "m.mdl", "--show", "Main"},
         "talmo: --show goes with --snapshot (talmo --snapshot OUT.png FILE --show NAME)"},
        {{"--session-stats"}, "talmo: --session-stats needs one or more session records (talmo --session-stats SESSION.jsonl...)"},
        {{"m.mdl", "--per-diagram"}, "talmo: --per-diagram goes with --session-stats"},
    };
    for (const Case& c : cases) {
        // Needs no guard for an empty list, because each row has at least one argument; a new row
        // must keep to that.
        SCOPED_TRACE(c.arguments[0]);
        EXPECT_EQ(parse(c.arguments).error, c.error);
    }
}

// The help names where the logs really go: the user's own state folder, not a shared one.
TEST(CommandLine, HelpNamesTheLogPlace)
{
    const std::string help = CommandLine::helpText();
    EXPECT_NE(help.find("$XDG_STATE_HOME/talmo, ~/.local/state/talmo"), std::string::npos);
    EXPECT_EQ(help.find("/tmp"), std::string::npos);
}

// Session statistics read any number of records.
TEST(CommandLine, SessionStatsOptions)
{
    // The flag stands between two records on purpose: "c.jsonl" after it must still be collected,
    // and the records keep the order in which they were typed.
    const CommandLine line = parse({"--session-stats", "a.jsonl", "b.jsonl", "--per-diagram", "c.jsonl"});
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.mode, CommandLine::Mode::SessionStats);
    EXPECT_EQ(line.sessions, (std::vector<std::string>{"a.jsonl", "b.jsonl", "c.jsonl"}));
    EXPECT_TRUE(line.perDiagram);
    EXPECT_EQ(line.file, "");
}

// A replay plays one record, on its own model or the one given, into a folder of frames.
TEST(CommandLine, ReplayOptions)
{
    // In this mode the first operand is the record and the second the model. The value of --frames
    // is a folder here, so "out" is accepted although it is not a number.
    const CommandLine line = parse({"--replay", "s.jsonl", "m.mdl", "--frames", "out", "--fps", "25"});
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.mode, CommandLine::Mode::Replay);
    EXPECT_EQ(line.sessions, (std::vector<std::string>{"s.jsonl"}));
    EXPECT_EQ(line.file, "m.mdl");
    EXPECT_EQ(line.framesDir, "out");
    EXPECT_EQ(line.fps, 25);
    // A snapshot's --frames is still a number.
    EXPECT_EQ(parse({"--snapshot", "o.png", "m.mdl", "--frames", "3"}).frames, 3);
    // In the first row the option after --replay must not be taken for the record. In the second,
    // another .jsonl operand is refused instead of being used as the model. In the third, 0 lies
    // just below the lowest accepted rate.
    const struct {
        std::vector<const char*> arguments;
        const char* error;
    } rejected[] = {
        {{"--replay", "--frames", "out"}, "talmo: --replay needs a session record (talmo --replay SESSION.jsonl [MODEL] [--frames DIR])"},
        {{"--replay", "a.jsonl", "b.jsonl", "--frames", "out"}, "talmo: --replay plays one session record, on at most one model"},
        {{"--replay", "a.jsonl", "--fps", "0", "--frames", "out"}, "talmo: --fps needs a number from 1 to 100"},
    };
    for (const auto& r : rejected)
        EXPECT_EQ(parse(r.arguments).error, r.error);
    // Without frames the window plays it.
    const CommandLine window = parse({"--replay", "a.jsonl"});
    EXPECT_EQ(window.error, "");
    EXPECT_EQ(window.framesDir, "");
}

TEST(CommandLine, SnapshotOptions)
{
    const CommandLine plain = parse({"--snapshot", "out.png", "m.mdl"});
    EXPECT_EQ(plain.error, "");
    EXPECT_EQ(plain.mode, CommandLine::Mode::Snapshot);
    EXPECT_EQ(plain.snapshotFile, "out.png");
    EXPECT_EQ(plain.file, "m.mdl");
    // No --size was given, so these are the defaults.
    EXPECT_EQ(plain.width, 1024);
    EXPECT_EQ(plain.height, 768);

    // The model comes first and --snapshot after --size, which shows that the mode does not have
    // to be known before the other options are read.
    const CommandLine sized = parse({"m.xmi", "--size", "640x480", "--snapshot", "o.png", "--frames", "3"});
    EXPECT_EQ(sized.error, "");
    EXPECT_EQ(sized.mode, CommandLine::Mode::Snapshot);
    EXPECT_EQ(sized.width, 640);
    EXPECT_EQ(sized.height, 480);
    EXPECT_EQ(sized.frames, 3);
}

TEST(CommandLine, ExportAndShowOptions)
{
    // --size applies to exported pictures as well as to snapshots.
    const CommandLine exported = parse({"--export-diagrams", "out/pictures", "m.mdl", "--size", "640x480"});
    EXPECT_EQ(exported.error, "");
    EXPECT_EQ(exported.mode, CommandLine::Mode::ExportDiagrams);
    EXPECT_EQ(exported.exportDir, "out/pictures");
    EXPECT_EQ(exported.file, "m.mdl");
    EXPECT_EQ(exported.width, 640);
    EXPECT_EQ(exported.height, 480);

    // A name may look like an option or hold blanks and any letters.
    const CommandLine shown = parse({"--snapshot", "o.png", "--show", "-Borrow Item: Перечень", "m.mdl"});
    EXPECT_EQ(shown.error, "");
    EXPECT_EQ(shown.mode, CommandLine::Mode::Snapshot);
    // The argument after --show is taken as it stands, so the leading dash does not make it an
    // unknown option, and the model after it is still found.
    EXPECT_EQ(shown.showName, "-Borrow Item: Перечень");
    EXPECT_EQ(shown.file, "m.mdl");
}

} // namespace
} // namespace talmo

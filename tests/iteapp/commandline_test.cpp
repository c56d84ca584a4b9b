#include "iteapp/commandline.h"

#include <gtest/gtest.h>

#include <vector>

namespace talmo {
namespace {

CommandLine parse(std::vector<const char*> arguments)
{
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
    };
    for (const Case& c : cases) {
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
    const Case cases[] = {
        {{"--log-dir"}, "talmo: --log-dir needs a directory"},
        {{"--log-dir="}, "talmo: --log-dir needs a directory"},
        {{"--log-dir", ""}, "talmo: --log-dir needs a directory"},
        {{"a.mdl", "b.mdl"}, "talmo: give at most one model file"},
        {{"--frobnicate"}, "talmo: unknown option '--frobnicate' (see talmo --help)"},
        {{"--info"}, "talmo: --info and --dump need a model file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        EXPECT_EQ(parse(c.arguments).error, c.error);
    }
}

} // namespace
} // namespace talmo

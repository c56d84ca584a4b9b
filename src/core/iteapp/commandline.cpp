#include "iteapp/commandline.h"

#include <string_view>

namespace talmo {

CommandLine CommandLine::parse(int argc, const char* const* argv)
{
    CommandLine result;
    bool optionsEnded = false;
    for (int i = 1; i < argc && result.error.empty(); ++i) {
        const std::string_view argument = argv[i];
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            if (!result.file.empty())
                result.error = "talmo: give at most one model file";
            result.file = argument;
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            result.mode = Mode::Help;
        } else if (argument == "--version" || argument == "-v") {
            result.mode = Mode::Version;
        } else if (argument == "--info" || argument == "--dump") {
            result.mode = argument == "--info" ? Mode::Info : Mode::Dump;
        } else if (argument == "--log-dir") {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty())
                result.error = "talmo: --log-dir needs a directory";
            else
                result.logDir = argv[++i];
        } else if (argument.starts_with("--log-dir=")) {
            result.logDir = argument.substr(10);
            if (result.logDir.empty())
                result.error = "talmo: --log-dir needs a directory";
        } else {
            result.error = "talmo: unknown option '" + std::string(argument) + "' (see talmo --help)";
        }
    }
    if (result.error.empty() && (result.mode == Mode::Info || result.mode == Mode::Dump) && result.file.empty())
        result.error = "talmo: --info and --dump need a model file";
    return result;
}

std::string CommandLine::helpText()
{
    return "Usage: talmo [options] [FILE]\n"
           "       talmo --info FILE | --dump FILE\n"
           "A 3D viewer for UML models: Rose petal files (.mdl) and XMI files (.xml, .xmi).\n"
           "\n"
           "  FILE               the model to open at start\n"
           "  --info FILE        print a summary of the model and exit (no display needed)\n"
           "  --dump FILE        print the built space as JSON and exit (no display needed)\n"
           "  --log-dir DIR      write the action logs to DIR (default: $TALMO_LOG_DIR, else /tmp)\n"
           "  -h, --help         show this text and exit\n"
           "  -v, --version      show the version and exit\n";
}

} // namespace talmo

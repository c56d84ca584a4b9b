/*
 * Turns the program's arguments into one CommandLine value and holds the help text. The arguments
 * are walked once, storing options as they come and setting file names aside; only then, with the
 * mode known, are the names shared out as session records and model, and the combinations checked.
 * The error string steers all this: the first message ends the walk, and the later checks run only
 * while it is empty. Nothing is printed and no file is opened here, so a caller has to look at
 * error before it uses the rest.
 */
#include "iteapp/commandline.h"

#include <charconv>
#include <string_view>

namespace talmo {

// Succeeds only when the whole text is a decimal integer within low..high, both included. The
// value is written only then, so a refused text leaves the caller's default in place.
bool CommandLine::readNumber(std::string_view text, int low, int high, int& value)
{
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars reports an empty text or a number too large for an int as an error, and accepts
    // neither leading spaces nor a plus sign. It stops without an error at the first character
    // that is no digit, so the test of end is what refuses "12a", which would otherwise read as
    // 12.
    if (error != std::errc() || end != text.data() + text.size() || number < low || number > high)
        return false;
    value = number;
    return true;
}

namespace {

// "WxH" with both sides 1..16384.
bool readSize(std::string_view text, int& width, int& height)
{
    const std::size_t x = text.find('x');
    // "1024x768" is split at index 4 into "1024" and "768"; in "800x600x2" the second part is
    // "600x2", which readNumber refuses. The width is already stored when the height is refused,
    // so parse has to report an error on false.
    return x != std::string_view::npos && CommandLine::readNumber(text.substr(0, x), 1, 16384, width) &&
           CommandLine::readNumber(text.substr(x + 1), 1, 16384, height);
}

} // namespace

CommandLine CommandLine::parse(int argc, const char* const* argv)
{
    CommandLine result;
    bool optionsEnded = false;
    std::string_view plainOption; // --plain or --window, the last given
    std::vector<std::string> positionals; // the files named, in order
    // Starts behind the program's name. An option that takes a value moves i on itself, so that
    // the value is not read again as an option or a file name.
    for (int i = 1; i < argc && result.error.empty(); ++i) {
        const std::string_view argument = argv[i];
        // An empty argument and a lone "-" count as file names. The test for empty has to come
        // before argument[0], since an empty view has no first character.
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            positionals.emplace_back(argument);
        } else if (argument == "--") {
            // From here on a name may begin with a dash: "talmo -- -old.mdl" opens "-old.mdl".
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            // There is one mode, so among several mode options the last one given decides. The
            // walk goes on after this one too: an unknown option behind --help still sets error.
            result.mode = Mode::Help;
        } else if (argument == "--version" || argument == "-v") {
            result.mode = Mode::Version;
        } else if (argument == "--info" || argument == "--dump") {
            result.mode = argument == "--info" ? Mode::Info : Mode::Dump;
        } else if (argument == "--snapshot") {
            // The count is tested first because argv holds no string at argc. The value is taken
            // as it stands, even when it begins with a dash; the other options that take a file,
            // folder or name work the same way.
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty())
                result.error = "talmo: --snapshot needs an output file (talmo --snapshot OUT.png FILE)";
            else
                result.snapshotFile = argv[++i];
            result.mode = Mode::Snapshot;
        } else if (argument == "--export-diagrams") {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty())
                result.error = "talmo: --export-diagrams needs a folder (talmo --export-diagrams DIR FILE)";
            else
                result.exportDir = argv[++i];
            result.mode = Mode::ExportDiagrams;
        } else if (argument == "--show") {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty())
                result.error = "talmo: --show needs the name of a diagram or element";
            else
                result.showName = argv[++i];
        } else if (argument == "--trail") {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty())
                result.error = "talmo: --trail needs an output file (talmo --trail OUT.png SESSION.jsonl... [MODEL])";
            else
                result.trailFile = argv[++i];
            result.mode = Mode::Trail;
        } else if (argument == "--session-stats") {
            result.mode = Mode::SessionStats;
        } else if (argument == "--per-diagram") {
            // Only noted here. Whether it fits the mode is checked after the loop, since the mode
            // option may come later on the line.
            result.perDiagram = true;
        } else if (argument == "--overview") {
            result.overview = true;
        } else if (argument == "--plain" || argument == "--window") {
            plainOption = argument;
        } else if (argument == "--size") {
            if (i + 1 >= argc || !readSize(argv[i + 1], result.width, result.height))
                result.error = "talmo: --size needs WIDTHxHEIGHT, for example 1024x768";
            // Remembered apart from the numbers, so that a plain export can tell a size that was
            // asked for from the default one.
            result.sizeGiven = true;
            ++i;
        } else if (argument == "--frames") {
            // A number of frames for a snapshot; a replay's folder of frames.
            const std::string_view next = i + 1 < argc ? std::string_view(argv[i + 1]) : std::string_view();
            // A number in range is stored by readNumber and passes both tests. A text with any
            // character besides digits and signs, such as "out" or "12a", is a folder; "0", "-5"
            // and "200000" look like numbers but are out of range, so they give the error instead
            // of naming a folder.
            if (!next.empty() && !readNumber(next, 1, 100000, result.frames) &&
                next.find_first_not_of("0123456789-+") != std::string_view::npos)
                result.framesDir = next;
            else if (next.empty() || !readNumber(next, 1, 100000, result.frames))
                result.error = "talmo: --frames needs a number from 1 to 100000";
            ++i;
        } else if (argument == "--fps") {
            if (i + 1 >= argc || !readNumber(argv[i + 1], 1, 100, result.fps))
                result.error = "talmo: --fps needs a number from 1 to 100";
            ++i;
        } else if (argument == "--replay") {
            // Takes no value of its own: the record and the model are picked from the file names
            // after the loop.
            result.mode = Mode::Replay;
        } else if (argument == "--log-dir") {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty())
                result.error = "talmo: --log-dir needs a directory";
            else
                result.logDir = argv[++i];
        } else if (argument.starts_with("--log-dir=")) {
            // The prefix "--log-dir=" is 10 characters long, so "--log-dir=logs" leaves "logs".
            result.logDir = argument.substr(10);
            if (result.logDir.empty())
                result.error = "talmo: --log-dir needs a directory";
        } else {
            result.error = "talmo: unknown option '" + std::string(argument) + "' (see talmo --help)";
        }
    }
    // Session statistics read any number of records; the trail too, and at most one model
    // (the file that is no .jsonl); everything else opens one model.
    if (result.error.empty() && result.mode == Mode::SessionStats) {
        // Every name is taken as a record here, whatever its ending.
        result.sessions = positionals;
        if (result.sessions.empty())
            result.error = "talmo: --session-stats needs one or more session records (talmo --session-stats SESSION.jsonl...)";
    } else if (result.error.empty() && result.mode == Mode::Replay) {
        for (const std::string& named : positionals) {
            // The first .jsonl name is the record and the first other name the model, in either
            // order; a second of either kind falls through to the error.
            if (named.ends_with(".jsonl") && result.sessions.empty())
                result.sessions.push_back(named);
            else if (result.file.empty() && !named.ends_with(".jsonl"))
                result.file = named;
            else
                result.error = "talmo: --replay plays one session record, on at most one model";
        }
        if (result.error.empty() && result.sessions.empty())
            result.error = "talmo: --replay needs a session record (talmo --replay SESSION.jsonl [MODEL] [--frames DIR])";
    } else if (result.error.empty() && result.mode == Mode::Trail) {
        for (const std::string& named : positionals) {
            // The ending alone tells records from the model, and the match is case-sensitive:
            // "a.JSONL" counts as a model.
            if (named.ends_with(".jsonl"))
                result.sessions.push_back(named);
            else if (result.file.empty())
                result.file = named;
            else
                result.error = "talmo: give at most one model file";
        }
        if (result.error.empty() && result.sessions.empty())
            result.error = "talmo: --trail needs one or more session records (talmo --trail OUT.png SESSION.jsonl... [MODEL])";
    } else if (result.error.empty() && positionals.size() > 1) {
        result.error = "talmo: give at most one model file";
    } else if (!positionals.empty()) {
        // Also reached in any mode when error is already set, as each branch above asks for an
        // empty one; the message still stands.
        result.file = positionals.front();
    }
    // From here on the order of the checks decides which message is given when several would
    // apply.
    if (result.error.empty() && result.perDiagram && result.mode != Mode::SessionStats)
        result.error = "talmo: --per-diagram goes with --session-stats";
    if (result.error.empty() && (result.mode == Mode::Info || result.mode == Mode::Dump) && result.file.empty())
        result.error = "talmo: --info and --dump need a model file";
    if (result.error.empty() && result.mode == Mode::Snapshot && result.file.empty())
        result.error = "talmo: --snapshot needs a model file (talmo --snapshot OUT.png FILE)";
    if (result.error.empty() && result.mode == Mode::ExportDiagrams && result.file.empty())
        result.error = "talmo: --export-diagrams needs a model file (talmo --export-diagrams DIR FILE)";
    // The mode holds only the later of the two options, so the stored names have to show that both
    // were given.
    if (result.error.empty() && !result.snapshotFile.empty() && !result.exportDir.empty())
        result.error = "talmo: give either --snapshot or --export-diagrams";
    if (result.error.empty() && !result.showName.empty() && result.mode != Mode::Snapshot)
        result.error = "talmo: --show goes with --snapshot (talmo --snapshot OUT.png FILE --show NAME)";
    if (result.error.empty() && result.overview && result.mode != Mode::Snapshot)
        result.error = "talmo: --overview goes with --snapshot (talmo --snapshot OUT.png FILE --overview)";
    // The two checks above have already confined both options to a snapshot.
    if (result.error.empty() && result.overview && !result.showName.empty())
        result.error = "talmo: give either --show or --overview";
    if (result.error.empty() && !plainOption.empty() && result.mode != Mode::Snapshot &&
        result.mode != Mode::ExportDiagrams)
        result.error = "talmo: " + std::string(plainOption) + " goes with --snapshot or --export-diagrams";
    // Without --plain or --window the mode decides: an export is plain, anything else is not. With
    // both given, the last one counts, so "--plain --window" yields false.
    result.plain = plainOption.empty() ? result.mode == Mode::ExportDiagrams : plainOption == "--plain";
    // An export with --window, or with a --size of its own, keeps the width and height it has.
    if (result.plain && result.mode == Mode::ExportDiagrams && !result.sizeGiven) {
        result.width = 1600;
        result.height = 1200;
    }
    return result;
}

// One string literal joined from adjacent pieces. The limits, defaults and rules it quotes are not
// taken from the code, so a change in parse, such as to the 1600x1200 of a plain export, has to be
// repeated here.
std::string CommandLine::helpText()
{
    // Descriptions begin 21 characters into the line; an option too long for that stands on a line
    // of its own with its description below.
    return "Usage: talmo [options] [FILE]\n"
           "       talmo --info FILE | --dump FILE\n"
           "       talmo --snapshot OUT.png FILE [--size WxH] [--frames N] [--show NAME | --overview]\n"
           "       talmo --export-diagrams DIR FILE [--size WxH] [--window]\n"
           "       talmo --session-stats SESSION.jsonl... [--per-diagram]\n"
           "       talmo --trail OUT.png SESSION.jsonl... [MODEL] [--size WxH]\n"
           "       talmo --replay SESSION.jsonl [MODEL] [--frames DIR [--fps N] [--size WxH]]\n"
           "A 3D viewer for UML models: Rose petal files (.mdl) and XMI files (.xml, .xmi).\n"
           "\n"
           "  FILE               the model to open at start\n"
           "  --info FILE        print a summary of the model and exit (no display needed)\n"
           "  --dump FILE        print the built space as JSON and exit (no display needed)\n"
           "  --snapshot OUT.png FILE\n"
           "                     render FILE as the window shows it after opening, without a\n"
           "                     display, and write the picture to OUT.png\n"
           "  --show NAME        before the snapshot, fly to the diagram or element of that\n"
           "                     name as its menu's \"Show\" does, opening the diagrams above it\n"
           "  --overview         before the snapshot, fly to where every diagram is in view,\n"
           "                     as the O key does\n"
           "  --export-diagrams DIR FILE\n"
           "                     write one PNG per diagram of FILE (every kind but packages)\n"
           "                     into DIR, each as its maximise button shows it, without a\n"
           "                     display; the file names come from the diagram names\n"
           "  --plain            pictures for documents: white, the diagram's name as a\n"
           "                     heading, no title-bar boxes or background grid, framed to the\n"
           "                     diagram's content, members shown (the export's default)\n"
           "  --window           the export's pictures as the window shows the diagrams\n"
           "  --size WxH         the pictures' size in pixels (default 1024x768; 1600x1200 for\n"
           "                     a plain export)\n"
           "  --frames N         frames of 25 ms run before the snapshot (default 80)\n"
           "  --log-dir DIR      write the action logs to DIR (default: $TALMO_LOG_DIR, else\n"
           "                     $XDG_STATE_HOME/talmo, ~/.local/state/talmo when it is unset)\n"
           "  -h, --help         show this text and exit\n"
           "  --replay SESSION.jsonl [MODEL]\n"
           "                     play a recorded session in the window (space pauses, + and -\n"
           "                     change the speed); with --frames DIR, write its frames as\n"
           "                     numbered PNGs into DIR, --fps N a second (default 10)\n"
           "  --trail OUT.png SESSION.jsonl... [MODEL]\n"
           "                     draw the model from the overview with each session's camera\n"
           "                     path and numbered marks at its object commands (MODEL: the\n"
           "                     first record's model when not given)\n"
           "  --session-stats SESSION.jsonl...\n"
           "                     print CSV statistics of session records, one row each\n"
           "  --per-diagram      with --session-stats: a row per session and diagram visited\n"
           "  -v, --version      show the version and exit\n";
}

} // namespace talmo

// The program's command line, read without any window system so that the options that
// print and exit work on machines without a display.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talmo {

struct CommandLine {
    enum class Mode { View, Help, Version, Info, Dump, Snapshot, ExportDiagrams, SessionStats, Trail, Replay };

    Mode mode = Mode::View;
    std::string file;   // the model to open; empty for none
    std::string logDir; // --log-dir; empty for the default
    std::string error;  // set when the arguments cannot be used; the text to print
    // --snapshot OUT.png, with --size WxH, --frames N and --show NAME.
    std::string snapshotFile;
    std::string showName; // the diagram or element to fly to first; empty for none
    bool overview = false; // --overview: fly to where every diagram is in view first
    // Pictures for documents (--plain): the export's default, --window for the window's look.
    bool plain = false;
    bool sizeGiven = false; // --size was given; a plain export is 1600x1200 otherwise
    // --export-diagrams DIR: one picture per diagram, of --size WxH.
    std::string exportDir;
    int width = 1024;
    int height = 768;
    int frames = 80; // 25 ms frames: the warm-up and the opening animations have ended
    // --replay SESSION.jsonl [MODEL] --frames DIR [--fps N]: the folder of the frames and how
    // many a second of the session.
    std::string framesDir;
    int fps = 10;
    // --trail OUT.png SESSION.jsonl... [MODEL]: the picture to write.
    std::string trailFile;
    // --session-stats and --trail: the session records, and --per-diagram for the statistics'
    // second table.
    std::vector<std::string> sessions;
    bool perDiagram = false;

    static CommandLine parse(int argc, const char* const* argv);
    static std::string helpText();
    // A whole decimal number in [low, high] into value; false, leaving value, otherwise.
    static bool readNumber(std::string_view text, int low, int high, int& value);
};

} // namespace talmo

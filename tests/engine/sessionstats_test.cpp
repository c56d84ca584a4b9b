// Session records read back, and the statistics drawn from them.
#include "engine/sessionstats.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/tempdir.h"
#include "uml/umlcodes.h"

namespace talmo {
namespace {

// A record as the viewer writes it: two diagrams' worth of looking round, keys and commands;
// its last line cut short, as when the program ends mid-line.
const char* const record = R"({"format":"talmo-session/1","model":"/m/library.mdl","model_sha256":"ab","started":"2026-12-16T08:00:00Z","view":[800,600],"version":"0.1.0"}
{"t":0.0,"event":"file","text":"Tiedosto /m/library.mdl otettu käsittelyyn","object":null,"type":null,"action":null,"source":null,"instance":null}
{"t":0.5,"cam":[0,0,200],"rot":[0,0,0]}
{"t":1.0,"cam":[0,0,50],"rot":[0,0,0]}
{"t":1.5,"event":"key","text":"Näppäimistö : Zoom in","object":null,"type":null,"action":null,"source":null,"instance":null}
{"t":2.0,"event":"object","text":"Loan<luokka> - zoom in - hiiren komento","object":"Loan","type":5,"action":45,"source":39,"instance":7}
{"t":4.0,"cam":[100,0,30],"rot":[0,0,0]}
{"t":5.0,"cam":[0,0,40],"rot":[0,0,0]}
{"t":6.0,"event":"object","text":"Book, Copy<luokka> - zoom in - hiiren komento","object":"Book, Copy","type":5,"action":45,"source":39,"instance":9}
{"t":6.5,"event":"toolbar","text":"Työkalupalkki komento - yleiskuva","object":null,"type":null,"action":null,"source":null,"instance":null}
{"t":8.0,"cam":[0,0,-40],"rot":[0,180,0]}
{"t":9.0,"event":"window","text":"focus out","object":null,"type":null,"action":null,"source":null,"instance":null}
{"t":9.5,"cam":[0,0,-40],)";

class SessionStatsTest : public testing::Test {
protected:
    std::string write(const std::string& name, const std::string& text)
    {
        const std::string path = dir.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    test::TempDir dir;
};

TEST_F(SessionStatsTest, ARecordReadBack)
{
    std::string error;
    const std::optional<SessionData> session = readSession(write("s.jsonl", record), error);
    ASSERT_TRUE(session) << error;
    EXPECT_EQ(session->model, "/m/library.mdl");
    EXPECT_EQ(session->viewWidth, 800);
    EXPECT_EQ(session->samples.size(), 5u); // the cut line is left out
    ASSERT_EQ(session->events.size(), 6u);
    EXPECT_EQ(session->events[2].object, "Loan");
    EXPECT_EQ(session->events[2].instance, 7);
    EXPECT_EQ(session->events[0].object, "");
    EXPECT_DOUBLE_EQ(session->duration(), 9.0);

    EXPECT_FALSE(readSession(dir.file("missing.jsonl"), error));
    EXPECT_EQ(error, "cannot be read");
    EXPECT_FALSE(readSession(write("other.jsonl", "{\"format\":\"talmo-space/1\"}\n"), error));
    EXPECT_EQ(error, "is not a session record (talmo-session/1)");
}

// Diagram A faces the camera's start (+z), B stands to the right; the camera looks at A for
// 3 s, passes B for 1 s (too short to count), looks at A again, then stands behind it.
TEST_F(SessionStatsTest, WhatWasDoneAndWhichDiagramsWereLookedAt)
{
    std::string error;
    const SessionData session = *readSession(write("s.jsonl", record), error);
    const std::vector<DiagramPlace> diagrams{{"A", {0, 0, 0}, {0, 0, 1}}, {"B", {100, 0, 0}, {0, 0, 1}}};
    const SessionStats stats = SessionStats::of(session, diagrams);
    EXPECT_DOUBLE_EQ(stats.duration, 9.0);
    const double flown = 150.0 + std::sqrt(100.0 * 100.0 + 20.0 * 20.0) + std::sqrt(100.0 * 100.0 + 10.0 * 10.0) + 80.0;
    EXPECT_NEAR(stats.distance, flown, 1e-3);
    EXPECT_EQ(stats.eventsByKind.at("object"), 2u);
    EXPECT_EQ(stats.eventsByKind.at("key"), 1u);
    EXPECT_EQ(stats.eventsByKind.at("toolbar"), 1u);
    EXPECT_EQ(stats.eventsByKind.at("menu"), 0u);
    EXPECT_EQ(stats.eventsByKind.at("file"), 1u);
    EXPECT_EQ(stats.eventsByKind.at("window"), 1u);
    EXPECT_EQ(stats.zoomedIn, (std::vector<std::string>{"Loan", "Book, Copy"}));
    EXPECT_DOUBLE_EQ(stats.firstZoomIn, 2.0);
    ASSERT_EQ(stats.diagrams.size(), 1u);
    EXPECT_EQ(stats.diagrams[0].diagram, "A");
    EXPECT_EQ(stats.diagrams[0].visits, 2u);
    EXPECT_DOUBLE_EQ(stats.diagrams[0].seconds, 3.0 + 3.0);

    const std::vector<SessionData> sessions{session};
    const std::vector<SessionStats> all{stats};
    const std::string csv = sessionStatsCsv(sessions, all);
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "file,model,duration_s,distance,events_object,events_key,events_toolbar,events_menu,events_file,"
              "events_window,zoomed_in,zoomed_in_first5,first_zoom_in_s,diagrams_visited,time_at_diagrams_s");
    EXPECT_NE(csv.find(",/m/library.mdl,9.000,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",2,1,1,0,1,1,2,\"Loan; Book, Copy\",2.000,1,6.000\n"), std::string::npos) << csv;
    EXPECT_EQ(perDiagramCsv(sessions, all), "file,diagram,visits,seconds\n" + session.file + ",A,2,6.000\n");

    // A session without samples or zooms: empty time to the first zoom, nothing visited.
    const SessionData quiet = *readSession(write("q.jsonl", std::string(record).substr(0, std::string(record).find('\n') + 1)), error);
    const SessionStats none = SessionStats::of(quiet, diagrams);
    EXPECT_EQ(none.distance, 0.0);
    EXPECT_TRUE(none.diagrams.empty());
    EXPECT_NE(sessionStatsCsv({quiet}, {none}).find(",0,,,0,0.000\n"), std::string::npos);
}

} // namespace
} // namespace talmo

/*
 * Checks how names become picture file names. safeStem() is static and maps one name by itself,
 * while take() adds the extension and remembers what it has handed out, so the order of calls
 * decides the numbers.
 */
#include "engine/picturenames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talmo {
namespace {

TEST(PictureNames, SafeStems)
{
    struct Case {
        std::string name;
        std::string stem;
    };
    std::string cyrillic; // 300 bytes, cut at 200 between letters
    for (int i = 0; i < 150; ++i)
        cyrillic += "ж";
    // The length limit counts bytes but keeps letters whole: 199 a's and a two-byte letter make
    // 201 bytes, so the letter is dropped and 199 remain. Reserved device names match in either
    // case and get their underscore before the extension.
    const Case cases[] = {
        {"Lending Classes", "Lending Classes"},
        {"Borrow Item - Basic Flow", "Borrow Item - Basic Flow"},
        {"Logical View/Main", "Logical View_Main"},
        {"Logical View::Main", "Logical View__Main"},
        {"a\\b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
        {"line\nbreak\ttab\x7f", "line_break_tab_"},
        {"C1 \xC2\x85 control", "C1 _ control"},
        {"  .hidden. ", "hidden"},
        {"...", "diagram"},
        {"", "diagram"},
        {"CON", "CON_"},
        {"nul.txt", "nul_.txt"},
        {"Com1", "Com1_"},
        {"LPT\u00B9", "LPT\u00B9_"},
        {"CONSOLE", "CONSOLE"},
        {"COM10", "COM10"},
        {"Схема классов", "Схема классов"},
        {"类图", "类图"},
        {"ניהול", "ניהול"},
        {"مدیریت: کاربران", "مدیریت_ کاربران"},
        {"bad \xFF byte", "bad \uFFFD byte"},
        {cyrillic, cyrillic.substr(0, 200)},
        {std::string(199, 'a') + "ж", std::string(199, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PictureNames::safeStem(c.name), c.stem);
    }
}

// Names that clash, also in letter case only or once made safe, are numbered in order.
TEST(PictureNames, UniqueInOneFolder)
{
    // The second "Main" takes Main-2, so "main" moves on to 3, and a literal "Main-2" finds its
    // own name used and becomes Main-2-2.
    PictureNames names;
    std::vector<std::string> taken;
    for (const char* name : {"Main", "Main", "main", "Main-2", "A/B", "A:B", "Схема", "СХЕМА", "", "..."})
        taken.push_back(names.take(name));
    EXPECT_EQ(taken, (std::vector<std::string>{"Main.png", "Main-2.png", "main-3.png", "Main-2-2.png", "A_B.png",
                                               "A_B-2.png", "Схема.png", "СХЕМА-2.png", "diagram.png",
                                               "diagram-2.png"}));
}

} // namespace
} // namespace talmo

/*
 * A table of record items, each with the text expected from its first pair of quotes, or nothing
 * where no closing quote is found.
 */
#include "reader/rosedatasub/irosedata.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace talmo {
namespace {

TEST(IRoseDataTest, QuotedValueIsTheFirstQuotedTextWithItsEscapesRead)
{
    struct Case {
        const char* item;
        std::optional<std::string> value;
    };
    // Backslashes are read in pairs from the left. In "a\\" the pair gives one backslash and the
    // quote closes the text; in "a\" the quote belongs to the escape and nothing closes it.
    const Case cases[] = {
        {"name \"abc\"", "abc"},
        {"name \"\"", ""},
        {"\"x\" y \"z\"", "x"},
        {"name \"a\\\"b\" rest", "a\"b"},
        {"name \"a\\\\\"", "a\\"},
        {"name \"a\\\\b\\\"\"", "a\\b\""},
        {"name \"open", std::nullopt},
        {"name \"a\\\"", std::nullopt}, // the only quote after the first is escaped
        {"name \"a\\", std::nullopt},   // a backslash ends the item
        {"name abc", std::nullopt},
        {"", std::nullopt},
        {nullptr, std::nullopt},
    };
    std::string scratch;
    for (const Case& c : cases) {
        // The buffer is shared by all cases, so the value is copied into a string before the next
        // call.
        const DocText value = IRoseData::quotedValue(c.item, scratch);
        const std::optional<std::string> got = value ? std::optional<std::string>(std::string(*value)) : std::nullopt;
        EXPECT_EQ(got, c.value) << (c.item ? c.item : "null");
    }
}

} // namespace
} // namespace talmo

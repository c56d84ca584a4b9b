/*
 * Checks the string pool: equal texts give one pointer, entries are numbered in the order they
 * were added, and pointers hold while the pool grows.
 */
#include "reader/stringlist.h"

#include <gtest/gtest.h>

#include <string>

namespace talmo {
namespace {

TEST(StringListTest, EqualTextsShareOnePointer)
{
    StringList pool;
    const char* first = pool.intern("quid \"4C035CF90157\"");
    pool.intern("other");
    std::string copy = "quid \"4C035CF90157\"";
    // copy has storage of its own, so equal pointers mean that the text was compared, not the
    // address.
    EXPECT_EQ(pool.intern(copy.c_str()), first);
    EXPECT_STREQ(first, "quid \"4C035CF90157\"");
    // The entry added last is found as well.
    const char* last = pool.intern("last");
    EXPECT_EQ(pool.intern(std::string("last")), last);
    EXPECT_EQ(pool.size(), 3u);
}

TEST(StringListTest, TextsDifferingInCaseAreDistinct)
{
    StringList pool;
    EXPECT_NE(pool.intern("Actor"), pool.intern("actor"));
}

TEST(StringListTest, NullGivesNull)
{
    StringList pool;
    EXPECT_EQ(pool.intern(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(pool.size(), 0u);
}

TEST(StringListTest, PointersStayValidWhileThePoolGrows)
{
    StringList pool;
    const char* first = pool.intern("first");
    const std::string longText(100000, 'x');
    const char* big = pool.intern(longText);
    for (int i = 0; i < 20000; ++i)
        pool.intern("text " + std::to_string(i));
    EXPECT_STREQ(first, "first");
    EXPECT_EQ(std::string(big), longText);
    // Entry 0 is first and entry 1 the long text, so text i stands at i + 2: text 123 at 125.
    EXPECT_EQ(pool.intern("text 123"), pool.at(125));
}

TEST(StringListTest, ATextEndsAtItsFirstNulByte)
{
    StringList pool;
    const char* plain = pool.intern("ab");
    // The view's length is 5, with the NUL at index 2, so what is looked up is ab.
    EXPECT_EQ(pool.intern(std::string_view("ab\0cd", 5)), plain);
}

TEST(StringListTest, ClearEmptiesThePoolForReuse)
{
    StringList pool;
    pool.intern("one");
    pool.intern("two");
    pool.clear();
    EXPECT_EQ(pool.size(), 0u);
    const char* again = pool.intern("one");
    EXPECT_STREQ(again, "one");
    EXPECT_EQ(pool.size(), 1u);
    EXPECT_EQ(pool.at(0), again);
}

} // namespace
} // namespace talmo

#include "graphics/textcache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/texthash.h"

namespace talmo {
namespace {

using Cache = TextCache<std::string, int, platform::TextHash, platform::TextEqual>;
constexpr std::uint64_t stale = Cache::staleFrames;

// Fills a cache with "a" (cost 2) and "b" (cost 3) in frame 0.
Cache filled(TextCacheLimits limits)
{
    Cache cache(limits);
    for (const auto& [key, cost] : {std::pair{"a", 2}, std::pair{"b", 3}}) {
        EXPECT_TRUE(cache.makeRoom(cost, 0, [](int) { FAIL() << "nothing to give up yet"; }));
        cache.insert(key, cost, cost, 0);
    }
    return cache;
}

TEST(TextCacheTest, KeepsWhatFitsAndGivesUpOnlyWhatWasNotUsedForAWhile)
{
    const struct {
        const char* what;
        TextCacheLimits limits;
        std::size_t cost;      // of the new entry
        std::uint64_t frame;   // when it comes
        bool usedB;            // "b" was used in that frame
        bool room;
        std::vector<int> dropped;
    } cases[] = {
        {"room left", {10, 10}, 5, 1, false, true, {}},
        {"full, every entry in use", {5, 10}, 1, stale, false, false, {}},
        {"full, both unused for long", {5, 10}, 1, stale + 1, false, true, {2, 3}},
        {"full, one of them in use", {5, 10}, 1, stale + 1, true, true, {2}},
        {"too costly even when emptied", {5, 10}, 6, stale + 1, false, false, {2, 3}},
        {"as many entries as allowed", {100, 2}, 1, 1, false, false, {}},
        {"as many entries, one unused for long", {100, 2}, 1, stale + 1, true, true, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Cache cache = filled(c.limits);
        if (c.usedB) {
            ASSERT_NE(cache.find(std::string_view("b"), c.frame), nullptr);
        }
        std::vector<int> dropped;
        EXPECT_EQ(cache.makeRoom(c.cost, c.frame, [&](int value) { dropped.push_back(value); }), c.room);
        std::sort(dropped.begin(), dropped.end());
        EXPECT_EQ(dropped, c.dropped);
        int left = 0;
        for (const char* key : {"a", "b"})
            left += cache.find(std::string_view(key), c.frame) ? *cache.find(std::string_view(key), c.frame) : 0;
        EXPECT_EQ(cache.cost(), static_cast<std::size_t>(left));
    }
}

TEST(TextCacheTest, LooksForUnusedEntriesOnceAFrame)
{
    Cache cache = filled({5, 10});
    int drops = 0;
    // Both entries are in use in this frame: the look finds nothing, and is not made again
    // in the same frame for the next new entries.
    cache.find(std::string_view("a"), stale + 1);
    cache.find(std::string_view("b"), stale + 1);
    EXPECT_FALSE(cache.makeRoom(1, stale + 1, [&](int) { ++drops; }));
    EXPECT_FALSE(cache.makeRoom(1, stale + 1, [&](int) { ++drops; }));
    EXPECT_EQ(drops, 0);
    // Much later both are stale: the next frame's look gives them up.
    EXPECT_TRUE(cache.makeRoom(1, 3 * stale, [&](int) { ++drops; }));
    EXPECT_EQ(drops, 2);

    cache.insert("c", 7, 1, 3 * stale);
    cache.clear([&](int value) { drops += value; });
    EXPECT_EQ(drops, 9);
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.cost(), 0u);
}

} // namespace
} // namespace talmo

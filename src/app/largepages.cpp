// A large model is millions of small objects, allocated by mimalloc. Here it takes its memory
// from the system in 2 MB pages where the kernel gives them (transparent huge pages), so that
// a large model's objects are faulted in 2 MB at a time rather than 4 KB at a time: on this
// system's virtual machines the page faults of loading a 64,000-class model in 4 KB pages
// took half again as long as the rest of the load.
#include <mimalloc.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;

// Advises huge pages for the whole 2 MB pages of the mapping that holds address.
void adviseHugePagesAround(const void* address)
{
    std::FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return;
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long long from = 0;
        unsigned long long to = 0;
        if (std::sscanf(line, "%llx-%llx", &from, &to) != 2 || at < from || at >= to)
            continue;
        const std::uintptr_t start = (static_cast<std::uintptr_t>(from) + hugePage - 1) & ~(hugePage - 1);
        const std::uintptr_t end = static_cast<std::uintptr_t>(to) & ~(hugePage - 1);
        if (start < end)
            madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
        break;
    }
    std::fclose(maps);
}

bool useLargePages()
{
    mi_option_enable(mi_option_large_os_pages);
    // Memory freed stays ready for reuse for ten seconds before it goes back to the system
    // (25 ms by default). A load frees its petal tree just before it builds the space, which
    // then fills the tree's pages instead of new ones that the kernel must clear.
    mi_option_set(mi_option_decommit_delay, 10000);
    // mimalloc took its first memory while the libraries started, before this ran; the
    // objects allocated next fill it first, so it gets huge pages too.
    void* probe = mi_malloc(1);
    adviseHugePagesAround(probe);
    mi_free(probe);
    return true;
}

[[maybe_unused]] const bool enabled = useLargePages();

} // namespace

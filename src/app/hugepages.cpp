// tcmalloc takes its memory from the system a megabyte or more at a time. Here it takes it
// from regions marked for transparent huge pages, so that a large model's millions of small
// objects are faulted in 2 MB at a time rather than 4 KB at a time: on this system's virtual
// machines the page faults of loading a 64,000-class model were a third of its time. Where
// the kernel gives no huge pages the regions are ordinary memory.
#include <gperftools/malloc_extension.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace {

constexpr std::size_t hugePage = std::size_t{2} << 20;
constexpr std::size_t regionBytes = std::size_t{64} << 20;

// Maps at least size bytes aligned to a huge page and advises huge pages for them; null when
// the system has no memory to map.
void* mapHuge(std::size_t size)
{
    const std::size_t mapped = size + hugePage;
    void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + hugePage - 1) & ~(hugePage - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    const std::uintptr_t end = start + mapped;
    if (end > aligned + size)
        munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

// tcmalloc calls Alloc under its own lock, one call at a time.
class HugePageAllocator final : public SysAllocator {
public:
    explicit HugePageAllocator(SysAllocator* fallback) : m_fallback(fallback) {}

    void* Alloc(std::size_t size, std::size_t* actualSize, std::size_t alignment) override
    {
        if (alignment > hugePage || size == 0 || size > regionBytes - hugePage)
            return fallBack(size, actualSize, alignment);
        std::uintptr_t at = (m_next + alignment - 1) & ~(alignment - 1);
        if (m_next == 0 || at + size > m_end) {
            void* region = mapHuge(regionBytes);
            if (!region)
                return fallBack(size, actualSize, alignment);
            m_next = reinterpret_cast<std::uintptr_t>(region);
            m_end = m_next + regionBytes;
            at = m_next;
        }
        m_next = at + size;
        if (actualSize)
            *actualSize = size;
        return reinterpret_cast<void*>(at);
    }

private:
    // A large block gets huge pages of its own; anything odd goes to tcmalloc's own allocator.
    void* fallBack(std::size_t size, std::size_t* actualSize, std::size_t alignment)
    {
        if (size > 0 && alignment <= hugePage) {
            const std::size_t rounded = (size + hugePage - 1) & ~(hugePage - 1);
            if (rounded >= size) {
                if (void* block = mapHuge(rounded)) {
                    if (actualSize)
                        *actualSize = rounded;
                    return block;
                }
            }
        }
        return m_fallback->Alloc(size, actualSize, alignment);
    }

    SysAllocator* m_fallback;
    std::uintptr_t m_next = 0;
    std::uintptr_t m_end = 0;
};

// The memory tcmalloc took before this allocator was installed (from the program's data
// segment, while the libraries started) holds the page map's leaves, which tcmalloc zeroes a
// few megabytes at a time as the heap spreads. The rest of that segment gets huge pages too.
void adviseHugePagesForDataSegment()
{
    std::FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return;
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long long from = 0;
        unsigned long long to = 0;
        char name[16] = {};
        if (std::sscanf(line, "%llx-%llx %*s %*s %*s %*s %15s", &from, &to, name) == 3 &&
            std::string_view(name) == "[heap]") {
            const std::uintptr_t start = (static_cast<std::uintptr_t>(from) + hugePage - 1) & ~(hugePage - 1);
            if (start < to)
                madvise(reinterpret_cast<void*>(start), static_cast<std::uintptr_t>(to) - start, MADV_HUGEPAGE);
            break;
        }
    }
    std::fclose(maps);
}

bool installHugePageAllocator()
{
    adviseHugePagesForDataSegment();
    MallocExtension* extension = MallocExtension::instance();
    // Never destroyed: tcmalloc may take memory until the process ends.
    static auto* allocator = new HugePageAllocator(extension->GetSystemAllocator());
    extension->SetSystemAllocator(allocator);
    return true;
}

[[maybe_unused]] const bool installed = installHugePageAllocator();

} // namespace

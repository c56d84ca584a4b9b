#include "platform/growingregion.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

// Under AddressSanitizer the region is heap memory, whose bounds the sanitizer checks; it
// cannot see into a mapping of our own.
#if defined(__SANITIZE_ADDRESS__)
#define TALMO_REGION_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALMO_REGION_ON_HEAP 1
#endif
#endif

namespace talmo::platform {

namespace {
// Regions this large are worth the kernel's huge pages.
constexpr std::size_t hugePageBytes = 2 * 1024 * 1024;
} // namespace

GrowingRegion::~GrowingRegion()
{
    release();
}

void GrowingRegion::growTo(std::size_t bytes)
{
    if (bytes <= m_bytes)
        return;
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    bytes = (bytes + page - 1) / page * page;
#ifdef TALMO_REGION_ON_HEAP
    void* moved = std::realloc(m_data, bytes);
    if (!moved)
        throw std::bad_alloc();
    std::memset(static_cast<char*>(moved) + m_bytes, 0, bytes - m_bytes);
    m_data = moved;
#else
    void* grown = m_data ? mremap(m_data, m_bytes, bytes, MREMAP_MAYMOVE)
                         : mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (grown == MAP_FAILED)
        throw std::bad_alloc();
    if (bytes >= hugePageBytes)
        madvise(grown, bytes, MADV_HUGEPAGE); // a hint: without huge pages it works as well
    m_data = grown;
#endif
    m_bytes = bytes;
}

void GrowingRegion::release()
{
#ifdef TALMO_REGION_ON_HEAP
    std::free(m_data);
#else
    if (m_data)
        munmap(m_data, m_bytes);
#endif
    m_data = nullptr;
    m_bytes = 0;
}

} // namespace talmo::platform

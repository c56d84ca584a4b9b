#include "platform/growingregion.h"

#include <new>

#include <sys/mman.h>
#include <unistd.h>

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
    void* grown = m_data ? mremap(m_data, m_bytes, bytes, MREMAP_MAYMOVE)
                         : mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (grown == MAP_FAILED)
        throw std::bad_alloc();
    if (bytes >= hugePageBytes)
        madvise(grown, bytes, MADV_HUGEPAGE); // a hint: without huge pages it works as well
    m_data = grown;
    m_bytes = bytes;
}

void GrowingRegion::release()
{
    if (m_data)
        munmap(m_data, m_bytes);
    m_data = nullptr;
    m_bytes = 0;
}

} // namespace talmo::platform

// Memory that grows without copying: the system moves its pages to a larger range when it
// cannot grow in place. What lies in it is found by offsets, never by pointers kept across a
// grow.
#pragma once

#include <cstddef>

namespace talmo::platform {

class GrowingRegion {
public:
    GrowingRegion() = default;
    ~GrowingRegion();
    GrowingRegion(const GrowingRegion&) = delete;
    GrowingRegion& operator=(const GrowingRegion&) = delete;

    // The start of the region, null before the first grow.
    void* data() const { return m_data; }
    std::size_t bytes() const { return m_bytes; }
    // Makes the region at least bytes long, its contents kept and the new part zero; it may
    // move. Throws std::bad_alloc when the system has no room.
    void growTo(std::size_t bytes);
    // Gives every page back; the region is empty again.
    void release();

private:
    void* m_data = nullptr;
    std::size_t m_bytes = 0;
};

} // namespace talmo::platform

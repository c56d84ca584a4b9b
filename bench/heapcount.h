// The bytes the benchmarks hold through operator new, now and at the most since a mark: the
// memory a load needs, without the process's libraries and without what the allocator keeps.
#pragma once

#include <cstddef>

namespace talmo::bench {

struct HeapCount {
    std::size_t held;
    std::size_t peak;
};

// Starts a new peak from what is held now.
void markHeap();
HeapCount heapCount();

} // namespace talmo::bench

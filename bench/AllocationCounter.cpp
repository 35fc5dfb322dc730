/*
 * Replaces the global operator new and delete with malloc and free, counting requests before they
 * are tried.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
int64_t gAllocations = 0;
}  // namespace

int64_t AllocationCount() {
    return gAllocations;
}

void* operator new(std::size_t size) {
    ++gAllocations;
    // malloc(0) may return null, which would pass for a failure.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

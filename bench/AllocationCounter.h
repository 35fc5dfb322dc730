#pragma once

#include <cstdint>

// The number of calls of the global operator new so far in a benchmark program that links
// AllocationCounter.cpp (which replaces the global operator new and delete).
int64_t AllocationCount();

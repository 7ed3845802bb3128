// Heap allocations counted by the benchmark binary at malloc level (new, malloc, calloc, realloc, aligned).
#pragma once

namespace kxbench {
// Allocations made by the process so far, on every thread (a GL driver's worker threads included).
long long AllocationCount();
}  // namespace kxbench

// Heap allocations counted by the benchmark binary at malloc level (new, malloc, calloc, realloc, aligned).
#pragma once

namespace kxbench {
// Allocations made by the process so far, on every thread (a GL driver's worker threads included).
long long AllocationCount();

// While on, each allocation is also traced to the code that asked for it: the first caller outside the C
// and C++ runtimes. Ours when that is this executable (the game, the engine, their inlined templates) or
// Bullet, which only our code calls; anything else (the GL driver, SDL, ...) is outside. Tracing unwinds
// the stack on every allocation, so only counting benchmarks switch it on.
void TraceAllocationCallers(bool on);
// Traced allocations made from our own code so far (see above).
long long OwnAllocationCount();
}  // namespace kxbench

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

// While on, and only when the environment names a file in KOMBRIX_ALLOC_SITES, each allocation's call
// stack is counted, so bench/alloc-sites can show where steady frames still allocate.
void RecordAllocationSites(bool on);
// Starts a new stretch of recorded stacks; the next call takes back those recorded since (a frame that
// grew a pool, say, so the sites show the steady frames alone).
void MarkAllocationSites();
void ForgetAllocationSitesSinceMark();
// Appends the stacks counted so far to that file under the heading `what` (over `frames` frames) and
// forgets them.
void WriteAllocationSites(const char* what, double frames);
}  // namespace kxbench

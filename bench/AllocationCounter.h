// Heap allocations counted by the benchmark binary's global operator new.
#pragma once

namespace kxbench {
// Allocations made by the process so far.
long long AllocationCount();
}

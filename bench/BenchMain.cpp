// Benchmark entry point with a counting allocator, so suites can report heap allocations per frame.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <link.h>
#include <unwind.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "bench/AllocationCounter.h"

// glibc's own allocator under its exported internal names; the wrappers below take the public ones.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<long long> g_allocations{0};
std::atomic<long long> g_own{0};
std::atomic<bool> g_tracing{false};
thread_local bool t_inTrace = false;

// Which code a loaded object holds, found once per object by its file name (the loader's own record,
// read without allocating) and remembered by the object's start address.
enum class Module : uint8_t { Runtime, Own, Outside };
struct ModuleEntry {
    std::atomic<uintptr_t> start{0};
    Module kind = Module::Outside;
};
constexpr size_t kModules = 128;
ModuleEntry g_modules[kModules];

Module Classify(const char* path, bool isMain) {
    if (isMain) return Module::Own;
    const char* name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    for (const char* runtime : {"libc.so", "libstdc++.so", "libgcc_s.so", "libm.so", "ld-linux"})
        if (std::strncmp(name, runtime, std::strlen(runtime)) == 0) return Module::Runtime;
    for (const char* own : {"libBullet", "libLinearMath"})
        if (std::strncmp(name, own, std::strlen(own)) == 0) return Module::Own;
    return Module::Outside;
}

Module ModuleOf(uintptr_t pc) {
    dl_find_object found{};
    if (_dl_find_object(reinterpret_cast<void*>(pc), &found) != 0) return Module::Outside;
    const auto start = reinterpret_cast<uintptr_t>(found.dlfo_map_start);
    size_t slot = (start >> 12) % kModules;
    for (size_t probe = 0; probe < kModules; ++probe, slot = (slot + 1) % kModules) {
        ModuleEntry& e = g_modules[slot];
        const uintptr_t seen = e.start.load(std::memory_order_acquire);
        if (seen == start) return e.kind;
        if (seen != 0) continue;
        const link_map* map = found.dlfo_link_map;
        const Module kind = Classify(map && map->l_name ? map->l_name : "", map && map->l_name && !*map->l_name);
        e.kind = kind;
        uintptr_t empty = 0;
        if (e.start.compare_exchange_strong(empty, start, std::memory_order_release)) return kind;
        if (empty == start) return e.kind;
    }
    return Module::Outside;
}

struct Walk {
    int skip = 2;  // this file's own frames: the tracer and the allocation function
    Module found = Module::Outside;
};

_Unwind_Reason_Code Step(_Unwind_Context* context, void* arg) {
    auto* walk = static_cast<Walk*>(arg);
    if (walk->skip > 0) {
        --walk->skip;
        return _URC_NO_REASON;
    }
    const Module m = ModuleOf(static_cast<uintptr_t>(_Unwind_GetIP(context)));
    if (m == Module::Runtime) return _URC_NO_REASON;
    walk->found = m;
    return _URC_END_OF_STACK;
}

// Call sites, kept while a benchmark asks for them and KOMBRIX_ALLOC_SITES names a file: each allocation's
// stack (a few frames above the allocator) counted in a fixed table, so recording never allocates itself.
constexpr int kSiteDepth = 10;
constexpr size_t kSites = 4096;
struct Site {
    std::atomic<uint64_t> hash{0};
    std::atomic<long long> count{0};
    uintptr_t pcs[kSiteDepth] = {};
};
Site g_sites[kSites];
std::atomic<bool> g_recordingSites{false};
// The slots counted since the last mark, so a frame that turns out to be pool growth can be taken back.
constexpr size_t kMarkLog = 1 << 16;
size_t g_marked[kMarkLog];
std::atomic<size_t> g_markedCount{0};
const char* const g_sitesPath = std::getenv("KOMBRIX_ALLOC_SITES");

struct Stack {
    int skip = 2;
    int depth = 0;
    uintptr_t pcs[kSiteDepth] = {};
};

_Unwind_Reason_Code Collect(_Unwind_Context* context, void* arg) {
    auto* stack = static_cast<Stack*>(arg);
    if (stack->skip > 0) {
        --stack->skip;
        return _URC_NO_REASON;
    }
    stack->pcs[stack->depth++] = static_cast<uintptr_t>(_Unwind_GetIP(context));
    return stack->depth == kSiteDepth ? _URC_END_OF_STACK : _URC_NO_REASON;
}

void RecordSite() {
    Stack stack;
    _Unwind_Backtrace(Collect, &stack);
    uint64_t hash = 1469598103934665603ull;
    for (uintptr_t pc : stack.pcs) hash = (hash ^ pc) * 1099511628211ull;
    hash |= 1;  // 0 marks a free slot
    for (size_t probe = 0, slot = hash % kSites; probe < kSites; ++probe, slot = (slot + 1) % kSites) {
        Site& site = g_sites[slot];
        uint64_t seen = site.hash.load(std::memory_order_acquire);
        if (seen == 0) {
            for (int i = 0; i < kSiteDepth; ++i) site.pcs[i] = stack.pcs[i];
            if (site.hash.compare_exchange_strong(seen, hash, std::memory_order_acq_rel)) seen = hash;
        }
        if (seen == hash) {
            site.count.fetch_add(1, std::memory_order_relaxed);
            const size_t at = g_markedCount.fetch_add(1, std::memory_order_relaxed);
            if (at < kMarkLog) g_marked[at] = slot;
            return;
        }
    }
}

__attribute__((noinline)) void Count() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (t_inTrace) return;
    const bool sites = g_recordingSites.load(std::memory_order_relaxed);
    if (!g_tracing.load(std::memory_order_relaxed) && !sites) return;
    t_inTrace = true;
    if (sites) RecordSite();
    if (!g_tracing.load(std::memory_order_relaxed)) {
        t_inTrace = false;
        return;
    }
    Walk walk;
    _Unwind_Backtrace(Step, &walk);
    if (walk.found == Module::Own) g_own.fetch_add(1, std::memory_order_relaxed);
    t_inTrace = false;
}
}  // namespace

long long kxbench::AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
long long kxbench::OwnAllocationCount() { return g_own.load(std::memory_order_relaxed); }
void kxbench::TraceAllocationCallers(bool on) { g_tracing.store(on, std::memory_order_relaxed); }
void kxbench::RecordAllocationSites(bool on) {
    g_recordingSites.store(on && g_sitesPath != nullptr, std::memory_order_relaxed);
}

void kxbench::MarkAllocationSites() { g_markedCount.store(0, std::memory_order_relaxed); }

void kxbench::ForgetAllocationSitesSinceMark() {
    const size_t n = std::min(g_markedCount.exchange(0), kMarkLog);
    for (size_t i = 0; i < n; ++i) g_sites[g_marked[i]].count.fetch_sub(1, std::memory_order_relaxed);
}

void kxbench::WriteAllocationSites(const char* what, double frames) {
    if (!g_sitesPath) return;
    FILE* out = std::fopen(g_sitesPath, "a");
    if (!out) return;
    std::fprintf(out, "# %s: %.0f frames\n", what, frames);
    for (Site& site : g_sites) {
        const long long count = site.count.exchange(0);
        if (count == 0) continue;
        std::fprintf(out, "%lld", count);
        for (uintptr_t pc : site.pcs) {
            Dl_info info{};
            if (pc == 0 || dladdr(reinterpret_cast<void*>(pc - 1), &info) == 0 || !info.dli_fname) continue;
            std::fprintf(out, " %s@0x%zx", info.dli_fname, pc - 1 - reinterpret_cast<uintptr_t>(info.dli_fbase));
        }
        std::fprintf(out, "\n");
    }
    std::fclose(out);
}

// The executable's definitions win over libc's for every caller in the process (operator new, the C
// and C++ libraries, SDL and the GL driver included), so an allocation is counted wherever it comes from.
extern "C" {
void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    Count();
    return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    Count();
    void* p = __libc_memalign(alignment, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}

// operator new here too, so the code that asked is the caller found above, not the C++ runtime's new.
void* operator new(std::size_t size) {
    Count();
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Each entry point calls Count itself, so the caller is always two frames above it.
void* operator new[](std::size_t size) {
    Count();
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return __libc_malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return __libc_malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }

BENCHMARK_MAIN();

// Benchmark entry point with a counting allocator, so suites can report heap allocations per frame.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <link.h>
#include <unwind.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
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

__attribute__((noinline)) void Count() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (!g_tracing.load(std::memory_order_relaxed) || t_inTrace) return;
    t_inTrace = true;
    Walk walk;
    _Unwind_Backtrace(Step, &walk);
    if (walk.found == Module::Own) g_own.fetch_add(1, std::memory_order_relaxed);
    t_inTrace = false;
}
}  // namespace

long long kxbench::AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
long long kxbench::OwnAllocationCount() { return g_own.load(std::memory_order_relaxed); }
void kxbench::TraceAllocationCallers(bool on) { g_tracing.store(on, std::memory_order_relaxed); }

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

#include "bench/support/AllocationCounter.h"

#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>
#include <RecastAlloc.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <new>

// Every heap allocation of the process is counted here: the C allocator's entry points are
// replaced (so libraries that call malloc directly are seen), operator new in all its forms goes
// through them, and Bullet, Recast and Detour get allocator hooks of their own. Underneath, the
// C library's own allocator does the work.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {

// Per thread, so that a benchmark counts what its own thread (the game's) allocates; what other
// threads (a sound device, a graphics driver) allocate is kept apart.
thread_local std::uint64_t t_allocations = 0;
std::atomic<std::uint64_t> g_allocations{0};
thread_local bool t_trapping = false;
bool g_trapWanted = false;

inline void Count() {
    ++t_allocations;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (t_trapping) {
        t_trapping = false;
        std::raise(SIGTRAP);
    }
}

void* CountedAligned(std::size_t alignment, std::size_t size) {
    Count();
    if (alignment < sizeof(void*)) {
        alignment = sizeof(void*);
    }
    return __libc_memalign(alignment, size ? size : 1);
}

// The libraries' own allocator hooks: counted, then straight to the C library (not through the
// replaced malloc, which would count them twice).
void* BulletAlloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
void* BulletAlignedAlloc(std::size_t size, int alignment) {
    return CountedAligned(static_cast<std::size_t>(alignment), size);
}
void* RecastAlloc(std::size_t size, rcAllocHint) {
    Count();
    return __libc_malloc(size);
}
void* DetourAlloc(std::size_t size, dtAllocHint) {
    Count();
    return __libc_malloc(size);
}
void LibraryFree(void* p) {
    __libc_free(p);
}

// Installed before main, so that every block those libraries hand out is one of ours (and every
// block is freeable by the C library either way).
[[maybe_unused]] const bool g_hooksInstalled = [] {
    g_trapWanted = std::getenv("ROLLSHOT_BENCH_TRAP") != nullptr;
    btAlignedAllocSetCustom(BulletAlloc, LibraryFree);
    btAlignedAllocSetCustomAligned(BulletAlignedAlloc, LibraryFree);
    rcAllocSetCustom(RecastAlloc, LibraryFree);
    dtAllocSetCustom(DetourAlloc, LibraryFree);
    return true;
}();

}  // namespace

namespace Bench {
uint64_t AllocationCount() {
    return t_allocations;
}
uint64_t ProcessAllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}
void SetTrapping(bool trapping) {
    t_trapping = trapping && g_trapWanted;
}
}  // namespace Bench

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
    // Growing or moving a block is an allocation; giving one back with size 0 is not.
    if (p == nullptr || size != 0) {
        Count();
    }
    return __libc_realloc(p, size);
}

void* reallocarray(void* p, std::size_t count, std::size_t size) {
    std::size_t total;
    if (__builtin_mul_overflow(count, size, &total)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(p, total);
}

void free(void* p) {
    __libc_free(p);
}

void* memalign(std::size_t alignment, std::size_t size) {
    return CountedAligned(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return CountedAligned(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) {
        return EINVAL;
    }
    void* p = CountedAligned(alignment, size);
    if (p == nullptr) {
        return ENOMEM;
    }
    *out = p;
    return 0;
}

void* valloc(std::size_t size) {
    return CountedAligned(4096, size);
}

}  // extern "C"

namespace {
void* NewOrThrow(std::size_t size) {
    if (void* p = malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* AlignedNewOrThrow(std::size_t size, std::align_val_t alignment) {
    if (void* p = CountedAligned(static_cast<std::size_t>(alignment), size)) {
        return p;
    }
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return NewOrThrow(size);
}
void* operator new[](std::size_t size) {
    return NewOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AlignedNewOrThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AlignedNewOrThrow(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return CountedAligned(static_cast<std::size_t>(alignment), size);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return CountedAligned(static_cast<std::size_t>(alignment), size);
}
void operator delete(void* p) noexcept {
    __libc_free(p);
}
void operator delete[](void* p) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    __libc_free(p);
}

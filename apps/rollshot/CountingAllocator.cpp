// Counts the game's heap allocations for the debug console's frame-time overlay: a hot frame
// should allocate nothing, and the overlay shows when one does.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "engine/debug/DebugConsole.h"

namespace {

std::atomic<std::uint64_t> allocations{0};

std::uint64_t Allocations() {
    return allocations.load(std::memory_order_relaxed);
}

const bool installed = [] {
    Engine::DebugConsole::SetAllocationCounter(&Allocations);
    return true;
}();

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

// The nothrow pair too, so that every allocation the plain delete frees came from malloc here
// (a sanitizer's own nothrow new would otherwise meet this delete; the GL driver uses it).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

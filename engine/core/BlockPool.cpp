#include "engine/core/BlockPool.h"

#include <array>

namespace Engine {

namespace {
struct FreeBlock {
    FreeBlock* next;
};

constexpr std::size_t ClassCount = BlockPool::MaxPooled / BlockPool::Granularity;

// Free lists by size class: class i holds blocks of (i + 1) × Granularity bytes.
thread_local std::array<FreeBlock*, ClassCount> t_free{};

// Under the address sanitizer every block goes back to the heap, so that it still sees a block
// used after it was given back.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool Pooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Pooling = false;
#else
constexpr bool Pooling = true;
#endif
#else
constexpr bool Pooling = true;
#endif

std::size_t ClassOf(std::size_t size) {
    return (size + BlockPool::Granularity - 1) / BlockPool::Granularity - 1;
}
}  // namespace

void* BlockPool::Allocate(std::size_t size) {
    if (size == 0) {
        size = 1;
    }
    if (!Pooling || size > MaxPooled) {
        return ::operator new(size);
    }
    std::size_t c = ClassOf(size);
    if (FreeBlock* block = t_free[c]) {
        t_free[c] = block->next;
        return block;
    }
    return ::operator new((c + 1) * Granularity);
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    if (size == 0) {
        size = 1;
    }
    if (!Pooling || size > MaxPooled) {
        ::operator delete(block);
        return;
    }
    std::size_t c = ClassOf(size);
    auto* free = static_cast<FreeBlock*>(block);
    free->next = t_free[c];
    t_free[c] = free;
}

}  // namespace Engine

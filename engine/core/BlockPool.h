#pragma once

#include <cstddef>
#include <new>

namespace Engine {

// Memory blocks that are used over and over at a steady rate (a timed routine's frame and its
// bookkeeping), kept on free lists by size class instead of going back to the heap, so that
// starting a routine allocates nothing once as many have run at once before. One pool per
// thread; a block goes back to the thread that took it. Blocks above MaxPooled bytes come
// straight from the heap.
class BlockPool {
public:
    static constexpr std::size_t Granularity = 32;
    static constexpr std::size_t MaxPooled = 4096;

    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size) noexcept;
};

// An allocator over BlockPool, for std::allocate_shared and the containers.
template <typename T>
struct BlockPoolAllocator {
    using value_type = T;
    BlockPoolAllocator() = default;
    template <typename U>
    BlockPoolAllocator(const BlockPoolAllocator<U>&) noexcept {}  // NOLINT: rebinding

    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const BlockPoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace Engine

#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <new>

namespace Rollshot::Toolbox::Detail {

// Keeps the single-element blocks a node-based container frees (its nodes) and hands them out
// again, so that a cleared hash set or map refills without touching the heap. Blocks of up to two
// sizes are kept; everything else goes to the heap as usual.
class NodeCache {
public:
    NodeCache() = default;
    NodeCache(const NodeCache&) = delete;
    NodeCache& operator=(const NodeCache&) = delete;
    ~NodeCache() {
        for (Bin& bin : _bins) {
            while (bin.head) {
                FreeBlock* next = bin.head->next;
                ::operator delete(bin.head);
                bin.head = next;
            }
        }
    }

    void* Take(size_t size) {
        for (Bin& bin : _bins) {
            if (bin.size == size && bin.head) {
                FreeBlock* block = bin.head;
                bin.head = block->next;
                return block;
            }
        }
        return nullptr;
    }
    bool Keep(void* block, size_t size) {
        if (size < sizeof(FreeBlock)) {
            return false;
        }
        for (Bin& bin : _bins) {
            if (bin.size == 0) {
                bin.size = size;
            }
            if (bin.size == size) {
                auto* free = static_cast<FreeBlock*>(block);
                free->next = bin.head;
                bin.head = free;
                return true;
            }
        }
        return false;
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Bin {
        size_t size = 0;
        FreeBlock* head = nullptr;
    };
    std::array<Bin, 2> _bins;
};

// An allocator over a NodeCache shared by the container and its rebound copies.
template <typename T>
class RecyclingAllocator {
public:
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    RecyclingAllocator() : _cache(std::make_shared<NodeCache>()) {}
    template <typename U>
    RecyclingAllocator(const RecyclingAllocator<U>& other) noexcept  // NOLINT: rebinding
        : _cache(other.Cache()) {}

    T* allocate(size_t n) {
        if (n == 1) {
            if (void* block = _cache->Take(sizeof(T))) {
                return static_cast<T*>(block);
            }
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept {
        if (n == 1 && _cache->Keep(p, sizeof(T))) {
            return;
        }
        ::operator delete(p);
    }

    const std::shared_ptr<NodeCache>& Cache() const { return _cache; }

    template <typename U>
    bool operator==(const RecyclingAllocator<U>& other) const {
        return _cache == other.Cache();
    }

private:
    std::shared_ptr<NodeCache> _cache;
};

}  // namespace Rollshot::Toolbox::Detail

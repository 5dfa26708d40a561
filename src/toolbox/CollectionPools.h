#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <queue>
#include <stack>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "src/toolbox/DictionaryExtensions.h"
#include "src/toolbox/RecyclingAllocator.h"

namespace Rollshot::Toolbox {

// Temporary lists, hash sets, dictionaries, stacks and queues for the length of one operation,
// reused so that per-frame code allocates nothing once warm. Take one through ListPool, HashSetPool
// or DictionaryPool; the handle gives it back when it goes out of scope (or on Dispose()). A given
// back collection is cleared and keeps its capacity; the most recently given back is handed out
// first. Main thread only.
class CollectionPools {
public:
    template <typename Derived>
    class Poolable {
    public:
        // Gives the collection back. A second call does nothing. Do not use it afterwards.
        void Dispose() { CollectionPools::Return(static_cast<Derived&>(*this)); }
        // True while it lies in the pool.
        bool Pooled() const { return _pooled; }

    private:
        friend class CollectionPools;
        bool _pooled = false;
        uint32_t _generation = 0;  // counts hand-outs, so that a stale handle cannot give it back
    };

    template <typename T>
    class List final : public std::vector<T>, public Poolable<List<T>> {
    public:
        List(const List&) = delete;
        List& operator=(const List&) = delete;

    private:
        friend class CollectionPools;
        List() = default;
    };

    template <typename T, typename Hash = std::hash<T>, typename Eq = std::equal_to<T>>
    class HashSet final : public std::unordered_set<T, Hash, Eq, Detail::RecyclingAllocator<T>>,
                          public Poolable<HashSet<T, Hash, Eq>> {
    public:
        HashSet(const HashSet&) = delete;
        HashSet& operator=(const HashSet&) = delete;

    private:
        friend class CollectionPools;
        HashSet() = default;
    };

    template <typename K, typename V, typename Hash = std::hash<K>, typename Eq = std::equal_to<K>>
    class Dictionary final
        : public std::unordered_map<K, V, Hash, Eq,
                                    Detail::RecyclingAllocator<std::pair<const K, V>>>,
          public Poolable<Dictionary<K, V, Hash, Eq>> {
    public:
        Dictionary(const Dictionary&) = delete;
        Dictionary& operator=(const Dictionary&) = delete;

    private:
        friend class CollectionPools;
        Dictionary() = default;
    };

    // Last in, first out, over a vector (its capacity stays when it is given back).
    template <typename T>
    class Stack final : public std::stack<T, std::vector<T>>, public Poolable<Stack<T>> {
    public:
        Stack(const Stack&) = delete;
        Stack& operator=(const Stack&) = delete;
        void clear() { this->c.clear(); }
        size_t capacity() const { return this->c.capacity(); }

    private:
        friend class CollectionPools;
        Stack() = default;
    };

    // First in, first out.
    template <typename T>
    class Queue final : public std::queue<T, std::deque<T>>, public Poolable<Queue<T>> {
    public:
        Queue(const Queue&) = delete;
        Queue& operator=(const Queue&) = delete;
        void clear() { this->c.clear(); }

    private:
        friend class CollectionPools;
        Queue() = default;
    };

    // The scope guard of a taken collection.
    template <typename C>
    class Handle {
    public:
        Handle() = default;
        Handle(Handle&& other) noexcept
            : _collection(other._collection), _generation(other._generation) {
            other._collection = nullptr;
        }
        Handle& operator=(Handle&& other) noexcept {
            if (this != &other) {
                Dispose();
                _collection = other._collection;
                _generation = other._generation;
                other._collection = nullptr;
            }
            return *this;
        }
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;
        ~Handle() { Dispose(); }

        C& operator*() const { return *_collection; }
        C* operator->() const { return _collection; }
        C* Get() const { return _collection; }
        explicit operator bool() const { return _collection != nullptr; }

        // Gives the collection back now (unless it was given back already).
        void Dispose() {
            if (_collection) {
                CollectionPools::ReturnIfCurrent(*_collection, _generation);
                _collection = nullptr;
            }
        }

    private:
        friend class CollectionPools;
        explicit Handle(C& collection)
            : _collection(&collection), _generation(GenerationOf(collection)) {}
        C* _collection = nullptr;
        uint32_t _generation = 0;
    };

    template <typename T>
    static Handle<List<T>> GetList() {
        return Handle<List<T>>(Take<List<T>>());
    }
    template <typename T, typename Range>
    static Handle<List<T>> GetList(const Range& content) {
        Handle<List<T>> list = GetList<T>();
        list->insert(list->end(), std::begin(content), std::end(content));
        return list;
    }
    template <typename T>
    static Handle<HashSet<T>> GetHashSet() {
        return Handle<HashSet<T>>(Take<HashSet<T>>());
    }
    template <typename K, typename V>
    static Handle<Dictionary<K, V>> GetDictionary() {
        return Handle<Dictionary<K, V>>(Take<Dictionary<K, V>>());
    }
    // Stacks and queues have no entry point of their own; nothing in the game takes one yet.
    template <typename T>
    static Handle<Stack<T>> GetStack() {
        return Handle<Stack<T>>(Take<Stack<T>>());
    }
    template <typename T>
    static Handle<Queue<T>> GetQueue() {
        return Handle<Queue<T>>(Take<Queue<T>>());
    }
    // A repeated key throws (the dictionary goes back to the pool).
    template <typename K, typename V, typename Range>
    static Handle<Dictionary<K, V>> GetDictionary(const Range& content) {
        Handle<Dictionary<K, V>> dict = GetDictionary<K, V>();
        DictionaryExtensions::AddRange(*dict, content);
        return dict;
    }

    // Free instances of a collection type (for tests).
    template <typename C>
    static size_t FreeCount() {
        return PoolOf<C>().free.size();
    }

private:
    template <typename C>
    struct TypePool {
        TypePool() { free.reserve(8); }
        std::vector<std::unique_ptr<C>> all;  // owns every instance ever made
        std::vector<C*> free;                 // last given back on top
    };

    template <typename C>
    static TypePool<C>& PoolOf() {
        static TypePool<C> pool;
        return pool;
    }

    template <typename C>
    static C& Take() {
        TypePool<C>& pool = PoolOf<C>();
        C* collection;
        if (pool.free.empty()) {
            pool.all.push_back(std::unique_ptr<C>(new C()));
            collection = pool.all.back().get();
        } else {
            collection = pool.free.back();
            pool.free.pop_back();
        }
        collection->_pooled = false;
        ++collection->_generation;
        return *collection;
    }

    template <typename C>
    static void Return(C& collection) {
        if (collection._pooled) {
            return;
        }
        collection._pooled = true;
        collection.clear();
        PoolOf<C>().free.push_back(&collection);
    }

    template <typename C>
    static uint32_t GenerationOf(const C& collection) {
        return collection._generation;
    }

    template <typename C>
    static void ReturnIfCurrent(C& collection, uint32_t generation) {
        if (collection._generation == generation) {
            Return(collection);
        }
    }
};

// The entry points.
class ListPool {
public:
    template <typename T>
    static CollectionPools::Handle<CollectionPools::List<T>> Get() {
        return CollectionPools::GetList<T>();
    }
    // Filled with `content`, in order.
    template <typename T, typename Range>
    static CollectionPools::Handle<CollectionPools::List<T>> Get(const Range& content) {
        return CollectionPools::GetList<T>(content);
    }
    template <typename T>
    static CollectionPools::Handle<CollectionPools::List<T>> Get(std::initializer_list<T> content) {
        return CollectionPools::GetList<T>(content);
    }
};

class HashSetPool {
public:
    template <typename T>
    static CollectionPools::Handle<CollectionPools::HashSet<T>> Get() {
        return CollectionPools::GetHashSet<T>();
    }
};

class DictionaryPool {
public:
    template <typename K, typename V>
    static CollectionPools::Handle<CollectionPools::Dictionary<K, V>> Get() {
        return CollectionPools::GetDictionary<K, V>();
    }
    // Each pair added in order; a repeated key throws std::invalid_argument.
    template <typename K, typename V, typename Range>
    static CollectionPools::Handle<CollectionPools::Dictionary<K, V>> Get(const Range& content) {
        return CollectionPools::GetDictionary<K, V>(content);
    }
    template <typename K, typename V>
    static CollectionPools::Handle<CollectionPools::Dictionary<K, V>> Get(
        std::initializer_list<std::pair<const K, V>> content) {
        return CollectionPools::GetDictionary<K, V>(content);
    }
};

}  // namespace Rollshot::Toolbox

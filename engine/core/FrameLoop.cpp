/*
 * Edits a tree of frame steps by type name and runs it once per call. Inserting and removing both
 * start from ParentOf, since a step can only be added or erased through its parent's vector. The
 * member edits change _root and set _dirty. The next Run then copies _root into _running and walks
 * that copy, so an unchanged tree is not copied again.
 */
#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <cstddef>

namespace Engine {
namespace {
FrameStep* FindIn(FrameStep& step, const std::string& type) {
    if (step.type == type) {
        return &step;
    }
    for (auto& child : step.children) {
        if (FrameStep* found = FindIn(child, type)) {
            return found;
        }
    }
    return nullptr;
}

// The parent of the first step of this type below `tree`, and the step's place in it.
FrameStep* ParentOf(FrameStep& tree, const std::string& type, size_t& index) {
    // `tree` itself is never a match, so the root can be found by FindIn but not removed or given
    // a sibling.
    for (size_t i = 0; i < tree.children.size(); ++i) {
        if (tree.children[i].type == type) {
            index = i;
            return &tree;
        }
        if (FrameStep* found = ParentOf(tree.children[i], type, index)) {
            return found;
        }
    }
    return nullptr;
}

// An offset of 0 puts the step before the match and 1 after it: with the match at index 2, the new
// step lands at 2 or 3. `step` is moved from only at the insert, so after a null return the caller
// still holds it whole.
FrameStep* InsertAt(FrameStep& tree, const std::string& at, FrameStep& step, bool allowDuplicate,
                    size_t offset) {
    size_t index = 0;
    FrameStep* parent = ParentOf(tree, at, index);
    if (parent == nullptr) {
        return nullptr;
    }
    auto& children = parent->children;
    if (!allowDuplicate && std::any_of(children.begin(), children.end(),
                                       [&](const FrameStep& s) { return s.type == step.type; })) {
        return nullptr;
    }
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(index + offset),
                    std::move(step));
    return parent;
}
}  // namespace

FrameStep* FrameLoop::InsertAfter(FrameStep& tree, const std::string& at, FrameStep&& step,
                                  bool allowDuplicate) {
    return InsertAt(tree, at, step, allowDuplicate, 1);
}

FrameStep* FrameLoop::InsertBefore(FrameStep& tree, const std::string& at, FrameStep&& step,
                                   bool allowDuplicate) {
    return InsertAt(tree, at, step, allowDuplicate, 0);
}

bool FrameLoop::Remove(FrameStep& tree, const std::string& type) {
    size_t index = 0;
    FrameStep* parent = ParentOf(tree, type, index);
    if (parent == nullptr) {
        return false;
    }
    parent->children.erase(parent->children.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool FrameLoop::InsertAfter(const std::string& at, FrameStep step) {
    _dirty = true;
    if (InsertAfter(_root, at, std::move(step))) {
        return true;
    }
    // The static overload returned null without moving from `step`, so it can still be appended
    // here.
    _root.children.push_back(std::move(step));
    return false;
}

bool FrameLoop::InsertBefore(const std::string& at, FrameStep step) {
    _dirty = true;
    if (InsertBefore(_root, at, std::move(step))) {
        return true;
    }
    _root.children.push_back(std::move(step));
    return false;
}

bool FrameLoop::Remove(const std::string& type) {
    _dirty = true;
    return Remove(_root, type);
}

FrameStep* FrameLoop::Find(const std::string& type) {
    // The caller may change the step through the returned pointer, so the next Run has to copy the
    // tree again.
    _dirty = true;
    return FindIn(_root, type);
}

void FrameLoop::Run() {
    if (_dirty) {
        _running = _root;
        _dirty = false;
    }
    RunStep(_running);
}

void FrameLoop::RunStep(const FrameStep& step) {
    if (step.update) {
        step.update();
    }
    for (const auto& child : step.children) {
        RunStep(child);
    }
}

}  // namespace Engine

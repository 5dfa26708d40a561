#include "engine/core/FrameLoop.h"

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
}  // namespace

FrameStep* FrameLoop::Find(const std::string& type) {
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

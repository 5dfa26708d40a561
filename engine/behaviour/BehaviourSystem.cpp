/*
 * Keeps a list of tree owners and ticks them from one step hung into the runtime's frame loop.
 * Construction installs that step and a debug console section, and destruction takes both out,
 * since their callbacks hold a pointer to this object. Owners enter through Add and leave through
 * Remove. While TickAll is walking the list, a removal just blanks its slot, so the indices of the
 * walk stay valid.
 */
#include "engine/behaviour/BehaviourSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/behaviour/BehaviourGraph.h"
#include "engine/behaviour/BehaviourTreeOwner.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/debug/DebugConsole.h"

namespace Engine::Behaviour {
namespace {

// Searches depth first and inserts behind the first match. The step is moved from only on a match,
// so after false the caller still has it intact and can place it elsewhere.
bool InsertAfter(FrameStep& parent, const std::string& after, FrameStep& step) {
    for (size_t i = 0; i < parent.children.size(); ++i) {
        if (parent.children[i].type == after) {
            parent.children.insert(parent.children.begin() + static_cast<long>(i) + 1,
                                   std::move(step));
            return true;
        }
        if (InsertAfter(parent.children[i], after, step)) {
            return true;
        }
    }
    return false;
}

bool RemoveStep(FrameStep& parent, const std::string& type) {
    for (size_t i = 0; i < parent.children.size(); ++i) {
        if (parent.children[i].type == type) {
            parent.children.erase(parent.children.begin() + static_cast<long>(i));
            return true;
        }
        if (RemoveStep(parent.children[i], type)) {
            return true;
        }
    }
    return false;
}

}  // namespace

BehaviourSystem& BehaviourSystem::Instance() {
    return Runtime::Instance().Service<BehaviourSystem>();
}

BehaviourSystem::BehaviourSystem() : _runtime(Runtime::CurrentOrNull()) {
    _owners.reserve(64);
    if (_runtime) {
        FrameStep step{FrameStepName, [this] { TickAll(); }, {}};
        FrameStep& root = _runtime->Loop().Root();
        // When the loop has no such step, the trees tick as the last child of the root.
        if (!InsertAfter(root, FrameLoop::ComponentUpdate, step)) {
            root.children.push_back(std::move(step));
        }
    }
    DebugConsole::Instance()
        .Register(DebugName)
        .Int(
            "Trace", "Tree number", [this] { return _traced; }, [this](int n) { _traced = n; },
            std::pair<int, int>{0, 63})
        .Action("Trace", "Log its trace", [this] { Log::Info("{}", TraceOfPicked()); });
}

BehaviourSystem::~BehaviourSystem() {
    DebugConsole::Instance().Remove(DebugName);
    if (_runtime) {
        RemoveStep(_runtime->Loop().Root(), FrameStepName);
    }
}

void BehaviourSystem::Add(BehaviourTreeOwner& owner) {
    // A second entry would tick the same tree twice a frame.
    if (std::find(_owners.begin(), _owners.end(), &owner) != _owners.end()) {
        return;
    }
    _owners.push_back(&owner);
    ++_count;
}

void BehaviourSystem::Remove(BehaviourTreeOwner& owner) {
    auto it = std::find(_owners.begin(), _owners.end(), &owner);
    if (it == _owners.end()) {
        return;
    }
    // Lowered at once, not when the hole closes, so _count stays the number of non-null entries.
    --_count;
    if (_ticking) {
        *it = nullptr;  // the walk goes on; the hole closes after it
        _holes = true;
    } else {
        _owners.erase(it);
    }
}

BehaviourTreeOwner* BehaviourSystem::At(std::size_t n) const {
    for (BehaviourTreeOwner* owner : _owners) {
        // Holes use up no number, because n drops only for a live entry: in [A, null, C], At(1)
        // passes A, skips the null and returns C.
        if (owner && n-- == 0) {
            return owner;
        }
    }
    return nullptr;
}

std::string BehaviourSystem::TraceOfPicked() const {
    // Negative numbers are turned away before the cast, which would make them huge.
    BehaviourTreeOwner* owner = _traced >= 0 ? At(static_cast<std::size_t>(_traced)) : nullptr;
    if (!owner) {
        return "no behaviour tree number " + std::to_string(_traced) + " (there are " +
               std::to_string(_count) + ")";
    }
    std::string graph = owner->Graph() ? owner->Graph()->AssetPath() : std::string("no graph");
    return owner->GetSceneObject().Name() + ": " + graph + "\n" + owner->Trace();
}

void BehaviourSystem::TickAll() {
    _ticking = true;
    size_t n = _owners.size();  // trees added during the walk wait for the next frame
    // Walked by index, because an Add from inside a Tick may reallocate the vector and invalidate
    // iterators.
    for (size_t i = 0; i < n; ++i) {
        BehaviourTreeOwner* owner = _owners[i];
        if (!owner || owner->IsDestroyed()) {
            continue;
        }
        // One tree's exception is logged here and the trees after it still tick.
        try {
            owner->Tick();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    _ticking = false;
    if (_holes) {
        std::erase(_owners, nullptr);
        _holes = false;
    }
}

void RegisterBehaviourTypes() {
    ClassRegistry::Register<BehaviourGraph>();
    ClassRegistry::Register<BehaviourTreeOwner>();
}

}  // namespace Engine::Behaviour

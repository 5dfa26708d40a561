#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine {

// One step of the frame, with the steps below it. The loop runs depth first: a step's own update,
// then its children in order.
struct FrameStep {
    std::string type;  // identity and name; empty for the root
    std::function<void()> update;
    std::vector<FrameStep> children;
};

// The frame as data. The engine reads the tree at the start of every frame, so steps inserted by
// anyone run from the next frame on.
class FrameLoop {
public:
    // The phases and steps the engine itself provides.
    static constexpr const char* TimeUpdate = "TimeUpdate";
    static constexpr const char* FixedUpdate = "FixedUpdate";
    static constexpr const char* FixedSteps = "FixedSteps";
    static constexpr const char* PreUpdate = "PreUpdate";
    static constexpr const char* Update = "Update";
    static constexpr const char* Input = "Input";
    static constexpr const char* ComponentUpdate = "ComponentUpdate";
    static constexpr const char* Routines = "Routines";
    static constexpr const char* MainThreadTasks = "MainThreadTasks";
    static constexpr const char* PreLateUpdate = "PreLateUpdate";
    static constexpr const char* ComponentLateUpdate = "ComponentLateUpdate";
    static constexpr const char* EndOfFrameRoutines = "EndOfFrameRoutines";
    static constexpr const char* Render = "Render";
    static constexpr const char* PostLateUpdate = "PostLateUpdate";
    static constexpr const char* EndOfFrame = "EndOfFrame";

    const FrameStep& Root() const { return _root; }
    // For changes to the tree; they take effect from the next frame on.
    FrameStep& Root() {
        _dirty = true;
        return _root;
    }
    void SetRoot(FrameStep root) {
        _root = std::move(root);
        _dirty = true;
    }
    // The first step of this type, depth first, or null.
    FrameStep* Find(const std::string& type);

    // Puts `step` right after (or before) the first step of type `at`, depth first; at the end
    // of the frame when there is none. True when `at` was found.
    bool InsertAfter(const std::string& at, FrameStep step);
    bool InsertBefore(const std::string& at, FrameStep step);
    // Takes out the first step of this type, depth first; false when there is none.
    bool Remove(const std::string& type);

    // The same edits on any tree of steps (a copy being prepared, say). The search looks at a
    // step, then below it, then at its next sibling; the step put in becomes a sibling of `at`.
    // Without `allowDuplicate`, nothing changes when a sibling of `at` already has the new
    // step's type. They return the parent the step went into, or null when nothing changed (the
    // step is then left as it was).
    static FrameStep* InsertAfter(FrameStep& tree, const std::string& at, FrameStep&& step,
                                  bool allowDuplicate = true);
    static FrameStep* InsertBefore(FrameStep& tree, const std::string& at, FrameStep&& step,
                                   bool allowDuplicate = true);
    static bool Remove(FrameStep& tree, const std::string& type);

    // Runs one frame through the tree as it is now.
    void Run();

private:
    static void RunStep(const FrameStep& step);
    FrameStep _root;
    FrameStep _running;  // the copy this frame walks, so that steps may edit _root meanwhile
    bool _dirty = true;
};

}  // namespace Engine

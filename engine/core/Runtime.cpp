#include "engine/core/Runtime.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"

namespace Engine {
namespace {
Runtime* s_current = nullptr;

}  // namespace

struct Runtime::CloneState final : public CloneMap {
public:
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;

    SceneObject* Map(SceneObject* original) const override {
        auto it = objects.find(original);
        return it == objects.end() ? original : it->second;
    }
    Component* Map(Component* original) const override {
        auto it = components.find(original);
        return it == components.end() ? original : it->second;
    }

    struct Pair {
        const Component* from;
        Component* to;
        const ClassInfo* info;
    };
    std::vector<Pair> pairs;

    void CopyAllFields() const {
        for (const auto& pair : pairs) {
            CopyFields(pair.info->fields, pair.from, pair.to, *this);
        }
    }
};

// Reusable lists for the activation paths, one set per nesting level: the callbacks they run may
// activate other objects. Keeps SetActive and Instantiate free of allocations once warm.
class Runtime::Scratch {
public:
    explicit Scratch(Runtime& runtime) : _runtime(runtime), _level(runtime._scratchDepth++) {
        if (_runtime._scratch.size() <= _level) {
            _runtime._scratch.emplace_back();
        }
    }
    ~Scratch() {
        ScratchLevel& level = _runtime._scratch[_level];
        level.components.clear();
        level.alive.clear();
        --_runtime._scratchDepth;
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::vector<Component*>& Components() { return _runtime._scratch[_level].components; }
    std::vector<Weak<Component>>& Alive() { return _runtime._scratch[_level].alive; }

private:
    Runtime& _runtime;
    size_t _level;
};

void Runtime::AssignScene(SceneObject& object, Scene* scene) {
    object._scene = scene;
    object._isTemplate = false;
    for (auto& child : object._children) {
        AssignScene(*child, scene);
    }
}

// ---- Runtime ---------------------------------------------------------------------------------

Runtime::Runtime(std::unique_ptr<Platform> platform)
    : _platform(platform ? std::move(platform) : std::make_unique<FixedStepPlatform>()),
      _persistentScene(std::make_unique<Scene>("DontDestroyOnLoad")),
      _activeScene(std::make_unique<Scene>("Untitled")),
      _mainThread(std::this_thread::get_id()),
      _previous(s_current) {
    s_current = this;
    BuildDefaultLoop();
}

Runtime::~Runtime() {
    // Scenes go first so that their components can still reach the services.
    for (Scene* scene : {_activeScene.get(), _persistentScene.get()}) {
        for (const auto& root : scene->_roots) {
            Destroy(*root);
        }
    }
    ProcessDestroyed();
    _activeScene.reset();
    _persistentScene.reset();
    _live.clear();
    _updating.clear();
    _lateUpdating.clear();
    _fixedUpdating.clear();
    while (!_services.empty()) {
        _services.pop_back();
    }
    s_current = _previous;
}

Runtime& Runtime::Instance() {
    if (!s_current) {
        throw std::logic_error("no engine is running");
    }
    return *s_current;
}

Runtime* Runtime::CurrentOrNull() {
    return s_current;
}

void Runtime::BuildDefaultLoop() {
    auto step = [](const char* type, std::function<void()> update,
                   std::vector<FrameStep> children = {}) {
        return FrameStep{type, std::move(update), std::move(children)};
    };
    FrameStep root;
    root.children.push_back(step(FrameLoop::TimeUpdate, [this] { UpdateTime(); }));
    root.children.push_back(step(FrameLoop::FixedUpdate, nullptr,
                                 {step(FrameLoop::FixedSteps, [this] { RunFixedSteps(); })}));
    root.children.push_back(step(FrameLoop::PreUpdate, nullptr));
    root.children.push_back(
        step(FrameLoop::Update, nullptr,
             {step(FrameLoop::Input,
                   [this] {
                       _platform->PollInput(*this);
                       InputStep.RaiseSafe();
                   }),
              step(FrameLoop::ComponentUpdate, [this] { RunUpdate(); }),
              step(FrameLoop::Routines, [this] { _routines.ResumeDue(); }),
              step(FrameLoop::MainThreadTasks, [this] { RunMainThreadTasks(); })}));
    root.children.push_back(
        step(FrameLoop::PreLateUpdate, nullptr,
             {step(FrameLoop::ComponentLateUpdate, [this] { RunLateUpdate(); }),
              step(FrameLoop::EndOfFrameRoutines, [this] { _routines.ResumeEndOfFrame(); })}));
    root.children.push_back(step(FrameLoop::Render, [this] {
        _platform->Render(*this);
        RenderStep.RaiseSafe();
    }));
    root.children.push_back(step(FrameLoop::PostLateUpdate, nullptr,
                                 {step(FrameLoop::EndOfFrame, [this] { RunEndOfFrame(); })}));
    _loop.SetRoot(std::move(root));
}

void Runtime::Frame() {
    Runtime* previous = s_current;
    s_current = this;
    _loop.Run();
    s_current = previous;
}

void Runtime::RunFrames(int count) {
    for (int i = 0; i < count && !QuitRequested(); ++i) {
        Frame();
    }
}

void Runtime::UpdateTime() {
    double real = _platform->BeginFrame(_time);
    _time.unscaledDeltaTime = static_cast<float>(std::min<double>(real, _time.maximumDeltaTime));
    _time.deltaTime = _time.unscaledDeltaTime * _time.timeScale;
    _time.gameTime += _time.deltaTime;
    _time.realTime += real;
    _time.frameCount += 1;
}

template <typename F>
void Runtime::Call(Component& c, F&& f) {
    try {
        f(c);
    } catch (...) {
        Log::CurrentException();
    }
}

void Runtime::AddLive(Component& component) {
    _live.push_back(&component);
    _updating.push_back(&component);
    _lateUpdating.push_back(&component);
    _fixedUpdating.push_back(&component);
}

// Calls `f` on the enabled, started, living components of `list` that were in it when the walk
// began; those whose class turned out to have no such callback leave the list.
template <typename F>
void Runtime::CallEach(std::vector<Component*>& list, std::uint8_t idleBit, F&& f) {
    size_t n = list.size();
    bool idleFound = false;
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i];
        if (c->_enabledCalled && c->_started && !c->IsDestroyed()) {
            Call(*c, f);
            idleFound = idleFound || (c->_idle & idleBit) != 0;
        }
    }
    if (idleFound) {
        std::erase_if(list, [idleBit](Component* c) { return (c->_idle & idleBit) != 0; });
    }
}

void Runtime::RunFixedSteps() {
    _time.fixedAccumulator += _time.deltaTime;
    const double step = Time::FixedDeltaTime;
    float frameDelta = _time.deltaTime;
    while (_time.timeScale > 0 && _time.fixedAccumulator + 1e-9 >= step) {
        _time.fixedAccumulator -= step;
        _time.inFixedStep = true;
        _time.deltaTime = Time::FixedDeltaTime;
        CallEach(_fixedUpdating, Component::IdleFixedUpdate, [](Component& x) { x.FixedUpdate(); });
        PhysicsStep.RaiseSafe(Time::FixedDeltaTime);
        _time.inFixedStep = false;
        _time.deltaTime = frameDelta;
    }
    if (_time.timeScale <= 0) {
        _time.fixedAccumulator = 0;
    }
}

void Runtime::RunUpdate() {
    // Start for everything that became active since the last frame, including components that
    // other Starts create.
    if (_startsPending) {
        _startsPending = false;
        for (size_t i = 0; i < _live.size(); ++i) {
            Component* c = _live[i];
            if (c->_enabledCalled && !c->_started && !c->IsDestroyed()) {
                c->_started = true;
                Call(*c, [](Component& x) { x.Start(); });
            }
        }
    }
    CallEach(_updating, Component::IdleUpdate, [](Component& x) { x.Update(); });
}

void Runtime::RunLateUpdate() {
    CallEach(_lateUpdating, Component::IdleLateUpdate, [](Component& x) { x.LateUpdate(); });
}

void Runtime::RunMainThreadTasks() {
    {
        std::lock_guard lock(_tasksMutex);
        if (_tasks.empty()) {
            return;
        }
        _runningTasks.swap(_tasks);
    }
    for (auto& task : _runningTasks) {
        try {
            task();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    _runningTasks.clear();
}

void Runtime::Post(std::function<void()> task) {
    std::lock_guard lock(_tasksMutex);
    _tasks.push_back(std::move(task));
}

void Runtime::Quit() {
    if (!_quitRaised) {
        _quitRaised = true;
        ApplicationQuit.RaiseSafe();
    }
    _quit = true;
}

void Runtime::RunEndOfFrame() {
    ProcessDestroyed();
    if (_pendingScene) {
        std::string name = std::move(*_pendingScene);
        _pendingScene.reset();
        try {
            LoadSceneNow(name);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

// ---- scenes ----------------------------------------------------------------------------------

void Runtime::LoadScene(std::string name) {
    _pendingScene = std::move(name);
}

void Runtime::UnloadActiveScene() {
    for (const auto& root : _activeScene->_roots) {
        Destroy(*root);
    }
    ProcessDestroyed();
}

void Runtime::LoadSceneNow(const std::string& name) {
    if (!_sceneLoader) {
        throw std::runtime_error("cannot load scene \"" + name + "\": no scene loader");
    }
    UnloadActiveScene();
    _activeScene = std::make_unique<Scene>(name);
    _sceneLoader(name, *this);
}

void Runtime::BuildBatch(const std::function<void()>& build) {
    ++_batchDepth;
    try {
        build();
    } catch (...) {
        if (--_batchDepth == 0) {
            _batchRoots.clear();
        }
        throw;
    }
    if (--_batchDepth > 0) {
        return;
    }
    for (SceneObject* root : _batchRoots) {
        root->_building = false;
    }
    std::vector<SceneObject*> roots;
    roots.swap(_batchRoots);
    Scratch scratch(*this);
    for (SceneObject* root : roots) {
        bool parentActive = root->_parent ? root->_parent->_activeInHierarchy : true;
        CollectNewlyActive(*root, parentActive, scratch.Components());
    }
    CreateAndEnable(scratch.Components());
    roots.clear();
    if (_batchRoots.empty()) {
        _batchRoots.swap(roots);  // keep the capacity for the next batch
    }
}

// ---- objects ---------------------------------------------------------------------------------

SceneObject& Runtime::CreateObject(std::string name) {
    return Place(std::make_unique<SceneObject>(std::move(name)), nullptr);
}

SceneObject& Runtime::Place(std::unique_ptr<SceneObject> object, Transform* parent) {
    SceneObject& ref = *object;
    SceneObject* parentObject = parent ? &parent->GetSceneObject() : nullptr;
    Scene* scene = parentObject ? parentObject->_scene : _activeScene.get();
    if (!scene) {
        throw std::logic_error("cannot place \"" + ref._name + "\" under a template");
    }
    ref._parent = parentObject;
    AssignScene(ref, scene);
    if (parentObject) {
        parentObject->_children.push_back(std::move(object));
    } else {
        scene->_roots.push_back(std::move(object));
    }
    Register(ref);
    if (_batchDepth > 0) {
        ref._building = true;
        _batchRoots.push_back(&ref);
        return ref;
    }
    Scratch scratch(*this);
    CollectNewlyActive(ref, parentObject ? parentObject->_activeInHierarchy : true,
                       scratch.Components());
    CreateAndEnable(scratch.Components());
    return ref;
}

void Runtime::Register(SceneObject& object) {
    for (auto& c : object._components) {
        if (!c->_registered) {
            c->_registered = true;
            AddLive(*c);
        }
    }
    for (auto& child : object._children) {
        Register(*child);
    }
}

void Runtime::OnComponentAttached(Component& component) {
    if (!component._registered) {
        component._registered = true;
        AddLive(component);
    }
    SceneObject& object = component.GetSceneObject();
    if (object._activeInHierarchy && !object._building) {
        Scratch scratch(*this);
        scratch.Components().push_back(&component);
        CreateAndEnable(scratch.Components());
    }
}

void Runtime::CollectNewlyActive(SceneObject& object, bool parentActive,
                                 std::vector<Component*>& out) {
    bool active = parentActive && object._activeSelf;
    if (!active) {
        return;
    }
    if (!object._activeInHierarchy) {
        object._activeInHierarchy = true;
        for (auto& c : object._components) {
            out.push_back(c.get());
        }
    }
    for (auto& child : object._children) {
        CollectNewlyActive(*child, true, out);
    }
}

void Runtime::CollectNewlyInactive(SceneObject& object, bool parentActive,
                                   std::vector<Component*>& out) {
    bool active = parentActive && object._activeSelf;
    if (active || !object._activeInHierarchy) {
        return;
    }
    object._activeInHierarchy = false;
    for (auto& c : object._components) {
        out.push_back(c.get());
    }
    for (auto& child : object._children) {
        CollectNewlyInactive(*child, false, out);
    }
}

void Runtime::CreateAndEnable(std::vector<Component*>& components) {
    if (_batchDepth > 0) {
        return;  // the batch runs them when it ends
    }
    Scratch scratch(*this);
    std::vector<Weak<Component>>& alive = scratch.Alive();
    alive.assign(components.begin(), components.end());
    for (auto& weak : alive) {
        Component* c = weak.Get();
        if (c && !c->_created && c->_object->_activeInHierarchy) {
            c->_created = true;
            Call(*c, [](Component& x) { x.OnCreate(); });
        }
    }
    for (auto& weak : alive) {
        Component* c = weak.Get();
        if (c && c->_created && c->_enabled && !c->_enabledCalled &&
            c->_object->_activeInHierarchy) {
            c->_enabledCalled = true;
            if (!c->_started) {
                _startsPending = true;
            }
            Call(*c, [](Component& x) { x.OnEnable(); });
        }
    }
}

void Runtime::Disable(Component& component) {
    if (component._enabledCalled) {
        component._enabledCalled = false;
        Call(component, [](Component& x) { x.OnDisable(); });
    }
    _routines.StopAll(component);
}

void Runtime::OnActiveChanged(SceneObject& object) {
    bool parentActive = object._parent ? object._parent->_activeInHierarchy : true;
    Scratch scratch(*this);
    std::vector<Component*>& changed = scratch.Components();
    if (object._activeSelf) {
        if (object._building) {
            return;
        }
        CollectNewlyActive(object, parentActive, changed);
        CreateAndEnable(changed);
    } else {
        CollectNewlyInactive(object, parentActive, changed);
        for (Component* c : changed) {
            Disable(*c);
        }
    }
}

void Runtime::OnEnabledChanged(Component& component) {
    if (component._enabled) {
        if (component._object->_activeInHierarchy && !component._object->_building) {
            Scratch scratch(*this);
            scratch.Components().push_back(&component);
            CreateAndEnable(scratch.Components());
        }
    } else {
        Disable(component);
    }
}

void Runtime::Destroy(SceneObject& object) {
    if (object.IsDestroyed()) {
        return;
    }
    MarkDestroyedTree(object);
    _destroyedObjects.emplace_back(&object);
}

void Runtime::MarkDestroyedTree(SceneObject& object) {
    object.MarkDestroyed();
    ++object._componentVersion;
    for (auto& c : object._components) {
        c->MarkDestroyed();
    }
    for (auto& child : object._children) {
        MarkDestroyedTree(*child);
    }
}

void Runtime::Destroy(Component& component) {
    if (component.IsDestroyed()) {
        return;
    }
    component.MarkDestroyed();
    if (component._object) {
        ++component._object->_componentVersion;
    }
    _destroyedComponents.emplace_back(&component);
}

void Runtime::TearDown(Component& c) {
    if (c._enabledCalled) {
        c._enabledCalled = false;
        Call(c, [](Component& x) { x.OnDisable(); });
    }
    _routines.StopAll(c);
    if (c._created) {
        c._created = false;
        Call(c, [](Component& x) { x.OnDestroy(); });
    }
}

void Runtime::TearDown(SceneObject& object) {
    for (auto& c : object._components) {
        TearDown(*c);
    }
    for (size_t i = 0; i < object._children.size(); ++i) {
        TearDown(*object._children[i]);
    }
}

void Runtime::ProcessDestroyed() {
    if (_destroyedObjects.empty() && _destroyedComponents.empty()) {
        return;
    }
    // Callbacks first (they may destroy more), then the memory, once nothing refers to it.
    std::vector<Weak<SceneObject>> objects;
    std::vector<Weak<Component>> components;
    while (!_destroyedObjects.empty() || !_destroyedComponents.empty()) {
        std::vector<Weak<SceneObject>> o;
        std::vector<Weak<Component>> c;
        o.swap(_destroyedObjects);
        c.swap(_destroyedComponents);
        for (auto& weak : c) {
            if (weak.Exists()) {
                TearDown(*weak.Raw());
            }
        }
        for (auto& weak : o) {
            if (weak.Exists()) {
                TearDown(*weak.Raw());
            }
        }
        components.insert(components.end(), c.begin(), c.end());
        objects.insert(objects.end(), o.begin(), o.end());
    }
    auto destroyed = [](Component* c) { return c->IsDestroyed(); };
    std::erase_if(_live, destroyed);
    std::erase_if(_updating, destroyed);
    std::erase_if(_lateUpdating, destroyed);
    std::erase_if(_fixedUpdating, destroyed);
    for (auto& weak : components) {
        if (weak.Exists()) {
            Component* c = weak.Raw();
            SceneObject* owner = c->_object;  // the erase below deletes the component
            std::erase_if(owner->_components, [c](const auto& p) { return p.get() == c; });
            ++owner->_componentVersion;
        }
    }
    DestroyNow(objects);
}

void Runtime::DestroyNow(const std::vector<Weak<SceneObject>>& objects) {
    // One sweep per list that owns some of them: erasing them one at a time would cost the
    // list's length for each, which tearing down a large scene cannot afford.
    std::unordered_set<const SceneObject*> gone;
    std::vector<std::vector<std::unique_ptr<SceneObject>>*> lists;
    for (const auto& weak : objects) {
        if (!weak.Exists()) {
            continue;
        }
        SceneObject& object = *weak.Raw();
        if (object._parent && object._parent->IsDestroyed()) {
            continue;  // goes with its parent
        }
        gone.insert(&object);
        lists.push_back(object._parent
                            ? &object._parent->_children
                            : (object._scene ? &object._scene->_roots : &_activeScene->_roots));
    }
    std::sort(lists.begin(), lists.end());
    lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
    for (auto* list : lists) {
        std::erase_if(*list, [&](const auto& p) { return gone.contains(p.get()); });
    }
}

void Runtime::MoveObject(SceneObject& object, SceneObject* newParent) {
    if (newParent == object._parent) {
        return;
    }
    for (SceneObject* p = newParent; p; p = p->_parent) {
        if (p == &object) {
            throw std::logic_error("cannot parent \"" + object._name + "\" under itself");
        }
    }
    auto& from = object._parent ? object._parent->_children : object._scene->_roots;
    auto it =
        std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &object; });
    std::unique_ptr<SceneObject> owned = std::move(*it);
    from.erase(it);
    Scene* scene = newParent ? newParent->_scene : object._scene;
    object._parent = newParent;
    AssignScene(object, scene);
    if (newParent) {
        newParent->_children.push_back(std::move(owned));
    } else {
        scene->_roots.push_back(std::move(owned));
    }
    Transform::Changed();
    OnActiveChanged(object);
}

void Runtime::DontDestroyOnLoad(SceneObject& object) {
    SceneObject* root = &object;
    while (root->_parent) {
        root = root->_parent;
    }
    if (root->_scene == _persistentScene.get()) {
        return;
    }
    auto& from = root->_scene->_roots;
    auto it =
        std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == root; });
    if (it == from.end()) {
        return;
    }
    std::unique_ptr<SceneObject> owned = std::move(*it);
    from.erase(it);
    AssignScene(*root, _persistentScene.get());
    _persistentScene->_roots.push_back(std::move(owned));
}

SceneObject& Runtime::CopyAndPlace(const SceneObject& original, Transform* parent,
                                   std::optional<Vec3> position, std::optional<Quat> rotation,
                                   CloneState& state) {
    SceneObject* placed = nullptr;
    // One batch: the copy gets its pose before any of its callbacks run.
    BuildBatch([&] {
        std::unique_ptr<SceneObject> copy = CloneTree(original, state);
        state.CopyAllFields();
        placed = &Place(std::move(copy), parent);
        if (position) {
            placed->GetTransform().SetPosition(*position);
        }
        if (rotation) {
            placed->GetTransform().SetRotation(*rotation);
        }
    });
    return *placed;
}

SceneObject& Runtime::Instantiate(const SceneObject& original, Transform* parent) {
    CloneState state;
    return CopyAndPlace(original, parent, std::nullopt, std::nullopt, state);
}

SceneObject& Runtime::Instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                                  Transform* parent) {
    CloneState state;
    return CopyAndPlace(original, parent, position, rotation, state);
}

Component* Runtime::InstantiateComponent(const Component& component, Transform* parent,
                                         std::optional<Vec3> position,
                                         std::optional<Quat> rotation) {
    // Copy the object the component sits on, then find the component's copy.
    CloneState state;
    CopyAndPlace(component.GetSceneObject(), parent, position, rotation, state);
    return state.Map(const_cast<Component*>(&component));
}

std::unique_ptr<SceneObject> Runtime::CloneTree(const SceneObject& source, CloneState& map) {
    auto copy = std::make_unique<SceneObject>(source.Name());
    copy->_layer = source._layer;
    copy->_activeSelf = source._activeSelf;
    Transform& t = copy->GetTransform();
    t.SetLocalPosition(source.GetTransform().LocalPosition());
    t.SetLocalRotation(source.GetTransform().LocalRotation());
    t.SetLocalScale(source.GetTransform().LocalScale());
    map.objects[&source] = copy.get();
    for (const auto& c : source.Components()) {
        if (c->IsDestroyed()) {
            continue;
        }
        const ClassInfo* info = ClassRegistry::Find(TypeKey::OfObject(*c));
        if (!info || !info->create) {
            throw std::runtime_error("cannot copy a " + TypeKey::OfObject(*c).Name() +
                                     ": its type is not registered");
        }
        std::unique_ptr<Object> made = info->create();
        auto* component = static_cast<Component*>(made.release());
        component->_enabled = c->_enabled;
        component->_object = copy.get();
        copy->_components.emplace_back(component);
        ++copy->_componentVersion;
        map.components[c.get()] = component;
        map.pairs.push_back({c.get(), component, info});
    }
    for (const auto& child : source.Children()) {
        auto childCopy = CloneTree(*child, map);
        childCopy->_parent = copy.get();
        copy->_children.push_back(std::move(childCopy));
    }
    return copy;
}

}  // namespace Engine

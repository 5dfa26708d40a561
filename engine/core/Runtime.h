#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeKey.h"

namespace Engine {

// The running game: scenes and their objects, the frame loop, time, routines and the engine's
// services. One exists at a time; Runtime::Instance() reaches it.
class Runtime {
public:
    // Builds the named scene into the (new, empty) active scene; throws when it cannot.
    using SceneLoader = std::function<void(const std::string& name, Runtime& engine)>;

    explicit Runtime(std::unique_ptr<Platform> platform = nullptr);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Instance();
    static Runtime* CurrentOrNull();

    // ---- objects
    // A new active root object of the active scene.
    SceneObject& CreateObject(std::string name);
    // Takes effect at the end of the frame; until then the object is flagged and skipped.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Keeps a root object (and its children) across scene loads.
    void DontDestroyOnLoad(SceneObject& object);
    // A copy of a template (or of any object) at the root of the active scene, or under `parent`.
    SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
    SceneObject& Instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                             Transform* parent = nullptr);
    // The copy of `component` in a copy of its template.
    template <typename T>
    T& Instantiate(const T& component, Transform* parent = nullptr) {
        Component* copy = InstantiateComponent(component, parent, std::nullopt, std::nullopt);
        return *static_cast<T*>(copy);
    }
    template <typename T>
    T& Instantiate(const T& component, Vec3 position, Quat rotation, Transform* parent = nullptr) {
        Component* copy = InstantiateComponent(component, parent, position, rotation);
        return *static_cast<T*>(copy);
    }

    // ---- scenes
    Scene& ActiveScene() { return *_activeScene; }
    Scene& PersistentScene() { return *_persistentScene; }
    // Loads a scene by name at the end of the frame, in place of the active one.
    void LoadScene(std::string name);
    // Loads at once (start-up). Throws what the loader throws.
    void LoadSceneNow(const std::string& name);
    void SetSceneLoader(SceneLoader loader) { _sceneLoader = std::move(loader); }
    bool HasSceneLoader() const { return static_cast<bool>(_sceneLoader); }
    // Runs `build` with callbacks held back, then creates and enables everything it made, all
    // creation callbacks first. Scene loaders build scenes inside it.
    void BuildBatch(const std::function<void()>& build);

    // ---- frames
    void Frame();
    void RunFrames(int count);
    FrameLoop& Loop() { return _loop; }
    TimeState& TimeData() { return _time; }
    // What the simulation draws from (seeded by --seed), and what only looks and sounds draw
    // from (which clip plays, a shake's wobble), so that a muted sound or a skipped effect
    // cannot shift the simulation's sequence.
    Random& Rng() { return _random; }
    Random& CosmeticRng() { return _cosmeticRandom; }
    RoutineScheduler& Routines() { return _routines; }
    Platform& GetPlatform() { return *_platform; }
    bool IsHeadless() const { return _platform->IsHeadless(); }

    // Per fixed step, after the components' FixedUpdate: the physics simulation hooks.
    Event<float> PhysicsStep;
    // The input step of every frame (joysticks, the event system); the platform polls first.
    Event<> InputStep;
    // The render step (after LateUpdate).
    Event<> RenderStep;

    // ---- application lifecycle
    Event<bool> ApplicationPause;  // true: sent to the background
    Event<bool> ApplicationFocus;
    Event<> ApplicationQuit;
    void NotifyPause(bool paused) { ApplicationPause.RaiseSafe(paused); }
    void NotifyFocus(bool focused) { ApplicationFocus.RaiseSafe(focused); }
    // Raises ApplicationQuit once and asks the run loop to stop.
    void Quit();
    bool QuitRequested() const { return _quit || _platform->QuitRequested(); }

    // ---- threads
    // Runs `task` on the main thread in the next frame's main-thread step. Any thread.
    void Post(std::function<void()> task);
    bool IsMainThread() const { return std::this_thread::get_id() == _mainThread; }

    // ---- files and build
    const std::filesystem::path& PersistentDataPath() const { return _dataPath; }
    void SetPersistentDataPath(std::filesystem::path path) { _dataPath = std::move(path); }
    const std::string& Version() const { return _version; }
    void SetVersion(std::string version) { _version = std::move(version); }
    bool IsDevelopmentBuild() const { return _developmentBuild; }
    void SetDevelopmentBuild(bool dev) { _developmentBuild = dev; }

    // ---- services (physics world, nav mesh, audio...): one per type, made on first use,
    // destroyed after the scenes.
    template <typename T>
    T& Service() {
        auto it = _serviceIndex.find(TypeKey::Of<T>());
        if (it != _serviceIndex.end()) {
            return *static_cast<T*>(it->second);
        }
        auto owned = std::make_shared<T>();
        T* raw = owned.get();
        _services.emplace_back(std::move(owned));
        _serviceIndex.emplace(TypeKey::Of<T>(), raw);
        return *raw;
    }
    template <typename T>
    T* FindService() {
        auto it = _serviceIndex.find(TypeKey::Of<T>());
        return it == _serviceIndex.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <typename T>
    void SetService(std::shared_ptr<T> service) {
        _serviceIndex[TypeKey::Of<T>()] = service.get();
        _services.emplace_back(std::move(service));
    }

    // Number of components taking part in the frame (for tests and benchmarks).
    size_t LiveComponentCount() const { return _live.size(); }

    // ---- used by SceneObject, Component and Transform
    SceneObject& Place(std::unique_ptr<SceneObject> object, Transform* parent);
    void OnComponentAttached(Component& component);
    void OnActiveChanged(SceneObject& object);
    void OnEnabledChanged(Component& component);
    void MoveObject(SceneObject& object, SceneObject* newParent);

private:
    void BuildDefaultLoop();
    void UpdateTime();
    void RunFixedSteps();
    void RunUpdate();
    void RunLateUpdate();
    void RunEndOfFrame();
    void RunMainThreadTasks();

    void ProcessDestroyed();
    void TearDown(SceneObject& object);
    void TearDown(Component& component);
    void DestroyNow(const std::vector<Weak<SceneObject>>& objects);
    void Register(SceneObject& object);
    void Activate(SceneObject& root);
    void Deactivate(SceneObject& root);
    void CollectNewlyActive(SceneObject& object, bool parentActive, std::vector<Component*>& out);
    void CollectNewlyInactive(SceneObject& object, bool parentActive, std::vector<Component*>& out);
    void CreateAndEnable(std::vector<Component*>& components);
    void Disable(Component& component);
    void CompactLive();
    Component* InstantiateComponent(const Component& component, Transform* parent,
                                    std::optional<Vec3> position, std::optional<Quat> rotation);
    void UnloadActiveScene();

    template <typename F>
    static void Call(Component& c, F&& f);
    void AddLive(Component& component);
    template <typename F>
    static void CallEach(std::vector<Component*>& list, std::uint8_t idleBit, F&& f);
    struct CloneState;
    class Scratch;
    struct ScratchLevel {
        std::vector<Component*> components;
        std::vector<Weak<Component>> alive;
    };
    static void AssignScene(SceneObject& object, Scene* scene);
    static void MarkDestroyedTree(SceneObject& object);
    static std::unique_ptr<SceneObject> CloneTree(const SceneObject& source, CloneState& state);
    SceneObject& CopyAndPlace(const SceneObject& original, Transform* parent,
                              std::optional<Vec3> position, std::optional<Quat> rotation,
                              CloneState& state);

    std::unique_ptr<Platform> _platform;
    FrameLoop _loop;
    TimeState _time;
    Random _random;
    Random _cosmeticRandom{0x5eedc05e71cull};
    RoutineScheduler _routines;
    std::vector<std::shared_ptr<void>> _services;
    std::unordered_map<TypeKey, void*> _serviceIndex;
    std::unique_ptr<Scene> _persistentScene;
    std::unique_ptr<Scene> _activeScene;
    std::vector<Component*> _live;
    bool _liveDirty = false;
    // The live components that may have each per-frame callback, in the order of _live; one
    // whose class has none leaves that list after its first call.
    std::vector<Component*> _updating;
    std::vector<Component*> _lateUpdating;
    std::vector<Component*> _fixedUpdating;
    // Some component was enabled that has not started yet.
    bool _startsPending = false;
    std::vector<Weak<SceneObject>> _destroyedObjects;
    std::vector<Weak<Component>> _destroyedComponents;
    std::optional<std::string> _pendingScene;
    SceneLoader _sceneLoader;
    int _batchDepth = 0;
    std::vector<SceneObject*> _batchRoots;
    std::deque<ScratchLevel> _scratch;  // a deque: growing it keeps the outer levels in place
    size_t _scratchDepth = 0;
    std::mutex _tasksMutex;
    std::vector<std::function<void()>> _tasks;
    std::vector<std::function<void()>> _runningTasks;
    std::thread::id _mainThread;
    std::filesystem::path _dataPath;
    std::string _version = "0.1.0";
    bool _developmentBuild = true;
    bool _quit = false;
    bool _quitRaised = false;
    Runtime* _previous = nullptr;
};

}  // namespace Engine

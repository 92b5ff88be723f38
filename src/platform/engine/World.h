// World: the engine root — scenes and their objects, frame time, timers, routines and contacts.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/TimerScheduler.h"
#include "platform/services/Services.h"

namespace eng {

class Behaviour;

// A template of objects: fills in a freshly created (not yet awake) object.
using Prefab = std::function<void(GameObject&)>;
// Fills the newly active scene with its objects.
using SceneBuilder = std::function<void(World&)>;

// The state of a background scene load.
class AsyncOperation {
public:
    bool IsDone() const { return done_; }
    // True when the load ended without loading anything (unknown scene name).
    bool Failed() const { return failed_; }
    float Progress() const { return done_ ? 1.0f : progress_; }

private:
    friend class World;
    bool done_ = false;
    bool failed_ = false;
    float progress_ = 0;
};

// Something ticked once per frame after LateUpdate (tweens, animation, cameras).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void Tick(World& world) = 0;
    // Once per frame before time advances (after a scene load requested between frames): what
    // is handed to a frame from outside lands at one fixed point of it.
    virtual void BeginStep(World&) {}
};

// Frame order of Step: scene load requested between frames → frame systems' BeginStep → time
// advance → Start → bodies and trigger contacts → Update → timers → routine waits → LateUpdate →
// frame systems → EndOfFrame routines → deferred destroys → scene loads requested during the
// frame.
class World {
public:
    explicit World(Services services = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void Step(double realDelta);
    // True inside Step: what happens then is the frame's own doing, not the player's.
    bool IsStepping() const { return stepping_; }

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    TimerScheduler& Timers() { return timers_; }
    RoutineScheduler& Routines() { return routines_; }
    Physics2D& Physics() { return physics_; }
    // Outlives every object of the world, so OnDestroy hooks may still save.
    Services& GetServices() { return services_; }

    // --- objects ---
    // A new empty object in the parent's scene (or the active scene), active at once.
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Builds an object from a template; its components wake (Awake, OnEnable) only once the
    // whole template, children included, is built.
    GameObject& Instantiate(const Prefab& prefab, std::string name, Transform* parent = nullptr);
    // Deferred to the end of the frame; hooks stop at once. Destroys the subtree.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Moves the object's root (and its subtree) to the persistent scene.
    void DontDestroyOnLoad(GameObject& object);
    // First active object of that name in any loaded scene, or null.
    GameObject* Find(std::string_view name) const;

    // --- scenes ---
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // At the end of the current frame (or at the start of the next Step when called between
    // frames). Unloading destroys every object of the old scene, which ends its timers and
    // routines, and tells the unload listeners (tweens) to drop what belongs to it.
    void LoadScene(std::string_view name);
    // Completes after `BackgroundLoadFrames()` frames; poll IsDone once per frame.
    std::shared_ptr<const AsyncOperation> LoadSceneAsync(std::string_view name);
    void SetBackgroundLoadFrames(int frames) { backgroundLoadFrames_ = frames < 0 ? 0 : frames; }
    int BackgroundLoadFrames() const { return backgroundLoadFrames_; }
    Scene& ActiveScene() { return *active_; }
    // Counts objects made or moved into a scene and scene switches: while it stands still, no
    // object has joined any scene, so a walk over a scene's objects may be skipped.
    std::uint64_t Arrivals() const { return arrivals_; }
    Scene& PersistentScene() { return *persistent_; }
    void AddSceneUnloadListener(std::function<void(Scene&)> listener);
    void AddSceneLoadedListener(std::function<void(Scene&)> listener);

    // --- systems ---
    // Owned by the world, ticked in the order added.
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        systems_.push_back(std::move(owned));
        foundSystems_.clear();  // a type that had none may have one now
        return ref;
    }
    // The first system that is a T, or null. The answer is kept until a system is added: the
    // game looks its systems up many times a frame.
    template <class T>
    T* GetSystem() const {
        const void* key = &kSystemKey<T>;
        for (const FoundSystem& f : foundSystems_) {
            if (f.key == key)
                return static_cast<T*>(f.system);
        }
        T* found = nullptr;
        for (const auto& s : systems_) {
            if ((found = dynamic_cast<T*>(s.get())))
                break;
        }
        foundSystems_.push_back({key, static_cast<void*>(found)});
        return found;
    }

private:
    friend class Behaviour;
    friend class GameObject;

    template <class T>
    static constexpr char kSystemKey = 0;  // its address names T
    struct FoundSystem {
        const void* key;
        void* system;
    };

    struct PendingLoad {
        std::string name;
        int framesLeft;
        std::shared_ptr<AsyncOperation> op;
    };

    void RegisterBehaviour(Behaviour& b);
    void UnregisterBehaviour(Behaviour& b);
    void MoveToScene(GameObject& root, Scene& scene);
    void DestroyNow(GameObject& object);
    void DestroyAll(Scene& scene);
    void FlushDestroyed();
    void AdvanceLoads(bool betweenFrames);
    void SwitchScene(const PendingLoad& load);
    void EndConstruction();

    Services services_;
    Time time_;
    TimerScheduler timers_{time_};
    RoutineScheduler routines_{time_};
    Physics2D physics_;

    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::vector<PendingLoad> loads_;
    int backgroundLoadFrames_ = 1;
    bool stepping_ = false;
    std::vector<std::function<void(Scene&)>> unloadListeners_;
    std::vector<std::function<void(Scene&)>> loadedListeners_;

    // In wake order, null where one was destroyed: the behaviours not started yet, and those
    // whose Update / LateUpdate is not known to be the base one (most behaviours have neither,
    // and the frame's loops would otherwise visit every one of them).
    mutable std::vector<FoundSystem> foundSystems_;
    std::uint64_t arrivals_ = 0;
    std::vector<Behaviour*> toStart_;
    std::vector<Behaviour*> updaters_;
    std::vector<Behaviour*> lateUpdaters_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Ref<GameObject>> constructed_;
    int constructionDepth_ = 0;
    std::vector<std::unique_ptr<FrameSystem>> systems_;
};

}  // namespace eng

/*
 * Drives the frame and owns the life of objects from creation to destruction. Step calls the
 * behaviour hooks in a fixed order, while destroy requests and scene loads are queued and carried
 * out at set points, so a hook does not pull an object from under the running loop. New objects
 * wake through EndConstruction when built from a prefab, and leave through DestroyNow, which runs
 * the hooks before freeing memory. The queues hold Refs that are checked again before use, because
 * one hook may end an object another entry names.
 */
#include "platform/engine/World.h"

#include <algorithm>

#include "platform/engine/Behaviour.h"
#include "platform/log/Log.h"
#include "platform/services/ServicePump.h"

namespace eng {
namespace {

// Lists a parent before its descendants; DestroyNow relies on this order when it frees the list
// backwards.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* c : root.transform().Children())
        CollectSubtree(c->gameObject(), out);
}

}  // namespace

World::World(Services services)
    : services_(std::move(services)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", true)),
      active_(std::make_unique<Scene>("", false)) {
    AddSystem<ServicePump>();
}

World::~World() {
    DestroyAll(*active_);
    DestroyAll(*persistent_);
    // The cache holds raw pointers into systems_, so it is emptied first.
    foundSystems_.clear();
    systems_.clear();
}

void World::Step(double realDelta) {
    stepping_ = true;
    AdvanceLoads(true);
    // The size is read again on each turn, so a system added by a hook joins this same pass,
    // unlike the behaviour loops below.
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->BeginStep(*this);
    time_.Advance(realDelta);

    // Indices, not iterators: hooks may wake new behaviours, which wait for the next frame.
    std::size_t n = toStart_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = toStart_[i];
        // The entry may have become null since the loop began, when a hook ended that behaviour;
        // one that can't run yet stays listed and is tried again next frame.
        if (b && !b->started_ && b->Runnable()) {
            b->started_ = true;
            b->Start();
        }
    }
    physics_.Step(time_.DeltaTime());
    n = updaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = updaters_[i];
        if (b && !b->baseUpdate_ && b->started_ && b->Runnable())
            b->Update();
    }
    timers_.Run();
    routines_.RunFrameWaits();
    n = lateUpdaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = lateUpdaters_[i];
        if (b && !b->baseLateUpdate_ && b->started_ && b->Runnable())
            b->LateUpdate();
    }
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->Tick(*this);
    routines_.RunEndOfFrame();
    FlushDestroyed();
    AdvanceLoads(false);
    // The lists are compacted here, after the hook loops, because erasing earlier would shift the
    // indices those loops use.
    std::erase_if(toStart_, [](const Behaviour* b) { return !b || b->started_; });
    std::erase_if(updaters_, [](const Behaviour* b) { return !b || b->baseUpdate_; });
    std::erase_if(lateUpdaters_, [](const Behaviour* b) { return !b || b->baseLateUpdate_; });
    stepping_ = false;
}

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& go = *owned;
    // Inside Instantiate the object is marked as under construction, and EndConstruction clears
    // the mark later.
    go.constructing_ = constructionDepth_ > 0;
    Scene& scene = parent ? parent->gameObject().GetScene() : *active_;
    scene.Add(std::move(owned));
    ++arrivals_;
    if (parent) {
        // Linked directly instead of through SetParent, so the new object keeps its local position
        // rather than having one computed to hold its world place.
        go.transform_.parent_ = parent;
        parent->children_.push_back(&go.transform_);
        go.RefreshActive();
    }
    if (go.constructing_)
        constructed_.emplace_back(&go);
    return go;
}

GameObject& World::Instantiate(const Prefab& prefab, std::string name, Transform* parent) {
    ++constructionDepth_;
    GameObject& go = CreateGameObject(std::move(name), parent);
    if (prefab)
        prefab(go);
    // A prefab may call Instantiate itself; the depth then goes 1, 2, 1, 0, and the wake happens
    // once, when the outermost call ends.
    if (--constructionDepth_ == 0)
        EndConstruction();
    return go;
}

void World::EndConstruction() {
    // Taken out of the member first, since an Awake hook may instantiate more and fill
    // constructed_ again.
    auto built = std::move(constructed_);
    constructed_.clear();
    // Marks are cleared on the whole batch before the first object wakes, so an Awake hook doesn't
    // meet a sibling still marked as under construction.
    for (auto& r : built) {
        if (GameObject* o = r.Get())
            o->constructing_ = false;
    }
    for (auto& r : built) {
        GameObject* o = r.Get();
        if (o && o->activeInHierarchy_ && !o->destroying_)
            o->AwakeComponents();
    }
}

void World::Destroy(GameObject& object) {
    if (object.destroying_)
        return;
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    // Marking the whole subtree now hides it from Find and turns a later Destroy of a child into a
    // no-op.
    for (GameObject* o : subtree)
        o->destroying_ = true;
    destroyObjects_.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroying_)
        return;
    component.destroying_ = true;
    destroyComponents_.emplace_back(&component);
}

void World::DestroyNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    for (GameObject* o : subtree)
        o->destroying_ = true;
    // Deactivation runs over the whole subtree before the first EngineDestroy, so those hooks
    // still find each listed object in place. Inactive or unfinished objects skip this step.
    for (GameObject* o : subtree) {
        if (!o->activeInHierarchy_ || o->constructing_)
            continue;
        // Walked by index with the size read again, because a hook may add components and move the
        // vector's storage.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.awakened_)
                c.EngineDeactivated();
        }
    }
    for (GameObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.awakened_)
                c.EngineDestroy();
            // Cleared so that the engine's destroy step isn't run on this component a second time.
            c.awakened_ = false;
        }
    }
    root.transform_.Detach();
    // Backwards through the list, children are freed before their parents.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        std::unique_ptr<GameObject> owned = (*it)->scene_->Take(**it);
        owned.reset();
    }
}

void World::DestroyAll(Scene& scene) {
    // OnDestroy hooks may create or destroy more objects; keep going until the scene is empty
    // (bounded, so a hook that always creates another cannot hang a scene change or the exit).
    for (int pass = 0; pass < 16 && scene.ObjectCount() > 0; ++pass) {
        // Held as Refs because destroying one root may run a hook that ends another.
        std::vector<Ref<GameObject>> roots;
        for (GameObject* r : scene.RootObjects())
            roots.emplace_back(r);
        for (auto& r : roots) {
            if (GameObject* o = r.Get())
                DestroyNow(*o);
        }
        FlushDestroyed();
    }
}

void World::FlushDestroyed() {
    // Bounded: OnDestroy may destroy more, which goes in the next pass.
    for (int pass = 0; pass < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty());
         ++pass) {
        // Moved out before the loop, so requests made by hooks collect in the member for the next
        // pass.
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : components) {
            Component* c = r.Get();
            if (!c)
                continue;
            GameObject& o = c->gameObject();
            if (c->awakened_) {
                // On an inactive object the deactivation step is skipped and just the destroy step
                // runs.
                if (o.activeInHierarchy_)
                    c->EngineDeactivated();
                c->EngineDestroy();
            }
            auto& list = o.components_;
            // Looked up after the hooks have run, since they may have changed the list and any
            // earlier position in it.
            list.erase(std::find_if(list.begin(), list.end(),
                                    [c](const auto& p) { return p.get() == c; }));
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& r : objects) {
            if (GameObject* o = r.Get())
                DestroyNow(*o);
        }
    }
}

void World::RegisterBehaviour(Behaviour& b) {
    toStart_.push_back(&b);
    updaters_.push_back(&b);
    lateUpdaters_.push_back(&b);
}

void World::UnregisterBehaviour(Behaviour& b) {
    for (std::vector<Behaviour*>* list : {&toStart_, &updaters_, &lateUpdaters_}) {
        auto it = std::find(list->begin(), list->end(), &b);
        // Nulled instead of erased, so a loop in Step that is walking the list by index neither
        // skips nor repeats a neighbour.
        if (it != list->end())
            *it = nullptr;
    }
}

void World::MoveToScene(GameObject& root, Scene& scene) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    for (GameObject* o : subtree) {
        if (o->scene_ == &scene)
            continue;
        // Ownership passes from the old scene to the new one; the object itself stays at the same
        // address, so transform links remain valid.
        scene.Add(o->scene_->Take(*o));
        ++arrivals_;
    }
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.transform().Root().gameObject();
    if (root.scene_ != persistent_.get())
        MoveToScene(root, *persistent_);
}

GameObject* World::Find(std::string_view name) const {
    // On equal names, the active scene wins over the persistent one.
    for (const Scene* s : {active_.get(), persistent_.get()}) {
        for (const auto& o : s->objects_) {
            if (o->name == name && o->activeInHierarchy_ && !o->destroying_)
                return o.get();
        }
    }
    return nullptr;
}

void World::RegisterScene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool World::HasScene(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

void World::LoadScene(std::string_view name) {
    loads_.push_back({std::string(name), 0, std::make_shared<AsyncOperation>()});
}

std::shared_ptr<const AsyncOperation> World::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    loads_.push_back({std::string(name), backgroundLoadFrames_, op});
    return op;
}

void World::AddSceneUnloadListener(std::function<void(Scene&)> listener) {
    unloadListeners_.push_back(std::move(listener));
}

void World::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    loadedListeners_.push_back(std::move(listener));
}

void World::AdvanceLoads(bool betweenFrames) {
    if (loads_.empty())
        return;
    PendingLoad& front = loads_.front();
    // The countdown moves at the end of a frame alone. With 2 frames, progress reads 0.9 / 2 =
    // 0.45 after the first and 0.9 after the second, and the switch follows at the start of the
    // next Step.
    if (front.framesLeft > 0) {
        if (!betweenFrames) {
            --front.framesLeft;
            front.op->progress_ = 0.9f / static_cast<float>(front.framesLeft + 1);
        }
        return;
    }
    // Removed from the queue before the switch, because listeners, hooks and the builder may queue
    // further loads and reallocate the vector. One call starts at most one load.
    PendingLoad load = std::move(front);
    loads_.erase(loads_.begin());
    SwitchScene(load);
}

void World::SwitchScene(const PendingLoad& load) {
    auto it = builders_.find(load.name);
    if (it == builders_.end()) {
        Log::Error("World: cannot load scene '{}': no scene of that name is registered", load.name);
        load.op->failed_ = true;
        // Also marked done, so that a caller polling IsDone stops waiting; the current scene is
        // left as it was.
        load.op->done_ = true;
        return;
    }
    // Listeners run while the old scene's objects still exist.
    for (auto& l : unloadListeners_)
        l(*active_);
    DestroyAll(*active_);
    active_ = std::make_unique<Scene>(load.name, false);
    ++arrivals_;
    // Copy: the builder may register scenes.
    SceneBuilder builder = it->second;
    builder(*this);
    // Set after the builder returns and before the loaded listeners, which therefore see a
    // finished load.
    load.op->done_ = true;
    for (auto& l : loadedListeners_)
        l(*active_);
}

}  // namespace eng

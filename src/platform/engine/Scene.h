// Scene: a named set of GameObjects that is loaded and unloaded as a whole.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace eng {

// Owns its objects. The World holds the active scene plus one persistent scene for objects that
// survive scene changes.
class Scene {
public:
    Scene(std::string name, bool persistent) : name_(std::move(name)), persistent_(persistent) {}

    const std::string& Name() const { return name_; }
    bool IsPersistent() const { return persistent_; }
    std::vector<GameObject*> RootObjects() const;
    // The same roots in the same order without building a list: the per-frame walks use it.
    template <class Visit>
    void ForEachRoot(Visit&& visit) const {
        for (const auto& o : objects_) {
            if (!o->transform().Parent())
                visit(o.get());
        }
    }
    std::size_t ObjectCount() const { return objects_.size(); }

private:
    friend class World;
    void Add(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Take(GameObject& object);

    std::string name_;
    bool persistent_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
};

}  // namespace eng

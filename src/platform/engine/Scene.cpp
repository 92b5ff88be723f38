/*
 * Hands objects in and out of a scene's ownership and lists its roots.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

namespace eng {

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    ForEachRoot([&](GameObject* root) { roots.push_back(root); });
    return roots;
}

void Scene::Add(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    objects_.push_back(std::move(object));
}

// Null if the scene does not hold the object. Erasing, rather than swapping with the last, keeps
// the others in creation order.
std::unique_ptr<GameObject> Scene::Take(GameObject& object) {
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [&](const auto& o) { return o.get() == &object; });
    if (it == objects_.end())
        return nullptr;
    auto owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

}  // namespace eng

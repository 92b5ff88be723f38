/*
 * Recycles interface pieces through one queue per kind. SpawnObject takes from the front or builds
 * from a template, and DestroyObject hides the piece and puts it at the back, so a piece must come
 * back under the kind it was spawned as. The queues hold refs, which read null once a piece is
 * destroyed elsewhere.
 */
#include "game/progress/DictionaryPool.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

eng::Prefab Piece(const char* sprite) {
    return [sprite](eng::GameObject& o) {
        eng::ui::RectTransform& rect = eng::ui::RectTransform::Of(o);
        rect.sizeDelta = {56, 56};
        eng::ui::Image& image = o.AddComponent<eng::ui::Image>();
        image.sprite = sprite;
        image.raycastTarget = false;
    };
}

}  // namespace

DictionaryPool& DictionaryPool::In(eng::World& world) {
    // A pool that lives in another world is not reused, as its pieces belong to that world.
    if (DictionaryPool* pool = Ins(); pool && &pool->GetWorld() == &world)
        return *pool;
    eng::GameObject& o = world.CreateGameObject(kObjectName);
    return o.AddComponent<DictionaryPool>();
}

void DictionaryPool::SingletonAwake() {
    if (listObjectTemplate.empty()) {
        listObjectTemplate.push_back({ObjectPoolType::Gold, Piece("UI/IconGold")});
        listObjectTemplate.push_back({ObjectPoolType::Ruby, Piece("UI/IconRuby")});
    }
}

eng::GameObject* DictionaryPool::SpawnObject(ObjectPoolType type, eng::Transform* parent) {
    eng::GameObject* piece = nullptr;
    auto& queue = pools_[type];
    // Drops destroyed pieces on the way: a queue of destroyed, A, B gives A and keeps B.
    while (!piece && !queue.empty()) {
        piece = queue.front().Get();
        queue.pop_front();
    }
    if (!piece) {
        const PoolObject* made = nullptr;
        for (const PoolObject& t : listObjectTemplate) {
            if (t.type == type && t.mainObject) {
                made = &t;
                break;
            }
        }
        if (!made) {
            eng::Log::Error("DictionaryPool: no template for piece kind {}",
                            static_cast<int>(type));
            return nullptr;
        }
        piece = &GetWorld().Instantiate(made->mainObject, "PoolPiece", &transform());
        ++created_;
    }
    if (parent)
        piece->transform().SetParent(parent, false);
    piece->SetActive(true);
    return piece;
}

// Call once per spawn: a piece returned twice is queued twice and could be handed to two users.
void DictionaryPool::DestroyObject(ObjectPoolType type, eng::GameObject& object) {
    pools_[type].push_back(eng::Ref<eng::GameObject>(&object));
    object.SetActive(false);
    object.transform().SetParent(&transform(), false);
}

// Uses find so that asking adds no empty queue; destroyed pieces still queued are counted.
std::size_t DictionaryPool::IdleCount(ObjectPoolType type) const {
    const auto it = pools_.find(type);
    return it == pools_.end() ? 0 : it->second.size();
}

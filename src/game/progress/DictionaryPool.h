// DictionaryPool: idle interface pieces (gold coins, ruby gems) kept hidden by kind and handed
// out again, so a burst of flying coins creates nothing once the first burst has landed.
#pragma once

#include <deque>
#include <map>
#include <vector>

#include "game/progress/ObjectPoolType.h"
#include "game/ui/Singleton.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

namespace eng {
class Transform;
}

// One per scene (created with its first use there); its pieces go with the scene. A piece is
// created only when its kind's queue is empty, from the first template of that kind, and never
// destroyed by the pool. A piece destroyed behind the pool's back is skipped.
class DictionaryPool : public Singleton<DictionaryPool> {
public:
    struct PoolObject {
        ObjectPoolType type = ObjectPoolType::Gold;
        eng::Prefab mainObject;
    };

    static constexpr const char* kObjectName = "DictionaryPool";

    // Defaults: a gold coin and a ruby gem, 56 canvas units wide.
    std::vector<PoolObject> listObjectTemplate;

    // The scene's pool, created on first use.
    static DictionaryPool& In(eng::World& world);

    // The oldest idle piece of `type`, else a new one; moved under `parent` (null: stays under
    // the pool) and shown. Null (logged) when there is no template of that kind.
    eng::GameObject* SpawnObject(ObjectPoolType type, eng::Transform* parent);
    // Back into its kind's queue, hidden, under the pool.
    void DestroyObject(ObjectPoolType type, eng::GameObject& object);

    // Idle pieces of a kind (tests and diagnostics).
    std::size_t IdleCount(ObjectPoolType type) const;
    // Pieces made so far, of every kind.
    int CreatedCount() const { return created_; }

protected:
    void SingletonAwake() override;

private:
    std::map<ObjectPoolType, std::deque<eng::Ref<eng::GameObject>>> pools_;
    int created_ = 0;
};

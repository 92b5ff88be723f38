// RewardEffect: the burst of coins or gems that scatters from the middle of the screen and flies
// into the header's gold or ruby counter.
#pragma once

#include <functional>
#include <memory>

#include "game/progress/ObjectPoolType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/LayoutBinder.h"

namespace eng::ui {
class RectTransform;
}

// Lives on the game header: its element should cover the screen, since the pieces start at its
// centre. The newest awake effect is the one Current() gives, so whoever grants a reward can
// show it without knowing the header.
//
// The flight runs on real time and outlives any popup; pieces come from and go back to the
// scene's DictionaryPool. `finish` runs once every piece has landed; never if the effect is
// destroyed first.
//
// Layout component "RewardEffect": "GoldPosition", "RubyPosition" (references to the counters),
// "EffectQuantities", "rangeMin", "rangeMax", "timeMin", "timeMax", "timeMove" (numbers; ranges
// in canvas units).
class RewardEffect : public eng::Behaviour, public eng::ui::LayoutBindable {
public:
    eng::Ref<eng::ui::RectTransform> GoldPosition;
    eng::Ref<eng::ui::RectTransform> RubyPosition;
    int EffectQuantities = 20;
    float rangeMin = 1;
    float rangeMax = 1.5f;
    float timeMin = 0.5f;
    float timeMax = 1;
    float timeMove = 0.5f;

    static RewardEffect* Current();

    // `quantities` pieces of `type`; `finish` may be empty.
    void PlayRewardEffect(ObjectPoolType type, int quantities, std::function<void()> finish);
    // With EffectQuantities pieces (the header's burst).
    void PlayRewardEffect(ObjectPoolType type, std::function<void()> finish) {
        PlayRewardEffect(type, EffectQuantities, std::move(finish));
    }
    // Pieces still in the air.
    int InFlight() const { return inFlight_; }

    void BindLayout(eng::ui::LayoutBinder& binder) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    eng::Routine Burst(ObjectPoolType type, int quantities, std::function<void()> finish);
    void Fly(ObjectPoolType type, eng::GameObject& piece, std::shared_ptr<int> counter);

    int inFlight_ = 0;
    static inline eng::Ref<RewardEffect> current_;
};

// Plays `type` on the current effect and then runs `finish`; with no effect in the scene,
// runs `finish` at once.
void PlayRewardEffectOrFinish(ObjectPoolType type, std::function<void()> finish);

// ButtonLightEffect: a light that sweeps across a button now and then — one picture, a pair
// crossing each other, or a list one after another.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/random/Random.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/LayoutBinder.h"

namespace eng::ui {
class RectTransform;
}

// The lights are UI elements moved along x between LeftPosition and RightPosition (anchored x in
// their parent); unset ends default to the left and right edges of this element. Without a
// SingleImage reference the first descendant named "Light" is the single light.
class ButtonLightEffect : public eng::Behaviour, public eng::ui::LayoutBindable {
public:
    enum class ButtonLightEffectType { single = 0, pair = 1, list = 2 };

    bool IsAutoPlay = true;
    ButtonLightEffectType EffectType = ButtonLightEffectType::single;
    eng::Ref<eng::ui::RectTransform> SingleImage;
    eng::Ref<eng::ui::RectTransform> Pair1Image;
    eng::Ref<eng::ui::RectTransform> Pair2Image;
    std::vector<eng::Ref<eng::ui::RectTransform>> ListEffectImage;
    float LeftPosition = 0;
    float RightPosition = 0;
    bool hasLeft = false, hasRight = false;
    float TimeDelayStartMax = 1.5f;
    float TimeMove = 1.0f;
    eng::EaseFunction MoveEase{eng::Ease::Linear};
    float TimeDelayMin = 1.0f;
    float TimeDelayMax = 1.0f;
    float TimeDelayList = 0.3f;

    // Starts the loop (after the random first wait); a running loop starts over.
    void PlayEffect();
    // Hides the lights, stops the loop and the running sweep.
    void StopEffect();
    bool IsLooping() const { return looping_; }
    // Sweeps finished so far (for the tests and the curious).
    int Sweeps() const { return sweeps_; }

    void BindLayout(eng::ui::LayoutBinder& binder) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Routine Loop();
    // Moves one light from `from` to `to`; `done` counts its arrival.
    void Move(eng::ui::RectTransform& light, float from, float to, float delay, int& done);
    void HideAll();
    std::vector<eng::ui::RectTransform*> Lights() const;

    bool looping_ = false;
    eng::RoutineHandle loop_;
    std::vector<eng::Tween> moves_;
    int arrived_ = 0;
    int ignored_ = 0;  // arrivals that do not end a sweep (the second light of a pair)
    int sweeps_ = 0;
    eng::RandomGenerator random_{0x119e7};
};

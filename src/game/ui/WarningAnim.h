// WarningAnim: a marker that bounces for attention (a notice dot) — up and swelling, back down
// and squashed, for ever.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/math/Vector.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/LayoutBinder.h"

// On a UI element the bounce moves its anchored position; elsewhere its local position.
class WarningAnim : public eng::Behaviour, public eng::ui::LayoutBindable {
public:
    float TimeMove = 0.5f;  // each half of a bounce
    float MoveDistance = 10;
    eng::Vector3 OriginalScale{2, 0.5f, 1};
    eng::Vector3 TargetScale{1, 1, 1};
    eng::EaseFunction MoveEase{eng::Ease::OutBack};
    eng::EaseFunction ScaleEase{eng::Ease::OutQuad};

    bool IsPlaying() const { return bounce_.IsActive(); }
    void BindLayout(eng::ui::LayoutBinder& binder) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    eng::Tween bounce_;
};

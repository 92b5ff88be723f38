/*
 * Places the tutorial's hand by a bottom corner and runs one endless tween sequence that acts out
 * the lesson's gesture. PlayHandAnim ends the running loop, restores position and scale, then
 * builds the new sequence and keeps it in loop_. ResetBodyPos and OnDestroy end that same loop, so
 * one gesture at most drives the hand.
 */
#include "game/app/TutorialHand.h"

#include "platform/engine/GameObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/RectTransform.h"

namespace {

// How far a pull travels and how deep a touch presses.
constexpr float kPullDistance = 110;
constexpr float kPressedScale = 0.8f;

}  // namespace

// Offsets count from the chosen corner, so Right takes a negative x: {-105, 175} lies 105 units in
// from the right edge and 175 up.
void AnchorToCorner(eng::ui::RectTransform& rect, TutorialAnchor anchor, eng::Vector2 position) {
    const eng::Vector2 corner =
        anchor == TutorialAnchor::Left ? eng::Vector2{0, 0} : eng::Vector2{1, 0};
    rect.anchorMin = corner;
    rect.anchorMax = corner;
    rect.anchoredPosition = position;
}

void TutorialHand::PlayHandAnim(TutorialAnchor anchor, eng::Vector2 handPos,
                                TutorialHandType handType) {
    auto* rect = gameObject().GetComponent<eng::ui::RectTransform>();
    if (!rect)
        return;
    // The old loop has to end before the hand is placed, or it would go on writing the position or
    // scale set below.
    loop_.Kill();
    AnchorToCorner(*rect, anchor, handPos);
    eng::Transform& t = gameObject().transform();
    // A press cut short leaves the scale somewhere between 0.8 and 1, so each gesture starts from
    // full size.
    t.localScale = eng::Vector3::One();
    eng::TweenService& tweens = eng::Tweens(GetWorld());
    const eng::Ref<eng::ui::RectTransform> ref(rect);
    eng::Sequence s = tweens.CreateSequence();
    switch (handType) {
        case TutorialHandType::Pull:
            move_ = Move::Pull;
            // Only x moves: with handPos.x at 135 the hand slides to 245 in 0.8 seconds, then
            // waits 0.3.
            s.Append(tweens
                         .Float(0, 1, 0.8f,
                                [ref, handPos](float k) {
                                    // The rect is looked up through the Ref on each step, since it
                                    // may be gone while the tween still runs.
                                    if (eng::ui::RectTransform* r = ref.Get())
                                        r->anchoredPosition.x = handPos.x + kPullDistance * k;
                                })
                         .SetEase(eng::Ease::InOutSine))
                .AppendInterval(0.3f);
            break;
        case TutorialHandType::Touch:
            move_ = Move::Touch;
            s.Append(eng::TransformTweens::Scale(t, kPressedScale, 0.25f))
                .Append(eng::TransformTweens::Scale(t, 1.0f, 0.25f))
                .AppendInterval(0.4f);
            break;
        case TutorialHandType::Hold:
            move_ = Move::Hold;
            // One round lasts 1.8 seconds: 0.25 down, 1.0 held, 0.25 up and 0.3 of rest.
            s.Append(eng::TransformTweens::Scale(t, kPressedScale, 0.25f))
                .AppendInterval(1.0f)
                .Append(eng::TransformTweens::Scale(t, 1.0f, 0.25f))
                .AppendInterval(0.3f);
            break;
    }
    s.SetLoops(-1).SetUpdate(true).SetTarget(&gameObject());
    loop_ = s;
}

// Only the scale is restored; a pull stopped midway leaves the hand at the x it had reached.
void TutorialHand::ResetBodyPos() {
    loop_.Kill();
    move_ = Move::Stay;
    gameObject().transform().localScale = eng::Vector3::One();
}

void TutorialHand::OnDestroy() {
    loop_.Kill();
}

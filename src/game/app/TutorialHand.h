// TutorialHand: the pointing hand of the tutorial's lessons and the story instructions — placed
// by a bottom corner of the screen and moving as the lesson asks (pull, touch, hold, stay).
#pragma once

#include "game/app/TutorialInstruction.h"
#include "platform/engine/Behaviour.h"
#include "platform/tween/Tween.h"

// On the hand's element (a RectTransform). The moves are tweens on real time, so the hand goes on
// moving in the paused moments of the tutorial.
class TutorialHand : public eng::Behaviour {
public:
    enum class Move { Stay, Pull, Touch, Hold };

    // Anchors the hand at the bottom left (Left) or bottom right (Right), places it and starts
    // the move of `handType`.
    void PlayHandAnim(TutorialAnchor anchor, eng::Vector2 handPos, TutorialHandType handType);
    // "Hand Stay": the move ends and the hand rests where it is.
    void ResetBodyPos();
    Move CurrentMove() const { return move_; }

protected:
    void OnDestroy() override;

private:
    eng::Tween loop_;
    Move move_ = Move::Stay;
};

// Both anchor points of `rect` to the bottom left (Left) or bottom right (Right), then its
// anchored position.
namespace eng::ui {
class RectTransform;
}
void AnchorToCorner(eng::ui::RectTransform& rect, TutorialAnchor anchor, eng::Vector2 position);

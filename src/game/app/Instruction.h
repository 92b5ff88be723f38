// Instruction: the one-screen instruction of story map 1's first levels — a frame around the
// button the level introduces, a text box and the pointing hand; a tap anywhere starts the fight.
#pragma once

#include <functional>
#include <string>

#include "game/app/TutorialInstruction.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace eng::ui {
class RectTransform;
class Text;
}  // namespace eng::ui
class TutorialHand;

// On the overlay element (full screen); it finds "hole", "instructionBox", "instructionText" and
// "instructionHand" below itself and makes the overlay a button. Main loop only.
class Instruction : public eng::Behaviour {
public:
    struct Page {
        TutorialAnchor anchor;
        eng::Vector2 hole;
        eng::Vector2 box;
        eng::Vector2 hand;
        TutorialHandType handType;
        std::string text;
    };
    // Levels 1 to 4 of map 1: the mana charge, then skills one to three. Null for other levels.
    static const Page* PageFor(int level);

    // Shows the page of `level` and runs `onTap` once when the player taps the overlay. False,
    // showing nothing, for a level without one.
    bool Play(int level, std::function<void()> onTap);
    // The overlay was tapped: hides it and runs the pending start.
    void OnTap();

protected:
    void Awake() override;

private:
    void Show(const Page& page);
    void Bind();

    bool bound_ = false;
    eng::Ref<eng::ui::RectTransform> hole_, box_;
    eng::Ref<eng::ui::Text> text_;
    eng::Ref<TutorialHand> hand_;
    std::function<void()> onTap_;
};

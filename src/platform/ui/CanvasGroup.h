// CanvasGroup: alpha, interactability and pointer blocking for a whole UI subtree.
#pragma once

#include "platform/engine/Component.h"

namespace eng {
class GameObject;
}

namespace eng::ui {

// The combined effect of every group from the canvas down to an element.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Groups nest: alphas multiply and either flag cleared anywhere above holds for the subtree,
// unless a group sets ignoreParentGroups and starts afresh.
class CanvasGroup final : public Component {
public:
    float alpha = 1;             // multiplies every colour drawn below (0..1)
    bool interactable = true;    // false: buttons and press areas below take no presses
    bool blocksRaycasts = true;  // false: pointers pass through everything below
    bool ignoreParentGroups = false;

    // `parent` combined with the group on `object` (if it has one).
    static GroupState Combine(const GroupState& parent, const GameObject& object);
    // `parent` combined with `group` (null: none).
    static GroupState Combine(const GroupState& parent, const CanvasGroup* group);
    // The state at `object`, walking up to its canvas.
    static GroupState At(const GameObject& object);
};

}  // namespace eng::ui

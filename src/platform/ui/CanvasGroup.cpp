/*
 * Folds the CanvasGroups along a path of objects into one GroupState: At gathers the path upwards,
 * then applies Combine from the top down.
 */
#include "platform/ui/CanvasGroup.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace eng::ui {

GroupState CanvasGroup::Combine(const GroupState& parent, const GameObject& object) {
    return Combine(parent, object.GetComponent<CanvasGroup>());
}

GroupState CanvasGroup::Combine(const GroupState& parent, const CanvasGroup* g) {
    if (!g)
        return parent;
    if (g->ignoreParentGroups)
        return {g->alpha, g->interactable, g->blocksRaycasts};
    return {parent.alpha * g->alpha, parent.interactable && g->interactable,
            parent.blocksRaycasts && g->blocksRaycasts};
}

GroupState CanvasGroup::At(const GameObject& object) {
    std::vector<const GameObject*> chain;
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        chain.push_back(&t->gameObject());
        // Tested after the push, so a group on the canvas object itself counts and groups above it
        // do not.
        if (t->gameObject().GetComponent<Canvas>())
            break;
    }
    GroupState state;
    // Order matters for ignoreParentGroups: alphas 0.5 then 0.8 give 0.4, but 0.8 if the second
    // group ignores its parents.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        state = Combine(state, **it);
    return state;
}

}  // namespace eng::ui

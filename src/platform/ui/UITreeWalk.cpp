/*
 * Walks each active canvas from its root, resolving frame, group state and clip on the way down
 * and handing them to the visitor. Each level derives its children's values from its own, so
 * nothing is looked up again from above. Since both drawing and hit testing take their order from
 * here, a change affects both alike.
 */
#include "platform/ui/UITreeWalk.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/UISystem.h"

namespace eng::ui {
namespace {

void Visit(const ElementVisit& at, const std::function<void(const ElementVisit&)>& visit) {
    visit(at);

    // A list's box narrows the clip for its children alone; the list itself was visited with the
    // clip it inherited.
    std::optional<Rect> childClip = at.clip;
    if (const ScrollList* list = at.parts.scroll;
        list && list->clip && list->IsActiveAndEnabled()) {
        const Rect box = at.frame.toCanvas.Bounds(at.frame.local);
        childClip = at.clip ? at.clip->Intersect(box) : box;
    }
    for (Transform* t : at.object.transform().Children()) {
        GameObject& child = t->gameObject();
        if (!child.ActiveInHierarchy() || child.IsDestroying())
            continue;
        const UIParts parts = UIParts::Of(child);
        if (parts.canvas)
            continue;
        // Runs before the child is placed and descended into, so the layout it applies counts in
        // this same walk. It receives the parent's rect because the grid's own frame is not
        // resolved yet.
        if (parts.grid)
            parts.grid->ApplyIn(at.frame.local);
        const RectFrame frame = RectTransform::PlaceIn(parts.rect, child.transform(), at.frame);
        const GroupState group = CanvasGroup::Combine(at.group, parts.group);
        // The visit holds references to these locals, which live just until the recursion returns,
        // so a visitor must copy what it wants to keep.
        Visit(ElementVisit{child, at.canvas, parts, frame, group, childClip}, visit);
    }
}

}  // namespace

void WalkUI(UISystem& system, const std::function<void(const ElementVisit&)>& visit) {
    const std::optional<Rect> unclipped;
    for (Canvas* canvas : system.Canvases()) {
        GameObject& root = canvas->gameObject();
        if (!canvas->IsActiveAndEnabled() || root.IsDestroying())
            continue;
        const UIParts parts = UIParts::Of(root);
        const RectFrame frame = canvas->RootFrame();
        const GroupState group = CanvasGroup::Combine({}, parts.group);
        Visit(ElementVisit{root, *canvas, parts, frame, group, unclipped}, visit);
    }
}

}  // namespace eng::ui

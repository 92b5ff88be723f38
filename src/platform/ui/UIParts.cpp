#include "platform/ui/UIParts.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"

namespace eng::ui {
namespace {

// True when `c` is a T, stored unless an earlier one was.
template <class T>
bool Take(T*& slot, Component* c, const std::type_info& type) {
    if (type != typeid(T))
        return false;
    if (!slot)
        slot = static_cast<T*>(c);
    return true;
}

}  // namespace

UIParts UIParts::Of(const GameObject& object) {
    UIParts p;
    for (const auto& owned : object.Components()) {
        Component* c = owned.get();
        if (c->IsDestroying())
            continue;
        const std::type_info& type = typeid(*c);
        // Commonest first; stops at the first match.
        Take(p.rect, c, type) || Take(p.button, c, type) || Take(p.group, c, type) ||
            Take(p.grid, c, type) || Take(p.scroll, c, type) || Take(p.canvas, c, type);
    }
    return p;
}

}  // namespace eng::ui

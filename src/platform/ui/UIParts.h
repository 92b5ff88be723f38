// UIParts: the UI components an element carries, found in one pass over its components — the
// tree walks look at every element every frame, and one GetComponent each would cost a dynamic
// cast per component per type.
#pragma once

#include <typeinfo>

#include "platform/engine/Component.h"

namespace eng {
class GameObject;
}

namespace eng::ui {

class Button;
class Canvas;
class CanvasGroup;
class GridLayout;
class RectTransform;
class ScrollList;

// `c` as T when it is exactly a T. The UI's component classes are final, so for them this is
// the same answer as dynamic_cast, without walking the class hierarchy.
template <class T>
T* ExactCast(Component* c) {
    return c && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
}
template <class T>
const T* ExactCast(const Component* c) {
    return c && typeid(*c) == typeid(T) ? static_cast<const T*>(c) : nullptr;
}

// The first of each kind, null where the element has none; destroyed components are skipped.
struct UIParts {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    GridLayout* grid = nullptr;
    ScrollList* scroll = nullptr;
    Button* button = nullptr;

    static UIParts Of(const GameObject& object);
};

}  // namespace eng::ui

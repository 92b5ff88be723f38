#include "game/ui/BaseUIMenu.h"

#include "platform/engine/GameObject.h"

namespace API::UI {

void BaseUIMenu::Init(const UIParams&) {}

void BaseUIMenu::Close() {
    gameObject().SetActive(false);
}

void BaseUIMenu::BindLayout(eng::ui::LayoutBinder& binder) {
    // The loader accepts only the three layers, so the cast is always a valid enumerator.
    UILayer = static_cast<::API::UI::UILayer>(binder.Layer());
}

}  // namespace API::UI

#include "game/ui/BaseUIMenu.h"

#include "platform/engine/GameObject.h"

namespace API::UI {

void BaseUIMenu::Init(const UIParams&) {}

void BaseUIMenu::Close() {
    gameObject().SetActive(false);
}

}  // namespace API::UI

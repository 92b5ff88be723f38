/*
 * Scales a control while it is pressed and puts its former scale back afterwards. OnPointerDown
 * saves the scale in rest_ and raises pressed_; lifting, sliding off and being disabled all go
 * through Release, which acts only while that flag is up. AddToControls equips a whole object tree
 * with this behaviour.
 */
#include "game/ui/ButtonScale.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/PressArea.h"

namespace {

// Walks the tree depth first. An object that already has a ButtonScale keeps it with its own
// scaleType, so running this twice over the same tree adds nothing more.
void AddUnder(eng::GameObject& object) {
    if ((object.GetComponent<eng::ui::Button>() || object.GetComponent<eng::ui::PressArea>()) &&
        !object.GetComponent<ButtonScale>()) {
        object.AddComponent<ButtonScale>();
    }
    for (eng::Transform* child : object.transform().Children())
        AddUnder(child->gameObject());
}

}  // namespace

void ButtonScale::AddToControls(eng::GameObject& root) {
    AddUnder(root);
}

float ButtonScale::PressedScale() const {
    return scaleType == ButtonScaleType::ZoomOut ? kZoomOutScale : kZoomInScale;
}

void ButtonScale::OnPointerDown(const eng::ui::PointerEvent&) {
    if (const auto* button = gameObject().GetComponent<eng::ui::Button>();
        button && !button->IsInteractable()) {
        return;
    }
    eng::Transform& t = gameObject().transform();
    // A second press before the release must not save the enlarged scale: from 1 it would store
    // 1.1, grow to 1.21 and come back to 1.1.
    if (!pressed_)
        rest_ = t.localScale;
    pressed_ = true;
    const float s = PressedScale();
    t.localScale = {rest_.x * s, rest_.y * s, rest_.z};
}

void ButtonScale::Release() {
    // One press can end in more than one way, such as a slide off followed by a lift. Only the
    // first restores; a later one would overwrite whatever scale was set since.
    if (!pressed_)
        return;
    pressed_ = false;
    gameObject().transform().localScale = rest_;
}

void ButtonScale::OnPointerUp(const eng::ui::PointerEvent&) {
    Release();
}

void ButtonScale::OnPointerExit(const eng::ui::PointerEvent&) {
    Release();
}

void ButtonScale::OnDisable() {
    Release();  // a control hidden while held must not come back enlarged
}

void ButtonScale::BindLayout(eng::ui::LayoutBinder& b) {
    std::string type = "ZoomOut";
    b.Fields().Optional("scaleType", type, type);
    if (type == "ZoomIn")
        scaleType = ButtonScaleType::ZoomIn;
    else if (type != "ZoomOut")
        b.Fail("scaleType", "expected ZoomIn or ZoomOut");
}

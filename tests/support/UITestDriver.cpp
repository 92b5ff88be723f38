/*
 * Looks up UI elements by name through PanelElements, then taps them or reads their state. Lookups
 * do not use world_; the clicks do, first for the reachability check and then to get the UISystem
 * that receives the pointer events.
 */
#include "support/UITestDriver.h"

#include "game/ui/PanelElements.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

eng::GameObject* UITestDriver::Panel(std::string_view panelName) const {
    return PanelElements::Panel(panelName);
}

eng::GameObject* UITestDriver::Find(std::string_view panelName, std::string_view element) const {
    return PanelElements::Find(panelName, element);
}

::testing::AssertionResult UITestDriver::Click(std::string_view panelName, std::string_view element,
                                               int pointerId) {
    eng::Vector2 centre;
    // A returned reason means no tap is sent and becomes the failure message; otherwise `centre`
    // holds the point to tap. Down and up share that point and the pointer id, so they form one
    // tap.
    if (auto why = PanelElements::WhyNotReachable(*world_, panelName, element, centre))
        return ::testing::AssertionFailure() << *why;
    eng::ui::UISystem& ui = eng::ui::UISystem::Of(*world_);
    ui.Events().PointerDown(pointerId, centre);
    ui.Events().PointerUp(pointerId, centre);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult UITestDriver::Click(eng::GameObject& element, int pointerId) {
    eng::Vector2 centre;
    if (auto why = PanelElements::WhyNotReachable(*world_, element, centre))
        return ::testing::AssertionFailure() << *why;
    eng::ui::UISystem& ui = eng::ui::UISystem::Of(*world_);
    ui.Events().PointerDown(pointerId, centre);
    ui.Events().PointerUp(pointerId, centre);
    return ::testing::AssertionSuccess();
}

// An active element under an inactive parent counts as not shown.
bool UITestDriver::IsShown(std::string_view panelName, std::string_view element) const {
    const eng::GameObject* o = Find(panelName, element);
    return o && o->ActiveInHierarchy();
}

// A missing element, one without a Text and an empty Text all give the same empty string, so check
// existence separately where it matters.
std::string UITestDriver::TextOf(std::string_view panelName, std::string_view element) const {
    const eng::GameObject* o = Find(panelName, element);
    const auto* text = o ? o->GetComponent<eng::ui::Text>() : nullptr;
    return text ? text->text : std::string();
}

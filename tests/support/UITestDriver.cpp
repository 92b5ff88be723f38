#include "support/UITestDriver.h"

#include "game/ui/UICanvasManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TreeSearch.h"
#include "platform/ui/UISystem.h"

eng::GameObject* UITestDriver::Panel(std::string_view panelName) const {
    const UICanvasManager* manager = UICanvasManager::Ins();
    if (!manager)
        return nullptr;
    const auto it = manager->LoadedUI().find(panelName);
    if (it == manager->LoadedUI().end() || !it->second)
        return nullptr;
    return &it->second->gameObject();
}

eng::GameObject* UITestDriver::Find(std::string_view panelName, std::string_view element) const {
    eng::GameObject* root = Panel(panelName);
    if (!root || element.empty())
        return root;
    if (root->name == element)
        return root;
    if (element.find('/') != std::string_view::npos)
        return eng::ui::FindPath(*root, element);
    return eng::ui::FindDescendant(*root, element);
}

::testing::AssertionResult UITestDriver::Click(std::string_view panelName, std::string_view element,
                                               int pointerId) {
    eng::GameObject* target = Find(panelName, element);
    if (!target) {
        return ::testing::AssertionFailure()
               << "no element '" << element << "' in panel '" << panelName << "'"
               << (Panel(panelName) ? "" : " (the panel is not loaded)");
    }
    return Click(*target, pointerId);
}

::testing::AssertionResult UITestDriver::Click(eng::GameObject& element, int pointerId) {
    const std::string path = eng::ui::PathOf(element);
    if (!element.ActiveInHierarchy())
        return ::testing::AssertionFailure() << "'" << path << "' is hidden";
    const auto* rectTransform = element.GetComponent<eng::ui::RectTransform>();
    if (!rectTransform)
        return ::testing::AssertionFailure() << "'" << path << "' has no rect to tap";
    const eng::ui::Rect rect = rectTransform->CanvasRect();
    const eng::Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    eng::ui::UISystem& ui = eng::ui::UISystem::Of(*world_);
    const eng::GameObject* hit = ui.Events().Raycast(centre);
    if (!hit || !hit->transform().IsChildOf(element.transform())) {
        return ::testing::AssertionFailure()
               << "a tap at the centre of '" << path << "' (" << centre.x << ", " << centre.y
               << ") reaches " << (hit ? "'" + eng::ui::PathOf(*hit) + "'" : "nothing");
    }
    ui.Events().PointerDown(pointerId, centre);
    ui.Events().PointerUp(pointerId, centre);
    return ::testing::AssertionSuccess();
}

bool UITestDriver::IsShown(std::string_view panelName, std::string_view element) const {
    const eng::GameObject* o = Find(panelName, element);
    return o && o->ActiveInHierarchy();
}

std::string UITestDriver::TextOf(std::string_view panelName, std::string_view element) const {
    const eng::GameObject* o = Find(panelName, element);
    const auto* text = o ? o->GetComponent<eng::ui::Text>() : nullptr;
    return text ? text->text : std::string();
}

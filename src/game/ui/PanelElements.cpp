/*
 * Looks up live panel elements by name and works out whether a tap would land on them. Panel reads
 * the current manager's cache, Find searches below that root, and the name-based WhyNotReachable
 * builds on both before handing over to the element-based one. That one needs ShownRect to bring
 * grid positions up to date first, then raycasts at the centre. No state is kept here, so each
 * call sees the panels as they are at that moment.
 */
#include "game/ui/PanelElements.h"

#include <vector>

#include "game/ui/UICanvasManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TreeSearch.h"
#include "platform/ui/UISystem.h"

eng::GameObject* PanelElements::Panel(std::string_view panelName) {
    const UICanvasManager* manager = UICanvasManager::Ins();
    if (!manager)
        return nullptr;
    const auto it = manager->LoadedUI().find(panelName);
    if (it == manager->LoadedUI().end() || !it->second)
        return nullptr;
    return &it->second->gameObject();
}

eng::GameObject* PanelElements::Find(std::string_view panelName, std::string_view element) {
    eng::GameObject* root = Panel(panelName);
    // Covers two cases at once: a null root is returned as null, and an empty element name means
    // the root itself.
    if (!root || element.empty())
        return root;
    // The root is compared by name before the searches below it. After that, a slash selects
    // lookup by path, and a plain name a search among the descendants.
    if (root->name == element)
        return root;
    if (element.find('/') != std::string_view::npos)
        return eng::ui::FindPath(*root, element);
    return eng::ui::FindDescendant(*root, element);
}

bool PanelElements::IsOpen(std::string_view panelName) {
    const eng::GameObject* root = Panel(panelName);
    return root && root->ActiveInHierarchy();
}

std::vector<std::string> PanelElements::OpenPanels() {
    std::vector<std::string> names;
    if (const UICanvasManager* manager = UICanvasManager::Ins()) {
        for (const auto& [name, panel] : manager->LoadedUI()) {
            if (panel && panel->gameObject().ActiveInHierarchy())
                names.push_back(name);
        }
    }
    return names;
}

std::optional<eng::ui::Rect> PanelElements::ShownRect(const eng::GameObject& element) {
    if (!element.ActiveInHierarchy())
        return std::nullopt;
    const auto* rectTransform = element.GetComponent<eng::ui::RectTransform>();
    if (!rectTransform)
        return std::nullopt;
    // Grids place their children as the UI is drawn or raycast; place them now, outermost first,
    // so the rect is where the player would see the element.
    std::vector<eng::ui::GridLayout*> grids;
    for (const eng::Transform* t = element.transform().Parent(); t; t = t->Parent()) {
        if (auto* grid = t->gameObject().GetComponent<eng::ui::GridLayout>())
            grids.push_back(grid);
    }
    // The walk up the parents collected the innermost grid first, so the list is applied in
    // reverse: an inner grid is placed after the outer one that positions it.
    for (auto it = grids.rbegin(); it != grids.rend(); ++it)
        (*it)->Apply();
    return rectTransform->CanvasRect();
}

std::optional<std::string> PanelElements::WhyNotReachable(eng::World& world,
                                                          std::string_view panelName,
                                                          std::string_view element,
                                                          eng::Vector2& centre) {
    const eng::GameObject* target = Find(panelName, element);
    if (!target) {
        return "no element '" + std::string(element) + "' in panel '" + std::string(panelName) +
               "'" + (Panel(panelName) ? "" : " (the panel is not loaded)");
    }
    return WhyNotReachable(world, *target, centre);
}

// `centre` is written once a rect is found, so it is also set when something else blocks the tap,
// but left untouched when the element is hidden or has no rect. A rect at x 100 with width 40
// gives a centre x of 120.
std::optional<std::string> PanelElements::WhyNotReachable(eng::World& world,
                                                          const eng::GameObject& element,
                                                          eng::Vector2& centre) {
    const std::string path = eng::ui::PathOf(element);
    if (!element.ActiveInHierarchy())
        return "'" + path + "' is hidden";
    const std::optional<eng::ui::Rect> shown = ShownRect(element);
    if (!shown)
        return "'" + path + "' has no rect to tap";
    const eng::ui::Rect& rect = *shown;
    centre = {rect.x + rect.width / 2, rect.y + rect.height / 2};
    const eng::GameObject* hit = eng::ui::UISystem::Of(world).Events().Raycast(centre);
    // A hit on a descendant counts as reaching the element, since a button's label or icon may be
    // what lies under the pointer.
    if (!hit || !hit->transform().IsChildOf(element.transform())) {
        return "a tap at the centre of '" + path + "' (" + std::to_string(centre.x) + ", " +
               std::to_string(centre.y) + ") reaches " +
               (hit ? "'" + eng::ui::PathOf(*hit) + "'" : std::string("nothing"));
    }
    return std::nullopt;
}

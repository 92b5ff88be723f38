// PanelElements: finds the elements of the panels the current panel manager has loaded, by panel
// and element name, and checks what a tap at an element's centre would reach — for the session
// scripts and the tests, which drive the game as a finger would.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/ui/Rect.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

struct PanelElements {
    // The root of the panel loaded under `panelName` by UICanvasManager::Ins(), or null.
    static eng::GameObject* Panel(std::string_view panelName);
    // An element of that panel by name or path ("MainPopup/closeButton"), resolved as layout
    // references are; the panel's root for an empty element. Null when either is missing.
    static eng::GameObject* Find(std::string_view panelName, std::string_view element);
    // Loaded and shown.
    static bool IsOpen(std::string_view panelName);
    // The names of the panels loaded and shown, in name order.
    static std::vector<std::string> OpenPanels();
    // Where the element is on the canvas (grids placed first, as the player would see it);
    // nothing when it is hidden or has no rect.
    static std::optional<eng::ui::Rect> ShownRect(const eng::GameObject& element);
    // Why a pointer cannot reach the element: it is missing, hidden, has no rect, or something
    // else lies on top of its centre. Nothing when a tap there would reach it; `centre` is then
    // the canvas point to press.
    static std::optional<std::string> WhyNotReachable(eng::World& world, std::string_view panelName,
                                                      std::string_view element,
                                                      eng::Vector2& centre);
    static std::optional<std::string> WhyNotReachable(eng::World& world,
                                                      const eng::GameObject& element,
                                                      eng::Vector2& centre);
};

// UITestDriver: drives a World's UI by element name, as a player's finger would — finds elements
// of the panels the current UICanvasManager has loaded, taps them through the pointer event
// system at the centre of their canvas rect, and reads what they show.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace eng {
class GameObject;
class World;
}  // namespace eng

class UITestDriver {
public:
    explicit UITestDriver(eng::World& world) : world_(&world) {}

    // The panel loaded under `panelName` by UICanvasManager::Ins() (its root object), or null.
    eng::GameObject* Panel(std::string_view panelName) const;
    // An element of that panel by name or path ("MainPopup/closeButton"), resolved as layout
    // references are; the panel's root for an empty element. Null when either is missing.
    eng::GameObject* Find(std::string_view panelName, std::string_view element) const;

    // Down and up at the centre of the element's canvas rect. Fails, sending nothing, when the
    // element is missing or hidden, or when something else lies on top there (the topmost
    // raycast target is neither the element nor inside it): a tap must reach what it names.
    ::testing::AssertionResult Click(std::string_view panelName, std::string_view element,
                                     int pointerId = 0);
    ::testing::AssertionResult Click(eng::GameObject& element, int pointerId = 0);

    // The element exists and is active in the hierarchy.
    bool IsShown(std::string_view panelName, std::string_view element) const;
    // The text of the element's Text, markup included; empty when there is none.
    std::string TextOf(std::string_view panelName, std::string_view element) const;

private:
    eng::World* world_;
};

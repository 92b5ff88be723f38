// ModePanelParts: the small operations every mode panel repeats — showing and hiding elements,
// texts, click wiring, building repeated items from a sub-layout, opening panels by name, and a
// hero's look and numbers for a hero card.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/combat/Hero.h"
#include "game/ui/UIParams.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/TreeSearch.h"

namespace eng {
class Resources;
class SkeletonGraphic;
class Transform;
class World;
}  // namespace eng
namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui
namespace API::UI {
class BaseUIMenu;
}

struct ModePanelParts {
    template <class T>
    static void Show(const eng::Ref<T>& element, bool shown) {
        if (T* t = element.Get())
            t->gameObject().SetActive(shown);
    }
    static void Show(eng::GameObject* element, bool shown);
    static void SetText(const eng::Ref<eng::ui::Text>& text, std::string value);
    static void SetSprite(const eng::Ref<eng::ui::Image>& image, std::string sprite);
    static void OnClick(const eng::Ref<eng::ui::Button>& button, std::function<void()> action);
    static void SetInteractable(const eng::Ref<eng::ui::Button>& button, bool interactable);

    // A component on the element of that name below `root` (depth-first), or null.
    template <class T>
    static T* Find(const eng::GameObject& root, std::string_view name) {
        eng::GameObject* o = eng::ui::FindDescendant(root, name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Builds the plain layout `path` under `parent`; null (logged by the loader) on failure.
    static eng::GameObject* Spawn(eng::World& world, std::string_view path, eng::Transform& parent);

    // Through the current panel manager; a missing manager is logged and nothing opens.
    static API::UI::BaseUIMenu* Open(std::string_view name, const API::UI::UIParams& params = {});
    static void Close(API::UI::BaseUIMenu& panel);
    // The click sound, then Close(panel) and Open(next).
    static void CloseAndOpen(API::UI::BaseUIMenu& panel, std::string_view next,
                             const API::UI::UIParams& params = {});

    // What a hero card shows: the transformed look and numbers when the hero has a super form.
    struct HeroLook {
        std::string name;
        std::string avatar;
        std::string skin;  // "super" or "normal"
        std::string skeleton;
        int health = 0, attack = 0, mana = 0, crit = 0;
    };
    // Null (logged by the loader) when a record of the hero is missing or invalid.
    static std::optional<HeroLook> LookOf(eng::Resources& resources, Hero hero);
    // The hero on a menu skeleton (null: nothing), in its super form and colours when it has
    // one, playing its idle loop. False (logged by the loader) when its records are missing.
    static bool ShowFigure(eng::SkeletonGraphic* figure, eng::Resources& resources, Hero hero);
};

// LayoutLoader: builds UI element trees from layout files (assets/<path>.json) and creates the
// panel class each names, through registries of panel classes and component types.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/LayoutBinder.h"
#include "platform/ui/LayoutDesc.h"

namespace eng {
class Transform;
class World;
}  // namespace eng

namespace eng::ui {

// Adds the panel component to the layout's root object and returns it.
using PanelFactory = std::function<Component&(GameObject&)>;
// Adds a component to `object` and reads its fields through the binder (errors go there).
using ComponentFactory = std::function<void(GameObject& object, LayoutBinder& binder)>;

// A loaded layout: shared and read-only, cheap to copy.
struct Layout {
    std::string path;  // "UI/MessagePopup"
    std::shared_ptr<const LayoutDesc> desc;

    const std::string& PanelClass() const { return desc->panel; }
    int Layer() const { return desc->layer; }
    const nlohmann::json& Settings() const { return desc->settings; }
};

struct BuiltLayout {
    Ref<GameObject> root;
    Ref<Component> panel;  // null when the layout names no panel class
};

// Owned by the UISystem (one per World); game thread only. The built-in component types (Image,
// Text, Button, PressArea, ScrollList, GridLayout, CanvasGroup, Canvas) are registered from the
// start; the game registers its panel classes and any components of its own.
//
// A build goes through World::Instantiate: every object and component of the tree, the panel
// and its bindings are in place before anything wakes. A build that fails — unknown panel class
// or component type, a malformed field, a binding the layout cannot satisfy — logs every error
// with the layout's name, leaves nothing behind (the half-built tree is destroyed without ever
// waking) and returns nullopt.
class LayoutLoader {
public:
    explicit LayoutLoader(World& world);
    LayoutLoader(const LayoutLoader&) = delete;
    LayoutLoader& operator=(const LayoutLoader&) = delete;

    // A later registration under the same name replaces the earlier one.
    void RegisterPanelClass(std::string name, PanelFactory factory);
    template <class T>
    void RegisterPanelClass(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        RegisterPanelClass(std::move(name),
                           [](GameObject& o) -> Component& { return o.AddComponent<T>(); });
    }
    bool HasPanelClass(std::string_view name) const { return panels_.count(name) > 0; }

    void RegisterComponent(std::string type, ComponentFactory factory);
    // T is added as it is and, if it is LayoutBindable, reads its fields through BindLayout.
    template <class T>
    void RegisterComponent(std::string type) {
        static_assert(std::is_base_of_v<Component, T>);
        RegisterComponent(std::move(type), [](GameObject& o, LayoutBinder& b) {
            T& t = o.AddComponent<T>();
            if constexpr (std::is_base_of_v<LayoutBindable, T>)
                t.BindLayout(b);
        });
    }
    bool HasComponent(std::string_view type) const { return components_.count(type) > 0; }

    // The layout at assets/<path>.json (read once and cached by the world's Resources), or
    // nullopt with an error naming the layout (and, from Resources, the file and field).
    std::optional<Layout> Load(std::string_view path) const;
    // The tree under `parent` (null: a root of the active scene), its root named after the
    // layout's root element, or after the last part of the path.
    std::optional<BuiltLayout> Build(const Layout& layout, Transform* parent);
    // Load, then Build.
    std::optional<BuiltLayout> Open(std::string_view path, Transform* parent);

private:
    struct Building;
    void CreateTree(const ElementDesc& desc, GameObject& object, Building& b);
    void AddComponents(const ElementDesc& desc, GameObject& object, Building& b);
    void AddPanel(Building& b);

    World* world_;
    std::map<std::string, PanelFactory, std::less<>> panels_;
    std::map<std::string, ComponentFactory, std::less<>> components_;
};

}  // namespace eng::ui

/*
 * Builds live objects from a layout description in passes, all within one World::Instantiate call.
 * CreateTree makes every element, AddComponents runs the component factories, whose references are
 * queued, then the queues are resolved and AddPanel adds the panel, which binds at once. Errors
 * from these passes collect in Building, and a single one makes Build destroy the root and return
 * nullopt. Factories are looked up by name during the build, so they must be registered before it.
 */
#include "platform/ui/LayoutLoader.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/BuiltinComponents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TreeSearch.h"

namespace eng::ui {
namespace {

// Keep in step with the keys ElementDesc::Read reads: one missing here would be reported as
// ignored although it takes effect.
constexpr std::string_view kElementKeys[] = {
    "name",      "tag",        "active",           "stretch",   "anchorMin",
    "anchorMax", "pivot",      "anchoredPosition", "sizeDelta", "scale",
    "rotation",  "components", "children"};

// "UI/MessagePopup" gives "MessagePopup"; a path without a slash is returned whole.
std::string LastSegment(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Stretch comes first so that explicit fields override parts of it: with "stretch" and a "pivot",
// the rect is stretched and then takes the given pivot.
void ApplyRect(const ElementDesc& d, GameObject& object) {
    RectTransform& rt = RectTransform::Of(object);
    if (d.stretch)
        rt.StretchToParent();
    if (d.anchorMin)
        rt.anchorMin = *d.anchorMin;
    if (d.anchorMax)
        rt.anchorMax = *d.anchorMax;
    if (d.pivot)
        rt.pivot = *d.pivot;
    if (d.anchoredPosition)
        rt.anchoredPosition = *d.anchoredPosition;
    if (d.sizeDelta)
        rt.sizeDelta = *d.sizeDelta;
    if (d.scale)
        object.transform().localScale = *d.scale;
    if (d.rotation)
        object.transform().localRotation = *d.rotation;
}

}  // namespace

// Working state of one Build call, shared by its passes. It refers to the caller's layout and must
// not outlive it; root is null until the Instantiate callback sets it.
struct LayoutLoader::Building {
    const Layout& layout;
    GameObject* root = nullptr;
    std::vector<std::string> errors;
    Ref<Component> panel;
    // Kept until every component exists, so their references can be filled.
    std::vector<std::unique_ptr<LayoutBinder>> binders;
};

// The built-in types go in first, so a game component registered later under the same name
// replaces the built-in one, with a warning.
LayoutLoader::LayoutLoader(World& world) : world_(&world) {
    RegisterBuiltinComponents(*this);
}

void LayoutLoader::RegisterPanelClass(std::string name, PanelFactory factory) {
    if (panels_.count(name) > 0)
        Log::Warning("UI: panel class '{}' registered again; the new factory replaces the old",
                     name);
    panels_[std::move(name)] = std::move(factory);
}

void LayoutLoader::RegisterComponent(std::string type, ComponentFactory factory) {
    if (components_.count(type) > 0)
        Log::Warning("UI: layout component '{}' registered again; the new factory replaces the old",
                     type);
    components_[std::move(type)] = std::move(factory);
}

std::optional<Layout> LayoutLoader::Load(std::string_view path) const {
    Resources* resources = world_->GetServices().resources.get();
    if (!resources) {
        Log::Error("UI layout '{}': this world has no resources to load it from", path);
        return std::nullopt;
    }
    auto desc = resources->Load<LayoutDesc>(path);
    if (!desc) {
        Log::Error("UI layout '{}': cannot be loaded (missing or invalid {})", path,
                   (resources->Root() / (std::string(path) + ".json")).string());
        return std::nullopt;
    }
    // The description is shared, not copied, so the returned Layout keeps it alive by itself.
    return Layout{std::string(path), std::move(desc)};
}

std::optional<BuiltLayout> LayoutLoader::Open(std::string_view path, Transform* parent) {
    const auto layout = Load(path);
    if (!layout)
        return std::nullopt;
    return Build(*layout, parent);
}

std::optional<BuiltLayout> LayoutLoader::Build(const Layout& layout, Transform* parent) {
    const ElementDesc& top = layout.desc->root;
    Building b{layout};
    world_->Instantiate(
        [&](GameObject& root) {
            b.root = &root;
            CreateTree(top, root, b);
            AddComponents(top, root, b);
            // Runs after AddComponents has covered the whole tree, so a reference may point to a
            // component of a later element. Errors is read after resolving and so holds both field
            // errors and failed references.
            for (auto& binder : b.binders) {
                binder->ResolvePending();
                for (std::string& e : binder->Errors())
                    b.errors.push_back(std::move(e));
            }
            // Added last, because a panel's references are not queued and need the components in
            // place. It runs even after earlier errors, so one attempt reports the panel's errors
            // too.
            AddPanel(b);
            // Destroyed while still under construction: nothing of it ever wakes.
            if (!b.errors.empty())
                world_->Destroy(root);
        },
        top.name.empty() ? LastSegment(layout.path) : top.name, parent);

    if (!b.errors.empty()) {
        for (const std::string& e : b.errors)
            Log::Error("UI layout '{}': {}", layout.path, e);
        return std::nullopt;
    }
    return BuiltLayout{b.root, b.panel};
}

void LayoutLoader::CreateTree(const ElementDesc& desc, GameObject& object, Building& b) {
    // An unknown key only warns; the build goes on.
    for (const std::string& key : desc.keys) {
        if (std::find(std::begin(kElementKeys), std::end(kElementKeys), key) ==
            std::end(kElementKeys)) {
            Log::Warning("UI layout '{}': element '{}': unknown field '{}' (ignored)",
                         b.layout.path, PathOf(object, b.root), key);
        }
    }
    if (!desc.tag.empty())
        object.tag = desc.tag;
    ApplyRect(desc, object);
    // Created in the order of the description, which AddComponents relies on to pair elements with
    // objects by index.
    for (const ElementDesc& child : desc.children) {
        GameObject& c = world_->CreateGameObject(child.name, &object.transform());
        CreateTree(child, c, b);
    }
    // Inside the build no hooks run, so hiding an element here only sets its flag.
    object.SetActive(desc.active);
}

void LayoutLoader::AddComponents(const ElementDesc& desc, GameObject& object, Building& b) {
    // Static because each binder keeps a pointer to its bindings and lives on after this call
    // returns.
    static const nlohmann::json kNoBindings = nlohmann::json::object();
    const std::string path = PathOf(object, b.root);
    for (const ComponentDesc& c : desc.components) {
        const auto it = components_.find(c.type);
        if (it == components_.end()) {
            b.errors.push_back(
                fmt::format("element '{}': unknown component type '{}'", path, c.type));
            // Skips just this component, so that errors in the others are still found.
            continue;
        }
        // Held by unique_ptr because queued binds capture the binder's address, which must not
        // change when b.binders grows.
        auto binder = std::make_unique<LayoutBinder>(
            LayoutBinder::Mode::Component, b.layout.path, b.layout.Layer(), *b.root, object,
            c.fields, kNoBindings, fmt::format("element '{}' component '{}'", path, c.type));
        it->second(object, *binder);
        b.binders.push_back(std::move(binder));
    }
    // Children follow the tree, index by index, as CreateTree made them.
    const auto& children = object.transform().Children();
    // Children that a factory appends after the described ones lie past desc.children and are left
    // alone.
    for (std::size_t i = 0; i < desc.children.size() && i < children.size(); ++i)
        AddComponents(desc.children[i], children[i]->gameObject(), b);
}

void LayoutLoader::AddPanel(Building& b) {
    const LayoutDesc& desc = *b.layout.desc;
    if (desc.panel.empty())
        return;
    const auto it = panels_.find(desc.panel);
    if (it == panels_.end()) {
        b.errors.push_back(fmt::format("unknown panel class '{}' (not registered)", desc.panel));
        return;
    }
    Component& panel = it->second(*b.root);
    b.panel = &panel;
    // A panel class that is not LayoutBindable is added without reading settings or bindings.
    if (auto* bindable = dynamic_cast<LayoutBindable*>(&panel)) {
        // A local binder is enough here: in Panel mode nothing is queued, so nothing refers to it
        // after BindLayout.
        LayoutBinder binder(LayoutBinder::Mode::Panel, b.layout.path, desc.layer, *b.root, *b.root,
                            desc.settings, desc.bindings, fmt::format("panel '{}'", desc.panel));
        bindable->BindLayout(binder);
        for (std::string& e : binder.Errors())
            b.errors.push_back(std::move(e));
    }
}

}  // namespace eng::ui

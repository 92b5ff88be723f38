/*
 * Loads panels from layouts on first use, caches them by name and tracks which are open on each
 * layer. BuildLayers must run first, because Create needs its world and the containers it makes.
 * OpenUI takes a panel from the cache or from Create, orders it, runs Init and then lists it; both
 * CloseUI forms work from those lists. Init and Close may re-enter the host, so panels are held
 * through Refs across these calls and looked up again afterwards.
 */
#include "game/ui/PanelHost.h"

#include "game/ui/ButtonScale.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace API::UI {
namespace {

// The order matters: BuildLayers creates the containers in this sequence, and Create indexes
// layerParents_ with the layout's layer number, so the entries must match the layer values.
constexpr const char* kLayerNames[eng::ui::kLayerCount] = {"Menu", "Popup", "Top"};

eng::GameObject& Container(eng::World& world, const char* name, eng::Transform& parent,
                           bool keepLocalPosition) {
    eng::GameObject& object = world.CreateGameObject(name, &parent);
    eng::ui::RectTransform& rect = eng::ui::RectTransform::Of(object);
    // Saved before the stretch, which resets the local position, so that it can be put back on
    // request.
    const eng::Vector3 position = object.transform().localPosition;
    rect.StretchToParent();
    if (keepLocalPosition)
        object.transform().localPosition = position;
    return object;
}

}  // namespace

void PanelHost::BuildLayers(eng::GameObject& owner, bool keepLocalPosition) {
    // A set world_ doubles as the mark that the layers exist, which keeps a second call from
    // adding another set of containers.
    if (world_)
        return;
    world_ = &owner.GetWorld();
    eng::GameObject& ui = Container(*world_, "UI", owner.transform(), keepLocalPosition);
    for (const char* name : kLayerNames)
        layerParents_.emplace_back(&Container(*world_, name, ui.transform(), keepLocalPosition));
}

BaseUIMenu* PanelHost::Loaded(std::string_view name) const {
    const auto it = loaded_.find(name);
    return it == loaded_.end() ? nullptr : it->second.Get();
}

BaseUIMenu* PanelHost::OpenUI(std::string_view name, const UIParams& parameters,
                              int overrideChildIndex) {
    BaseUIMenu* panel = nullptr;
    bool created = false;
    if (const auto it = loaded_.find(name); it != loaded_.end()) {
        panel = it->second.Get();
        if (!panel) {
            eng::Log::Warning("UI: panel '{}' was destroyed since it was loaded; loading it again",
                              name);
            // Erased before the reload, so that a failing Create leaves no dead entry behind.
            // `panel` is still null here, which leads into the creation branch below.
            loaded_.erase(it);
        }
    }
    if (panel) {
        panel->gameObject().SetActive(true);
    } else {
        panel = Create(name);
        if (!panel)
            return nullptr;
        created = true;
    }

    eng::Transform& t = panel->transform();
    if (overrideChildIndex == kOnTop) {
        t.SetAsLastSibling();
    } else {
        if (created)
            eng::Log::Debug("OverrideIndex {}", overrideChildIndex);
        else
            eng::Log::Debug("OverrideIndex");
        t.SetSiblingIndex(overrideChildIndex);
    }

    // Init may open or close other panels (or this one) through the manager: look again after.
    const eng::Ref<BaseUIMenu> ref(panel);
    panel->Init(parameters);
    // Every control answers a press visibly, those a panel makes as it opens too.
    ButtonScale::AddToControls(panel->gameObject());
    panel = ref.Get();
    if (!panel)
        return nullptr;
    // CloseUI by name compares this UIID, not the cache key, so it has to hold the name the panel
    // was opened under.
    if (created)
        panel->UIID = std::string(name);
    // Reopening a panel that is still listed adds a second entry. Two opens therefore leave two
    // entries, and one CloseUI removes one of them.
    ListOf(*panel).emplace_back(panel);
    return panel;
}

BaseUIMenu* PanelHost::Create(std::string_view name) {
    if (!world_) {
        eng::Log::Error("UI: cannot open panel '{}': its panel manager has not woken up yet", name);
        return nullptr;
    }
    eng::ui::LayoutLoader& loader = eng::ui::UISystem::Of(*world_).Loader();
    const std::string path = UIPath + std::string(name);
    const auto layout = loader.Load(path);
    if (!layout) {
        eng::Log::Error("UI: cannot open panel '{}': no usable layout '{}'", name, path);
        return nullptr;
    }
    if (layout->PanelClass().empty()) {
        eng::Log::Error("UI: cannot open panel '{}': layout '{}' names no panel class", name, path);
        return nullptr;
    }
    eng::GameObject* parent = layerParents_[static_cast<std::size_t>(layout->Layer())].Get();
    if (!parent) {
        eng::Log::Error("UI: cannot open panel '{}': its layer container '{}' is gone", name,
                        kLayerNames[layout->Layer()]);
        return nullptr;
    }
    const auto built = loader.Build(*layout, &parent->transform());
    if (!built) {
        eng::Log::Error("UI: cannot open panel '{}': layout '{}' did not build", name, path);
        return nullptr;
    }
    auto* panel = dynamic_cast<BaseUIMenu*>(built->panel.Get());
    if (!panel) {
        eng::Log::Error(
            "UI: cannot open panel '{}': panel class '{}' of layout '{}' is no BaseUIMenu", name,
            layout->PanelClass(), path);
        // The layout has already been built into the scene at this point, so the root is destroyed
        // or it would stay under the layer without a cache entry.
        if (eng::GameObject* root = built->root.Get())
            world_->Destroy(*root);
        return nullptr;
    }
    loaded_[std::string(name)] = panel;
    return panel;
}

std::vector<eng::Ref<BaseUIMenu>>& PanelHost::ListOf(const BaseUIMenu& panel) {
    // A negative layer wraps to a huge index in this cast, so the single upper-bound test below
    // catches it too. Such a panel falls back to list 0, for opening and closing alike.
    auto index = static_cast<std::size_t>(panel.UILayer);
    if (index >= opened_.size()) {
        eng::Log::Error("UI: panel '{}' has no valid layer ({}); listed on Menu", panel.UIID,
                        static_cast<int>(panel.UILayer));
        index = 0;
    }
    auto& list = opened_[index];
    // Dead entries are pruned on each access, which invalidates iterators into this list; callers
    // should not keep any across a call to ListOf.
    std::erase_if(list, [](const eng::Ref<BaseUIMenu>& r) { return !r; });
    return list;
}

bool PanelHost::CloseUI(BaseUIMenu& panel) {
    auto& list = ListOf(panel);
    const auto is = [&panel](const eng::Ref<BaseUIMenu>& r) { return r.Get() == &panel; };
    if (std::find_if(list.begin(), list.end(), is) == list.end()) {
        eng::Log::Error("No Opened UI Name {}", panel.UIID);
        return false;
    }
    const eng::Ref<BaseUIMenu> ref(&panel);
    panel.Close();
    // Close may have reopened or closed panels itself: drop the first entry still there.
    if (BaseUIMenu* still = ref.Get()) {
        // The list is fetched and searched again because Close may have changed it, which would
        // leave an iterator from the first search dangling.
        auto& after = ListOf(*still);
        if (const auto it = std::find_if(after.begin(), after.end(), is); it != after.end())
            after.erase(it);
    }
    return true;
}

bool PanelHost::CloseUI(std::string_view name) {
    for (auto& list : opened_) {
        for (const eng::Ref<BaseUIMenu>& r : list) {
            // Returning straight away is essential: the call prunes and erases from the list being
            // iterated, so the loop must not continue after it.
            if (BaseUIMenu* p = r.Get(); p && p->UIID == name)
                return CloseUI(*p);
        }
    }
    eng::Log::Error("No Opened UI Name {}", name);
    return false;
}

}  // namespace API::UI

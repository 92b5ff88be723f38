// PanelHost: the panel cache and the three layer lists behind a panel manager — panels loaded by
// name from layouts, shown on top of their layer, closed by identity or by name.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/BaseUIMenu.h"
#include "game/ui/UILayer.h"
#include "platform/engine/Ref.h"
#include "platform/ui/LayoutDesc.h"

namespace eng {
class GameObject;
class Transform;
class World;
}  // namespace eng

namespace API::UI {

// Owned by the manager component it serves (UICanvasManager, CanvasManager), which calls
// BuildLayers when it wakes; the containers and panels are objects under the manager's own, so
// they live and die with it. Panels are held through Refs: one destroyed behind the host's back
// (its scene went, a newer singleton replaced it) reads null, is skipped, and is loaded again the
// next time it is opened.
class PanelHost {
public:
    // The overrideChildIndex every caller passes: on top of its layer.
    static constexpr int kOnTop = 99;

    using PanelMap = std::map<std::string, eng::Ref<BaseUIMenu>, std::less<>>;
    using LayerLists = std::array<std::vector<eng::Ref<BaseUIMenu>>, eng::ui::kLayerCount>;

    // Asset path prefix of every panel name.
    std::string UIPath = "UI/";

    // Creates "UI" under `owner` and under it "Menu", "Popup", "Top" (in that order), each
    // stretched over its parent: anchors (0, 0)–(1, 1), zero offsets, scale one, and local
    // position zero unless `keepLocalPosition`. A second call does nothing.
    void BuildLayers(eng::GameObject& owner, bool keepLocalPosition);

    // Shows the panel `name` (loading UIPath + name on first use, under its layout's layer),
    // orders it in its layer, runs its Init with `parameters`, names it on first open and lists
    // it as open. Null, with an error logged and nothing listed, when the layout is missing or
    // malformed, binds a field it lacks, or names no BaseUIMenu class, or before BuildLayers.
    BaseUIMenu* OpenUI(std::string_view name, const UIParams& parameters, int overrideChildIndex);
    // Closes `panel` (its virtual Close) and drops one entry of it from its layer's open list.
    // False, logging "No Opened UI Name " and its UIID, when it is not listed there.
    bool CloseUI(BaseUIMenu& panel);
    // The first open panel of that UIID on Menu, then Popup, then Top. False, logging "No Opened
    // UI Name " and the name, when there is none.
    bool CloseUI(std::string_view name);

    // Every panel created so far, by the name it was opened under.
    const PanelMap& LoadedUI() const { return loaded_; }
    // Per layer (index = UILayer), the panels opened there in opening order; the same panel may
    // be listed twice, and panels that hid themselves stay listed.
    const LayerLists& OpenedUI() const { return opened_; }
    // The three layer containers (empty before BuildLayers).
    const std::vector<eng::Ref<eng::GameObject>>& UILayerParents() const { return layerParents_; }
    // The loaded panel of that name, or null.
    BaseUIMenu* Loaded(std::string_view name) const;

private:
    BaseUIMenu* Create(std::string_view name);
    std::vector<eng::Ref<BaseUIMenu>>& ListOf(const BaseUIMenu& panel);

    eng::World* world_ = nullptr;
    PanelMap loaded_;
    LayerLists opened_;
    std::vector<eng::Ref<eng::GameObject>> layerParents_;
};

}  // namespace API::UI

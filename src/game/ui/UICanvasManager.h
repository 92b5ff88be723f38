// UICanvasManager: the game's panel manager — loads, caches, shows and hides panels by name on
// the three layers and remembers the current full-screen panel.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/ui/BaseUIMenu.h"
#include "game/ui/PanelHost.h"
#include "game/ui/UISingleton.h"

namespace eng::ui {
class LayoutLoader;
}

// Each scene that shows panels holds one (newest wins, as for every UISingleton; the layout or
// template may set needDontDestroy). When it wakes it builds its layer containers under itself
// (see PanelHost::BuildLayers) and, when neither its object nor any parent carries a Canvas, adds
// one to its own object so its panels cover the screen. It registers the generic popups'
// classes with the world's layout loader; every other panel class is registered by its owner
// (loader.RegisterPanelClass<T>("ClassName")) before its panel is first opened.
//
// A panel is created at most once per manager and then only shown and hidden: the cache only
// grows, and each panel's Init resets what it needs. Main loop only.
class UICanvasManager : public UISingleton<UICanvasManager> {
public:
    static constexpr int kOnTop = API::UI::PanelHost::kOnTop;

    using API::UI::BaseUIMenu::Init;

    // Shows the panel `name`, creating it from UIPath + name on first use, and hands it
    // `parameters` through its Init; see PanelHost::OpenUI for the steps. A Menu panel becomes
    // the CurrentPanel. Returns the panel, or null (logged) when it cannot be created.
    API::UI::BaseUIMenu* OpenUI(std::string_view name, const API::UI::UIParams& parameters = {},
                                int overrideChildIndex = kOnTop);
    // Closes the panel if it is listed as open on its layer; else logs "No Opened UI Name ".
    bool CloseUI(API::UI::BaseUIMenu& panel);
    // Closes the first open panel of that UIID, looking on Menu, then Popup, then Top.
    bool CloseUI(std::string_view name);
    // Sets UIPath and opens `firstOpenUI` on top of its layer.
    API::UI::BaseUIMenu* Init(std::string_view firstOpenUI, const API::UI::UIParams& parameters,
                              std::string uiDataPath);

    // The UIID of the last panel opened on the Menu layer; closing does not change it.
    const std::string& CurrentPanel() const { return currentPanel_; }
    const API::UI::PanelHost::PanelMap& LoadedUI() const { return host_.LoadedUI(); }
    const API::UI::PanelHost::LayerLists& OpenedUI() const { return host_.OpenedUI(); }
    const std::vector<eng::Ref<eng::GameObject>>& UILayerParents() const {
        return host_.UILayerParents();
    }
    const std::string& UIPath() const { return host_.UIPath; }
    // The loaded panel of that name as T, or null (not loaded, gone, or of another class).
    template <class T>
    T* GetPanel(std::string_view name) const {
        return dynamic_cast<T*>(host_.Loaded(name));
    }

    // The classes of the framework's own popups (MessagePopup, YesOrNoPopup), for a loader that
    // lacks them.
    static void RegisterGenericPopups(eng::ui::LayoutLoader& loader);

protected:
    void SingletonAwake() override;

private:
    API::UI::PanelHost host_;
    std::string currentPanel_;
};

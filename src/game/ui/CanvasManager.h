// CanvasManager: the UI framework's own plain panel host — the same panel cache and layers as the
// game's UICanvasManager, without a current panel. Nothing in the game opens panels through it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/ui/BaseUIMenu.h"
#include "game/ui/PanelHost.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace API::UI {

// Registration: with `dontDestroyOnLoad` set (by the template, before it wakes) the first
// instance keeps Ins() and moves its root to the persistent scene, and a later flagged instance
// destroys its own object before building anything; with the flag clear each new instance simply
// takes Ins(). Its layer containers keep their local position when stretched. It registers no
// panel classes: the owner of each layout does.
class CanvasManager : public eng::Behaviour {
public:
    static constexpr int kOnTop = PanelHost::kOnTop;

    bool dontDestroyOnLoad = false;

    // The registered instance, or null.
    static CanvasManager* Ins() { return instance_.Get(); }

    // As UICanvasManager's (see PanelHost for the steps and failures).
    BaseUIMenu* OpenUI(std::string_view name, const UIParams& parameters = {},
                       int overrideChildIndex = kOnTop);
    bool CloseUI(BaseUIMenu& panel);
    bool CloseUI(std::string_view name);
    BaseUIMenu* Init(std::string_view firstOpenUI, const UIParams& parameters,
                     std::string uiDataPath);

    const PanelHost::PanelMap& LoadedUI() const { return host_.LoadedUI(); }
    const PanelHost::LayerLists& OpenedUI() const { return host_.OpenedUI(); }
    const std::vector<eng::Ref<eng::GameObject>>& UILayerParents() const {
        return host_.UILayerParents();
    }
    const std::string& UIPath() const { return host_.UIPath; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline eng::Ref<CanvasManager> instance_;
    PanelHost host_;
};

}  // namespace API::UI

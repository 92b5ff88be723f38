/*
 * Registers one panel host as the shared instance and forwards opening and closing to its
 * PanelHost. Awake decides whether this object stays and only then builds the layers that panels
 * are placed in.
 */
#include "game/ui/CanvasManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace API::UI {

void CanvasManager::Awake() {
    if (dontDestroyOnLoad) {
        // Any other live instance wins here, whatever its own flag says. Returning early keeps the
        // duplicate from registering or building layers.
        if (CanvasManager* kept = instance_.Get(); kept && kept != this) {
            GetWorld().Destroy(gameObject());
            return;
        }
        instance_ = this;
        GetWorld().DontDestroyOnLoad(transform().Root().gameObject());
    } else {
        instance_ = this;
    }
    host_.BuildLayers(gameObject(), true);
}

void CanvasManager::OnDestroy() {
    // A duplicate that destroys itself must not unregister the instance that was kept.
    if (instance_.Get() == this)
        instance_.Reset();
}

BaseUIMenu* CanvasManager::OpenUI(std::string_view name, const UIParams& parameters,
                                  int overrideChildIndex) {
    return host_.OpenUI(name, parameters, overrideChildIndex);
}

bool CanvasManager::CloseUI(BaseUIMenu& panel) {
    return host_.CloseUI(panel);
}

bool CanvasManager::CloseUI(std::string_view name) {
    return host_.CloseUI(name);
}

BaseUIMenu* CanvasManager::Init(std::string_view firstOpenUI, const UIParams& parameters,
                                std::string uiDataPath) {
    // The path is set before the first open, so that the open already works with it.
    host_.UIPath = std::move(uiDataPath);
    return OpenUI(firstOpenUI, parameters, kOnTop);
}

}  // namespace API::UI

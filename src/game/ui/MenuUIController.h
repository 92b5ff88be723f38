// MenuUIController: a small stack of full-screen menu objects (home, level select, hero select)
// with a settings overlay and a loading screen, navigated forward and back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ui/Singleton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace eng {
class AsyncOperation;
}

// A single instance (the first wins; a later one destroys its own object) that survives scene
// changes. The screens are scene objects set by the template; any may be null or go with their
// scene, and such a screen is skipped. Main loop only.
class MenuUIController : public Singleton<MenuUIController> {
public:
    MenuUIController() { needDontDestroy = true; }

    eng::Ref<eng::GameObject> homeGUI;
    eng::Ref<eng::GameObject> selectLevelGUI;
    eng::Ref<eng::GameObject> selectHeroGUI;
    eng::Ref<eng::GameObject> settingGUI;
    eng::Ref<eng::GameObject> loadingGUI;
    // The scene LoadGameScene loads in the background.
    std::string gameSceneName = "GameScene";

    eng::Ref<eng::GameObject> currentGUI;
    // Bottom first; the top is the screen shown.
    std::vector<eng::Ref<eng::GameObject>> GUIStack;

    static MenuUIController* Instance() { return Ins(); }

    // Hides the current screen, pushes `screen`, makes it current and shows it.
    void AddToStack(eng::Ref<eng::GameObject> screen);
    void ToSelectLevelGUI() { AddToStack(selectLevelGUI); }
    void ToSelectHeroGUI() { AddToStack(selectHeroGUI); }
    // Click sound; hides the current screen, pops it and shows (and makes current) the screen now
    // on top. With only the first screen left there is nothing to go back to: it stays shown
    // (warned).
    void GoBackGUI();
    // Shows or hides the settings screen; the stack is not touched.
    void ToSettingGUI(bool open);
    // Shows the loading screen and starts loading gameSceneName in the background.
    void LoadGameScene();
    void DisableLoadingScene();
    // The background load LoadGameScene started, or null.
    const std::shared_ptr<const eng::AsyncOperation>& LoadOperation() const { return loading_; }

protected:
    // Target frame rate 60; with an empty stack, homeGUI becomes the current screen.
    void Start() override;

private:
    std::shared_ptr<const eng::AsyncOperation> loading_;
};

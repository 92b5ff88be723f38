/*
 * Moves a menu between full-screen scene objects by switching them active and inactive. Start
 * seeds an empty stack with the home screen, AddToStack covers the current screen with another,
 * and GoBackGUI uncovers the one below; each sets currentGUI to the new top as it does so. The
 * settings and loading screens are toggled beside the stack, so going back does not affect them.
 */
#include "game/ui/MenuUIController.h"

#include "game/combat/StaticStrings.h"
#include "game/ui/UILinks.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"

namespace {

void Show(const eng::Ref<eng::GameObject>& screen, bool shown) {
    if (eng::GameObject* o = screen.Get())
        o->SetActive(shown);
}

}  // namespace

void MenuUIController::Start() {
    GetWorld().GetTime().SetTargetFrameRate(StaticStrings::targetFrameRate);
    if (GUIStack.empty() && homeGUI) {
        GUIStack.push_back(homeGUI);
        currentGUI = homeGUI;
        Show(homeGUI, true);
    }
}

void MenuUIController::AddToStack(eng::Ref<eng::GameObject> screen) {
    if (!screen) {
        eng::Log::Warning("MenuUIController: no screen to show");
        return;
    }
    Show(currentGUI, false);
    GUIStack.push_back(screen);
    currentGUI = screen;
    Show(screen, true);
}

void MenuUIController::GoBackGUI() {
    UILinks::PlayClickSound();
    // Screens of a scene that went are dropped, so the top is always something to show.
    std::erase_if(GUIStack, [](const eng::Ref<eng::GameObject>& s) { return !s; });
    // The count is taken after the pruning: [home, gone, hero] has become [home, hero], so hero is
    // popped and home shown.
    if (GUIStack.size() < 2) {
        eng::Log::Warning("MenuUIController: no screen to go back to");
        return;
    }
    Show(currentGUI, false);
    GUIStack.pop_back();
    currentGUI = GUIStack.back();
    Show(currentGUI, true);
}

void MenuUIController::ToSettingGUI(bool open) {
    Show(settingGUI, open);
}

void MenuUIController::LoadGameScene() {
    Show(loadingGUI, true);
    loading_ = GetWorld().LoadSceneAsync(gameSceneName);
}

void MenuUIController::DisableLoadingScene() {
    Show(loadingGUI, false);
}

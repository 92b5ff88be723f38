/*
 * Gives the economy panels helpers that put up with missing parts: an unset ref or absent audio
 * controller is skipped in silence, while a missing panel manager, video service or application
 * object is logged. The reward and video flows report back through callbacks, so follow-up work
 * belongs there and not after the call.
 */
#include "game/progress/EconomyUI.h"

#include "game/app/AppManager.h"
#include "game/audio/AudioController.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UICanvasManager.h"
#include "game/ui/UILinks.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace economy {

// Adds a listener without removing earlier ones, so binding a button twice runs both.
void OnClick(const eng::Ref<eng::ui::Button>& button, std::function<void()> fn) {
    if (eng::ui::Button* b = button.Get())
        b->onClick.AddListener(std::move(fn));
}

void SetText(const eng::Ref<eng::ui::Text>& text, std::string value) {
    if (eng::ui::Text* t = text.Get())
        t->text = std::move(value);
}

void SetInteractable(const eng::Ref<eng::ui::Button>& button, bool interactable) {
    if (eng::ui::Button* b = button.Get())
        b->interactable = interactable;
}

void PlaySound(SoundName sound) {
    if (AudioController* audio = AudioController::Ins())
        audio->PlaySound(sound);
}

void PlayClick() {
    PlaySound(SoundName::ButtonClick);
}

UICanvasManager* Panels(std::string_view forWhat) {
    UICanvasManager* manager = UICanvasManager::Ins();
    if (!manager)
        eng::Log::Warning("UI: no panel manager to {}", forWhat);
    return manager;
}

bool WatchRewardedVideo(std::string_view placement, std::function<void()> onCompleted,
                        std::function<void()> onEnded) {
    const auto& hook = UILinks::Get().watchRewardedVideo;
    if (!hook) {
        UILinks::Unlinked("AdManager.ShowRewardedVideo");
        return false;
    }
    hook(placement, [done = std::move(onCompleted), ended = std::move(onEnded)](bool completed) {
        // onEnded runs before onCompleted, so a caller's clean-up is done by the time its reward
        // step starts.
        if (ended)
            ended();
        if (completed && done)
            done();
    });
    return true;
}

// The amounts travel through the application object, so they are stored before the popup opens.
// Without a panel manager, finish is dropped and does not run.
void OpenReward(ItemRewardType kind, int gold, int ruby, std::function<void()> finish) {
    if (AppManager* app = AppManager::Ins())
        app->SetReward(gold, ruby);
    else
        eng::Log::Warning("UI: no application object to carry the reward");
    if (UICanvasManager* manager = Panels("show the reward"))
        manager->OpenUI(PanelNames::REWARD_POPUP, {kind, std::move(finish)});
}

}  // namespace economy

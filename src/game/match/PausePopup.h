// PausePopup: "GamePlay/PausePopup" — over the paused match: resume, replay (not in survival),
// the settings, or home (at once in training, after a question otherwise).
#pragma once

#include "game/ui/Popup.h"
#include "platform/engine/Ref.h"

namespace eng::ui {
class Button;
class LayoutLoader;
}  // namespace eng::ui

// The game stays paused (time scale 0) under it; its animations run in real time. Resume,
// replay and settings act once the popup has closed.
class PausePopup : public Popup {
public:
    static constexpr std::string_view kPanelClass = "PausePopup";

    eng::Ref<eng::ui::Button> backToHomeButton;
    eng::Ref<eng::ui::Button> resumeButton;
    eng::Ref<eng::ui::Button> replayButton;
    eng::Ref<eng::ui::Button> settingButton;

    static void Register(eng::ui::LayoutLoader& loader);
    // Every opening sets the replay button's visibility for the mode.
    void Init(const API::UI::UIParams& parameters) override;
    void BindLayout(eng::ui::LayoutBinder& binder) override;

    void OnResumeClick();
    void OnReplayClick();
    void OnSettingClick();
    void OnHomeClick();

protected:
    void Awake() override;
};

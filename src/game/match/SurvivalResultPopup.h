// SurvivalResultPopup: "Gameplay/SurvivalResultPopup" — the end of a survival run: its kill
// points, health points and total counted up one after another, the score posted, and home.
#pragma once

#include <string_view>

#include "game/ui/Popup.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

// Opened with [kill points, health points]. The counts run on real time, so they go on while the
// match is frozen. The score goes to the backend through ModeLinks::postSurvivalScore; without
// one (or when it fails) the sync flag is cleared and the SurvivalError message opens, whose
// close leads home.
class SurvivalResultPopup : public Popup {
public:
    static constexpr std::string_view kPanelClass = "SurvivalResultPopup";

    eng::Ref<eng::GameObject> killPointHolder;
    eng::Ref<eng::ui::Text> killPointText;
    eng::Ref<eng::GameObject> hpRemainPointHolder;
    eng::Ref<eng::ui::Text> hpRemainPointText;
    eng::Ref<eng::GameObject> totalPointHolder;
    eng::Ref<eng::ui::Text> totalPointText;
    eng::Ref<eng::ui::Button> backButton;
    float pointGainDuration = 2;
    int killPointGain = 0;
    int hpRemainPointGain = 0;
    int totalPointGain = 0;

    void BindLayout(eng::ui::LayoutBinder& binder) override;
    void Init(const API::UI::UIParams& parameters) override;

protected:
    void Awake() override;

private:
    void PostScore();
    void Count(const eng::Ref<eng::ui::Text>& text, int to, std::function<void()> then);

    eng::Tween count_;
};

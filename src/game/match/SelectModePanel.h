// SelectModePanel: "SelectModePanel" — story, versus (with a difficulty and its reward) or
// training, each with its title, mark and description, and the way into the chosen mode.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/match/GamePlayMode.h"
#include "game/match/VersusDifficult.h"
#include "game/ui/UISingleton.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

// Opened with [mode] (optional) it selects that mode. The mode entries are the children of
// `modes` (buttons named "Story", "Versus", "Trainning"), the difficulty entries the children
// of `versusDifficultButtons` (Easy to Extreme). No screen of the game opens it yet.
class SelectModePanel : public UISingleton<SelectModePanel> {
public:
    static constexpr std::string_view kPanelClass = "SelectModePanel";

    struct ModeInformation {
        GamePlayMode mode = GamePlayMode::Story;
        std::string title, markSprite, description;
        eng::Ref<eng::ui::Button> button;
    };

    eng::Ref<eng::ui::Button> fightButton, backButton;
    eng::Ref<eng::ui::Text> title, description, goldRewardText, gemRewardText;
    eng::Ref<eng::ui::Image> mark;
    eng::Ref<eng::GameObject> reward, unknownReward, AILevel;
    std::vector<eng::Ref<eng::ui::Button>> versusDifficultButtons;
    std::vector<eng::Ref<eng::ui::Button>> modeButtons;
    std::vector<ModeInformation> modes;
    std::string versusButtonActive = "UI/ButtonOrange", versusButtonDeactive = "UI/ButtonGrey";
    std::string questionMark = "??";
    eng::Color disableColor{147 / 255.0f, 147 / 255.0f, 147 / 255.0f, 1};
    GamePlayMode currentMode = GamePlayMode::Story;
    VersusDifficult currentVersusDifficult = VersusDifficult::Normal;

    void BindLayout(eng::ui::LayoutBinder& binder) override;
    void Init(const API::UI::UIParams& parameters) override;
    // The click sound, then the mode's texts and reward (or the difficulty's reward).
    void SelectMode(GamePlayMode mode);
    void SelectDifficulty(VersusDifficult difficulty);
    void OnFightClick();

protected:
    void SingletonAwake() override;

private:
    void ShowMode(GamePlayMode mode);
    void ShowDifficulty(VersusDifficult difficulty);
};

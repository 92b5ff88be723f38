/*
 * Lets the player pick a mode, and for versus a difficulty, then passes the choice to GameManager
 * and opens the panel that follows. SingletonAwake joins the constant tables with the buttons
 * bound from the layout and wires the clicks. SelectMode and SelectDifficulty play the sound and
 * leave the drawing to ShowMode and ShowDifficulty, which also store the choice that OnFightClick
 * reads. Both drawing methods write the same two reward texts, so the later call decides what they
 * say.
 */
#include "game/match/SelectModePanel.h"

#include <string>

#include "game/match/GameManager.h"
#include "game/match/ModePanelParts.h"
#include "game/progress/GameDataManager.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UILinks.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using P = ModePanelParts;

// Entry i belongs to versusDifficultButtons[i], so this order has to follow the order of the
// buttons in the layout.
constexpr VersusDifficult kDifficulties[] = {VersusDifficult::Easy, VersusDifficult::Normal,
                                             VersusDifficult::Hard, VersusDifficult::Extreme};

struct ModeText {
    GamePlayMode mode;
    const char* title;
    const char* mark;
    const char* description;
};
// Paired by index with modeButtons: the first button gets Story, whatever its own name is.
constexpr ModeText kModes[] = {
    {GamePlayMode::Story, "STORY", "UI/IconStar",
     "Beat every opponent of every map, level by level. Three stars for a quick, clean win."},
    {GamePlayMode::Versus, "VERSUS", "UI/IconAttack",
     "Pick your hero and your opponent's, choose how smart the opponent fights, and win."},
    {GamePlayMode::Trainning, "TRAINING", "UI/IconShield",
     "No clock and no knockout: try every move and skill of your hero at leisure."},
};

// Marks a button as chosen or not by colouring its image and its "Label" text alike and scaling it
// in x and y. Each part is optional, and an empty reference is skipped.
void Tint(const eng::Ref<eng::ui::Button>& button, eng::Color color, float scale) {
    eng::ui::Button* b = button.Get();
    if (!b)
        return;
    if (eng::ui::Image* image = b->TargetImage())
        image->color = color;
    if (auto* text = P::Find<eng::ui::Text>(b->gameObject(), "Label"))
        text->color = color;
    b->transform().localScale = {scale, scale, 1};
}

}  // namespace

void SelectModePanel::BindLayout(eng::ui::LayoutBinder& binder) {
    UISingleton::BindLayout(binder);
    binder.Bind("fightButton", fightButton);
    binder.Bind("backButton", backButton);
    binder.Bind("title", title);
    binder.Bind("description", description);
    binder.Bind("goldRewardText", goldRewardText);
    binder.Bind("gemRewardText", gemRewardText);
    binder.Bind("mark", mark);
    binder.Bind("reward", reward);
    binder.Bind("unknownReward", unknownReward);
    binder.Bind("AILevel", AILevel);
    binder.BindList("versusDifficultButtons", versusDifficultButtons);
    binder.BindList("modes", modeButtons);
}

void SelectModePanel::SingletonAwake() {
    // Stops at the shorter of the two lists. A mode without a button gets no entry in `modes`, so
    // ShowMode finds no texts for it and just dims the others.
    for (std::size_t i = 0; i < std::size(kModes) && i < modeButtons.size(); ++i) {
        modes.push_back({kModes[i].mode, kModes[i].title, kModes[i].mark, kModes[i].description,
                         modeButtons[i]});
        // Copied into the lambda by value, since the click comes long after the loop variable is
        // gone.
        const GamePlayMode mode = kModes[i].mode;
        P::OnClick(modeButtons[i], [this, mode] { SelectMode(mode); });
    }
    P::OnClick(fightButton, [this] { OnFightClick(); });
    P::OnClick(backButton, [this] { P::CloseAndOpen(*this, PanelNames::HOME_PANEL); });
    for (std::size_t i = 0; i < std::size(kDifficulties) && i < versusDifficultButtons.size();
         ++i) {
        const VersusDifficult d = kDifficulties[i];
        P::OnClick(versusDifficultButtons[i], [this, d] { SelectDifficulty(d); });
    }
    // The difficulty goes first because it writes versus amounts into the reward texts. With Story
    // as the current mode, ShowMode then replaces them with question marks; in the opposite order
    // the story view would show versus rewards.
    ShowDifficulty(GameManager::versusDifficulty);
    ShowMode(currentMode);
}

void SelectModePanel::Init(const API::UI::UIParams& parameters) {
    UISingleton::Init(parameters);
    GamePlayMode mode = currentMode;
    // Without a mode parameter the panel stays on the mode it already shows.
    if (API::UI::ReadParam(parameters, 0, mode, kPanelClass))
        ShowMode(mode);
}

void SelectModePanel::SelectMode(GamePlayMode mode) {
    UILinks::PlayClickSound();
    ShowMode(mode);
}

// Stores the mode, then walks all entries: the others are dimmed at normal size, the matching one
// fills the title, mark, description and reward area.
void SelectModePanel::ShowMode(GamePlayMode mode) {
    currentMode = mode;
    for (const ModeInformation& entry : modes) {
        if (entry.mode != mode) {
            Tint(entry.button, disableColor, 1);
            continue;
        }
        // The panel keeps its state from the mode shown before, so each branch sets the visibility
        // of the reward and the difficulty block anew.
        if (mode == GamePlayMode::Trainning) {
            P::Show(reward.Get(), false);
            P::Show(AILevel.Get(), false);
        } else if (mode == GamePlayMode::Versus) {
            P::Show(reward.Get(), true);
            // Written again on each switch to versus, because a visit to story leaves question
            // marks in these texts.
            P::SetText(
                goldRewardText,
                std::to_string(GameDataManager::GetVersusGoldReward(currentVersusDifficult)));
            P::SetText(
                gemRewardText,
                std::to_string(GameDataManager::GetVersusRubyReward(currentVersusDifficult)));
            P::Show(unknownReward.Get(), false);
            P::Show(AILevel.Get(), true);
        } else {
            P::Show(reward.Get(), true);
            P::SetText(goldRewardText, questionMark);
            P::SetText(gemRewardText, questionMark);
            P::Show(unknownReward.Get(), true);
            P::Show(AILevel.Get(), false);
        }
        // White restores the colours that disableColor dimmed, and the chosen button grows to 1.2
        // times its size.
        Tint(entry.button, {1, 1, 1, 1}, 1.2f);
        P::SetText(title, entry.title);
        P::SetSprite(mark, entry.markSprite);
        P::SetText(description, entry.description);
    }
}

void SelectModePanel::SelectDifficulty(VersusDifficult difficulty) {
    UILinks::PlayClickSound();
    ShowDifficulty(difficulty);
}

// Remembers the difficulty for OnFightClick and for ShowMode's versus rewards, then gives the
// active sprite to the one button whose table entry matches.
void SelectModePanel::ShowDifficulty(VersusDifficult difficulty) {
    currentVersusDifficult = difficulty;
    for (std::size_t i = 0; i < std::size(kDifficulties) && i < versusDifficultButtons.size();
         ++i) {
        eng::ui::Button* b = versusDifficultButtons[i].Get();
        if (!b)
            continue;
        if (eng::ui::Image* image = b->TargetImage())
            image->sprite =
                kDifficulties[i] == difficulty ? versusButtonActive : versusButtonDeactive;
    }
    P::SetText(goldRewardText, std::to_string(GameDataManager::GetVersusGoldReward(difficulty)));
    P::SetText(gemRewardText, std::to_string(GameDataManager::GetVersusRubyReward(difficulty)));
}

void SelectModePanel::OnFightClick() {
    UILinks::PlayClickSound();
    switch (currentMode) {
        case GamePlayMode::Story:
            GameManager::gameMode = GamePlayMode::Story;
            P::Close(*this);
            P::Open(PanelNames::STORY_MODE_PANEL);
            break;
        case GamePlayMode::Versus:
            // GameManager learns the difficulty only here, on fight; until then a click on a
            // difficulty changes just this panel.
            GameManager::ChooseDifficultyVersus(currentVersusDifficult);
            P::Close(*this);
            P::Open(PanelNames::VERSUS_MODE_PANEL);
            break;
        case GamePlayMode::Trainning:
            GameManager::PlayTrainingMode();
            P::Close(*this);
            // The hero panel receives this panel's name as its first parameter.
            P::Open(PanelNames::SELECT_HERO_PANEL, {std::string(PanelNames::SELECT_MODE_PANEL)});
            break;
        default:
            break;
    }
}

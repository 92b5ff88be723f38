/*
 * Runs the fight screen from the opening effects to the popup that ends the match. Button events
 * enter through ButtonDown and ButtonUp and leave as calls on Fighters(); bars, combo count and
 * button colours are set from outside through the display methods. The opening effects chain by
 * callback towards GameStart, which enables the controls and starts the clock. A match ends
 * through TimeUp or CheckEndGame, and each sets ending_ and stops the clock so that the other does
 * not follow. Pausing and time-up freeze the world's time scale; ResumeGame, LoadScene and
 * BackToHome set it back to 1.
 */
#include "game/match/GameUIController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "game/audio/AudioController.h"
#include "game/audio/SettingController.h"
#include "game/audio/SoundName.h"
#include "game/combat/CharacterControls.h"
#include "game/combat/Hero.h"
#include "game/combat/StaticStrings.h"
#include "game/match/ControlsPopup.h"
#include "game/match/FighterCommands.h"
#include "game/match/GameManager.h"
#include "game/match/GamePlayMode.h"
#include "game/match/LosePopup.h"
#include "game/match/MatchTape.h"
#include "game/match/ModePanels.h"
#include "game/match/PausePopup.h"
#include "game/match/RevivalPopup.h"
#include "game/match/StoryModeData.h"
#include "game/match/SurvivalModeData.h"
#include "game/match/TouchControls.h"
#include "game/match/TouchLayoutEditor.h"
#include "game/match/WinPopup.h"
#include "game/online/AdManager.h"
#include "game/online/AdOffers.h"
#include "game/progress/GameDataManager.h"
#include "game/ui/PanelNames.h"
#include "game/ui/SuperSayanLight.h"
#include "game/ui/UICanvasManager.h"
#include "game/ui/UILinks.h"
#include "game/ui/VirtualJoystick.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/LayoutValues.h"
#include "platform/ui/PressArea.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TreeSearch.h"
#include "platform/ui/UISystem.h"

namespace {

// Timers are started, cancelled and queried by these names. Defend and BuffMana have separate
// guards so that pressing one does not hold back the other.
constexpr const char* kDecreaseTimeTimer = "DecreaseTime";
constexpr const char* kComboTimer = "TurnOffCombo";
constexpr const char* kDefendGuardTimer = "EnableDefend";
constexpr const char* kBuffManaGuardTimer = "EnableBuffMana";

constexpr std::array<ControlButton, 8> kFighterButtons{
    ControlButton::Attack, ControlButton::Defend,     ControlButton::BuffMana,
    ControlButton::Surf,   ControlButton::Skill1,     ControlButton::Skill2,
    ControlButton::Skill3, ControlButton::SuperSayan,
};

// Null when the reference is empty. The compile-time branch is needed because a GameObject is
// already the result, while a component has to be asked for its object.
template <class T>
eng::GameObject* ObjectOf(const eng::Ref<T>& ref) {
    if constexpr (std::is_same_v<T, eng::GameObject>) {
        return ref.Get();
    } else {
        T* t = ref.Get();
        return t ? &t->gameObject() : nullptr;
    }
}

void SetShown(eng::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

// Fill amount for a bar, held to 0..1: 30 of 120 gives 0.25, 150 of 100 gives 1 and a negative
// current gives 0. A max of 0 or less returns before the division.
float Share(int current, int max) {
    if (max <= 0)
        return 0;
    return std::clamp(static_cast<float>(current) / static_cast<float>(max), 0.0f, 1.0f);
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Differs from HasClock for None: that mode shows its starting time, but GameStart does not start
// the ticking.
bool ShowsTime(GamePlayMode mode) {
    return mode != GamePlayMode::Tutorial && mode != GamePlayMode::FirstBattle &&
           mode != GamePlayMode::Trainning;
}

bool HasClock(GamePlayMode mode) {
    return mode == GamePlayMode::Story || mode == GamePlayMode::Versus ||
           mode == GamePlayMode::Survival;
}

bool MayPause(GamePlayMode mode) {
    return mode != GamePlayMode::Tutorial && mode != GamePlayMode::FirstBattle;
}

}  // namespace

// --- set-up ---

void GameUIController::RegisterLayoutTypes(eng::ui::LayoutLoader& loader) {
    if (!loader.HasPanelClass(kPanelClass))
        loader.RegisterPanelClass<GameUIController>(std::string(kPanelClass));
    if (!loader.HasComponent("VirtualJoystick"))
        loader.RegisterComponent<VirtualJoystick>("VirtualJoystick");
    if (!loader.HasComponent("SuperSayanLight"))
        loader.RegisterComponent<SuperSayanLight>("SuperSayanLight");
    WinPopup::Register(loader);
    LosePopup::Register(loader);
    RevivalPopup::Register(loader);
    PausePopup::Register(loader);
    SettingController::Register(loader);
    TouchLayoutEditor::Register(loader);
    ControlsPopup::Register(loader);
    RegisterModePanels(loader);  // the survival result popup
}

GameUIController* GameUIController::Open(UICanvasManager& manager) {
    // The types must be known to the loader before OpenUI builds the panel from its layout.
    RegisterLayoutTypes(eng::ui::UISystem::Of(manager.GetWorld()).Loader());
    API::UI::BaseUIMenu* panel = manager.OpenUI(PanelNames::GAME_PLAY_UI);
    if (!panel)
        return nullptr;
    auto* controller = dynamic_cast<GameUIController*>(panel);
    if (!controller) {
        eng::Log::Error("GameUIController: panel '{}' is not a {}", PanelNames::GAME_PLAY_UI,
                        kPanelClass);
    }
    return controller;
}

// Parts bound with BindOptional may be absent, so code that uses them has to test the reference or
// go through ObjectOf and SetShown. Even attackButton is optional here; WireControls is where its
// absence matters.
void GameUIController::BindLayout(eng::ui::LayoutBinder& b) {
    UISingleton<GameUIController>::BindLayout(b);
    b.Bind("playerName", playerName);
    b.Bind("playerAvatar", playerAvatar);
    b.Bind("playerHealth", playerHealth);
    b.Bind("playerManaBar", playerManaBar);
    b.Bind("playerManaNumber", playerManaNumber);
    b.Bind("enemyName", enemyName);
    b.Bind("enemyAvatar", enemyAvatar);
    b.Bind("enemyHealth", enemyHealth);
    b.Bind("enemyManaBar", enemyManaBar);
    b.Bind("enemyManaNumber", enemyManaNumber);
    b.Bind("timeText", timeText);
    b.Bind("playerComboText", playerComboText);
    b.Bind("comboText", comboText);

    b.BindOptional("superSayanLight", superSayanLight);
    b.BindOptional("countDownTime", countDownTime);
    b.BindOptional("timesUp", timesUp);
    b.BindOptional("readyHolder", readyHolder);
    b.BindOptional("ready", ready);
    b.BindOptional("whiteReady", whiteReady);
    b.BindOptional("blueLightHolder", blueLightHolder);
    b.BindOptional("blueLightMain", blueLightMain);
    if (eng::ui::FindDescendant(b.Root(), "blueLightSide"))
        b.BindList("blueLightSide", blueLightSide);
    b.BindOptional("fightHolder", fightHolder);
    b.BindOptional("fightLeft", fightLeft);
    b.BindOptional("fightRight", fightRight);
    b.BindOptional("fightWhite", fightWhite);
    b.BindOptional("brightDot", brightDot);
    b.BindOptional("stageStart", stageStart);
    b.BindOptional("numberFirst", numberFirst);
    b.BindOptional("numberSecond", numberSecond);
    b.BindOptional("stageEnd", stageEnd);
    b.BindOptional("dangerLeft", dangerLeft);
    b.BindOptional("dangerRight", dangerRight);
    b.BindOptional("endgameHolder", endgameHolder);
    b.BindOptional("lightLine", lightLine);
    b.BindOptional("KHolder", KHolder);
    b.BindOptional("OHolder", OHolder);
    for (auto [field, ref] :
         {std::pair{"K", &K}, std::pair{"O", &O}, std::pair{"KDot", &KDot},
          std::pair{"ODot", &ODot}, std::pair{"KWhite", &KWhite}, std::pair{"OWhite", &OWhite},
          std::pair{"KBlack", &KBlack}, std::pair{"OBlack", &OBlack},
          std::pair{"KDotWhite", &KDotWhite}, std::pair{"ODotWhite", &ODotWhite},
          std::pair{"KDotBlack", &KDotBlack}, std::pair{"ODotBlack", &ODotBlack}}) {
        b.BindOptional(field, *ref);
    }
    b.BindOptional("tutorialHand", tutorialHand);
    b.BindOptional("tutorialBox", tutorialBox);
    b.BindOptional("instructionController", instructionController);

    b.BindOptional("attackButton", attackButton);
    b.BindOptional("skill1Button", skill1Button);
    b.BindOptional("skill2Button", skill2Button);
    b.BindOptional("skill3Button", skill3Button);
    b.BindOptional("surfButton", surfButton);
    b.BindOptional("toSuperSayanFormButton", toSuperSayanFormButton);
    b.BindOptional("defendButton", defendButton);
    b.BindOptional("buffMana", buffMana);
    b.BindOptional("pauseButton", pauseButton);
    b.BindOptional("joystick", joystick);

    eng::RecordReader& r = b.Fields();
    eng::ui::ReadColor(r, "buttonNormalColor", buttonNormalColor);
    eng::ui::ReadColor(r, "buttonDisableColor", buttonDisableColor);
    r.Optional("gokuSayan", gokuSayan, gokuSayan);
    r.Optional("poloSayan", poloSayan, poloSayan);
    r.Optional("cyrasSayan", cyrasSayan, cyrasSayan);
    r.Optional("numbers", numbers, numbers);
    // The list holds one sprite id per digit, in order. If none is given it becomes UI/Digit/0 to
    // UI/Digit/9; a list of, say, nine entries fails the binding.
    if (numbers.empty()) {
        for (int digit = 0; digit < 10; ++digit)
            numbers.push_back(fmt::format("UI/Digit/{}", digit));
    } else if (numbers.size() != 10) {
        b.Fail("numbers", "needs the ten digit sprite ids, 0 to 9");
    }
}

// The order matters. PrepareScreen hides the effect parts, and only after that may the tutorial or
// the opening effects start, since hiding later would switch off what they had just shown.
void GameUIController::SingletonAwake() {
    FightHud::Set(this);
    MatchControls::Set(this);
    ListenToControls();
    SetPlayerUI();
    SetEnemyUI();
    PrepareScreen();
    ApplyModeVisibility();
    auto& touch = gameObject().AddComponent<TouchControls>();
    touch.alwaysShown = GameManager::gameMode == GamePlayMode::Tutorial;
    touch.Refresh();
    if (GameManager::gameMode == GamePlayMode::Tutorial) {
        StartTutorial();
    } else {
        StartGameEffect();
    }
}

void GameUIController::SingletonDestroy() {
    // A later panel may already have put itself in these slots, so each is cleared only while it
    // still points here.
    if (FightHud::Current() == this)
        FightHud::Set(nullptr);
    if (MatchControls::Current() == this)
        MatchControls::Set(nullptr);
}

void GameUIController::Start() {
    PlayGameMusic();
}

void GameUIController::Init(const API::UI::UIParams& parameters) {
    UISingleton<GameUIController>::Init(parameters);
    // Opening the panel clears any freeze left by a pause or a time-up, so the match starts at
    // time scale 1 with sounds unpaused.
    ResumeGame();
}

void GameUIController::SetFighterCommands(FighterCommands* commands) {
    fighters_ = commands;
}

// Commands given through SetFighterCommands win; with none, or after it was given null, calls go
// to the live fighters. The choice is made at each call, so it can change during a match.
FighterCommands& GameUIController::Fighters() const {
    return fighters_ ? *fighters_ : FighterCommands::Live();
}

void GameUIController::ListenToControls() {
    const std::pair<const eng::Ref<eng::ui::Button>*, ControlButton> clicks[] = {
        {&attackButton, ControlButton::Attack},
        {&skill1Button, ControlButton::Skill1},
        {&skill2Button, ControlButton::Skill2},
        {&skill3Button, ControlButton::Skill3},
        {&surfButton, ControlButton::Surf},
        {&toSuperSayanFormButton, ControlButton::SuperSayan},
        {&pauseButton, ControlButton::Pause},
    };
    for (const auto& [ref, button] : clicks) {
        // The capture copies the button, because the listener outlives this method and the local
        // table that the loop variable refers to.
        if (eng::ui::Button* b = ref->Get())
            b->onClick.AddListener([this, button = button] { ButtonDown(button); });
    }
    const std::pair<const eng::Ref<eng::ui::PressArea>*, ControlButton> holds[] = {
        {&defendButton, ControlButton::Defend},
        {&buffMana, ControlButton::BuffMana},
    };
    for (const auto& [ref, button] : holds) {
        if (eng::ui::PressArea* area = ref->Get()) {
            area->onPointerDown.AddListener(
                [this, button = button](const eng::ui::PointerEvent&) { ButtonDown(button); });
            area->onPointerUp.AddListener(
                [this, button = button](const eng::ui::PointerEvent&) { ButtonUp(button); });
        }
    }
}

void GameUIController::PrepareScreen() {
    // Stages count from 1; PlaySurvivalStageEndEffect raises this, so its first call makes it 2.
    currentSurvivalStage = 1;
    isRevive = false;
    for (eng::GameObject* o :
         {ObjectOf(playerComboText), ObjectOf(dangerLeft), ObjectOf(dangerRight),
          ObjectOf(endgameHolder), ObjectOf(blueLightHolder), ObjectOf(timesUp),
          ObjectOf(readyHolder), ObjectOf(fightHolder), ObjectOf(stageStart), ObjectOf(stageEnd),
          ObjectOf(tutorialHand), ObjectOf(tutorialBox), ObjectOf(countDownTime),
          ObjectOf(instructionController), ObjectOf(brightDot), ObjectOf(superSayanLight)}) {
        SetShown(o, false);
    }
    if (eng::GameObject* o = ObjectOf(stageStart))
        originalStagePos = eng::ui::RectTransform::Of(*o).anchoredPosition;
}

void GameUIController::ApplyModeVisibility() {
    const StoryModeData::StoryLevel story = StoryModeData::CurrentStoryLevel();
    for (ControlButton button : kFighterButtons) {
        SetButtonShown(button,
                       IsButtonShownInMode(button, GameManager::gameMode, story.map, story.level));
    }
}

// Pause is tested first, so it stays visible even in the tutorial, where the fight buttons start
// hidden. On story map 1, level 2 shows Skill1 but not Skill2 or Skill3, and from level 4 on all
// three appear. Outside the tutorial, another map, another mode or a level below 1 hides nothing.
bool GameUIController::IsButtonShownInMode(ControlButton button, GamePlayMode mode, int storyMap,
                                           int storyLevel) {
    if (button == ControlButton::Pause)
        return true;
    if (mode == GamePlayMode::Tutorial)
        return false;  // the lessons turn them on one by one
    if (mode == GamePlayMode::Story && storyMap == 1 && storyLevel >= 1) {
        // Map 1's first levels introduce one skill each.
        switch (button) {
            case ControlButton::Skill1:
                return storyLevel > 1;
            case ControlButton::Skill2:
                return storyLevel > 2;
            case ControlButton::Skill3:
                return storyLevel > 3;
            default:
                break;
        }
    }
    return true;
}

// --- displays ---

void GameUIController::SetPlayerUI() {
    const auto& hero = GameManager::playerCharacter;
    if (!hero) {
        eng::Log::Warning("GameUIController: no player record to show");
        return;
    }
    if (playerName)
        playerName->text = hero->charName;
    if (playerAvatar)
        playerAvatar->sprite = hero->normalAva;
}

void GameUIController::SetEnemyUI() {
    const auto& stats = GameManager::enemyStats;
    if (!stats) {
        eng::Log::Warning("GameUIController: no opponent record to show");
        return;
    }
    if (enemyName)
        enemyName->text = stats->DisplayName();
    if (enemyAvatar)
        enemyAvatar->sprite = stats->skinAva;
}

// Each hit replaces the running timer, so the count lasts until comboTime passes without a hit.
// Three quick hits show 1, 2 and 3; then the group hides and the next hit shows 1 again. Without
// the cancel, the first hit's timer would reset the count in mid-combo.
void GameUIController::SetComboText() {
    if (eng::GameObject* group = playerComboText.Get(); group && !group->ActiveSelf())
        group->SetActive(true);
    CancelInvoke(kComboTimer);
    ++comboHit;
    if (comboText)
        comboText->text = std::to_string(comboHit);
    Invoke(kComboTimer, StaticStrings::comboTime, [this] {
        SetShown(playerComboText.Get(), false);
        comboHit = 0;
    });
}

void GameUIController::SetCurrentHealthBar(bool isPlayer, int current, int max) {
    if (eng::ui::Image* bar = (isPlayer ? playerHealth : enemyHealth).Get())
        bar->fillAmount = Share(current, max);
}

void GameUIController::SetCurrentManaText(bool isPlayer, int current, int max) {
    if (eng::ui::Text* text = (isPlayer ? playerManaNumber : enemyManaNumber).Get())
        text->text = fmt::format("{} / {}", current, max);
    if (eng::ui::Image* bar = (isPlayer ? playerManaBar : enemyManaBar).Get())
        bar->fillAmount = Share(current, max);
}

eng::ui::Image* GameUIController::ButtonImage(ControlButton button) const {
    eng::GameObject* o = ButtonObject(button);
    if (!o)
        return nullptr;
    if (const auto* b = o->GetComponent<eng::ui::Button>())
        return b->TargetImage();
    return o->GetComponent<eng::ui::Image>();
}

// Only the colour changes, so ButtonDown still passes on a press of a greyed button. Exactly
// enough mana counts as enough: 50 against a cost of 50 gets the normal colour. SuperSayan is
// compared with maxMana, so it needs a full bar.
void GameUIController::SetPlayerButtonStatus(int currentMana, int surfMana,
                                             const std::array<CharacterSkill, 3>& skills,
                                             int maxMana) {
    const auto colour = [&](ControlButton button, int need) {
        if (eng::ui::Image* image = ButtonImage(button))
            image->color = currentMana < need ? buttonDisableColor : buttonNormalColor;
    };
    colour(ControlButton::Surf, surfMana);
    colour(ControlButton::Skill1, skills[0].skillMana);
    colour(ControlButton::Skill2, skills[1].skillMana);
    colour(ControlButton::Skill3, skills[2].skillMana);
    colour(ControlButton::SuperSayan, maxMana);
}

// Only the enum name is put in capitals, so charName has to be in capitals already to match.
// Several heroes share a light; one outside the table gets an empty string, and StartSuperSayan
// then changes the avatar without playing a light.
std::string GameUIController::LightAnimationFor(std::string_view charName) const {
    const std::pair<Hero, const std::string*> lights[] = {
        {Hero::GomuSS, &gokuSayan}, {Hero::Polo, &poloSayan},   {Hero::Late, &poloSayan},
        {Hero::Kell, &poloSayan},   {Hero::Cyras, &cyrasSayan}, {Hero::Fize, &cyrasSayan},
    };
    for (const auto& [hero, light] : lights) {
        if (charName == Upper(ToString(hero)))
            return *light;
    }
    return {};
}

void GameUIController::StartSuperSayan() {
    const auto& hero = GameManager::playerCharacter;
    if (!hero) {
        eng::Log::Warning("GameUIController: no player record for the transformation");
        return;
    }
    if (playerAvatar)
        playerAvatar->sprite = hero->sayanAva;
    const std::string light = LightAnimationFor(hero->charName);
    if (SuperSayanLight* l = superSayanLight.Get(); l && !light.empty())
        l->Play(light, true);
}

void GameUIController::DisableSuperSayanButton() {
    SetButtonShown(ControlButton::SuperSayan, false);
}

// --- controls ---

eng::GameObject* GameUIController::ButtonObject(ControlButton button) const {
    switch (button) {
        case ControlButton::Attack:
            return ObjectOf(attackButton);
        case ControlButton::Defend:
            return ObjectOf(defendButton);
        case ControlButton::BuffMana:
            return ObjectOf(buffMana);
        case ControlButton::Surf:
            return ObjectOf(surfButton);
        case ControlButton::Skill1:
            return ObjectOf(skill1Button);
        case ControlButton::Skill2:
            return ObjectOf(skill2Button);
        case ControlButton::Skill3:
            return ObjectOf(skill3Button);
        case ControlButton::SuperSayan:
            return ObjectOf(toSuperSayanFormButton);
        case ControlButton::Pause:
            return ObjectOf(pauseButton);
    }
    return nullptr;
}

// ActiveInHierarchy also covers a hidden parent. An object with neither a Button nor a PressArea
// counts as usable whenever it is showing.
bool GameUIController::IsButtonUsable(ControlButton button) const {
    eng::GameObject* o = ButtonObject(button);
    if (!o || !o->ActiveInHierarchy())
        return false;
    if (const auto* b = o->GetComponent<eng::ui::Button>())
        return b->IsInteractable();
    if (const auto* area = o->GetComponent<eng::ui::PressArea>())
        return area->IsInteractable();
    return true;
}

void GameUIController::SetButtonShown(ControlButton button, bool shown) {
    SetShown(ButtonObject(button), shown);
}

bool GameUIController::WireControls() {
    // GameStart ignores the result, so without an attack button the match still starts, but the
    // fight controls stay dead because controlsWired_ remains false.
    if (!attackButton) {
        eng::Log::Error("attack null");
        return false;
    }
    controlsWired_ = true;
    Fighters().SetPlayerAbleToMove(true);
    return true;
}

// Starts a hold at most once per kRepressGuard. The press clears the flag and the timer sets it
// again, so quick taps in between start nothing. The timer keeps a reference to the flag, so the
// flag passed in must be a member that lives as long as this panel's timers, not a local.
void GameUIController::PressHeld(bool& ableFlag, const char* timer,
                                 void (FighterCommands::*start)()) {
    if (!ableFlag)
        return;
    ableFlag = false;
    (Fighters().*start)();
    Invoke(timer, kRepressGuard, [&ableFlag] { ableFlag = true; });
}

void GameUIController::ButtonDown(ControlButton button) {
    if (button == ControlButton::Pause) {
        // Pressed again over the pause popup, the key resumes as the popup's own button would.
        UICanvasManager* manager = UICanvasManager::Ins();
        PausePopup* popup =
            manager ? manager->GetPanel<PausePopup>(PanelNames::PAUSE_POPUP) : nullptr;
        // Tested before OpenPausePopup because that returns early while paused_ is set. During the
        // pause ad paused_ is already true but the popup is not showing yet, so a press then does
        // nothing.
        if (paused_ && popup && popup->gameObject().ActiveInHierarchy())
            popup->OnResumeClick();
        else if (IsButtonUsable(button))
            OpenPausePopup();
        return;
    }
    if (!controlsWired_ || !IsButtonUsable(button))
        return;
    FighterCommands& f = Fighters();
    switch (button) {
        case ControlButton::Attack:
            f.PlayerAttackButton();
            break;
        case ControlButton::Skill1:
            f.PlayerUseSkillButton(0);
            break;
        case ControlButton::Skill2:
            f.PlayerUseSkillButton(1);
            break;
        case ControlButton::Skill3:
            f.PlayerUseSkillButton(2);
            break;
        case ControlButton::Surf:
            f.PlayerSurfButton();
            break;
        case ControlButton::SuperSayan:
            f.PlayerSuperSayan();
            break;
        case ControlButton::Defend:
            PressHeld(isAbleToClickDefend, kDefendGuardTimer, &FighterCommands::PlayerStartDefend);
            break;
        case ControlButton::BuffMana:
            PressHeld(isAbleToClickBuffMana, kBuffManaGuardTimer,
                      &FighterCommands::PlayerStartBuffMana);
            break;
        case ControlButton::Pause:
            break;
    }
}

// Unlike ButtonDown, this does not ask whether the button is usable, so a hold still ends if its
// button was hidden or disabled while pressed. The repress guard does not delay it either.
void GameUIController::ButtonUp(ControlButton button) {
    if (!controlsWired_)
        return;
    if (button == ControlButton::Defend)
        Fighters().PlayerCancelDefend();
    else if (button == ControlButton::BuffMana)
        Fighters().PlayerCancelBuffMana();
}

// --- match flow ---

void GameUIController::StartTutorial() {
    // This path does not call GameStart itself, so controls, opponent and clock stay idle here;
    // time_ is set but its text is left empty.
    TimeInit();
    // Not from inside this panel's own build: the popup opens on the first timer tick.
    Invoke("OpenTutorial", 0, [this] {
        UICanvasManager* manager = UICanvasManager::Ins();
        if (manager && eng::ui::UISystem::Of(GetWorld()).Loader().HasPanelClass("TutorialPopup")) {
            manager->OpenUI(PanelNames::TUTORIAL_POPUP);
        } else {
            eng::Log::Warning("GameUIController: no tutorial popup to open; the tutorial waits");
        }
    });
}

void GameUIController::StartGameEffect() {
    TimeInit();
    // Each effect calls the next step when it is done. Survival goes ready, stage start,
    // GameStart; the other modes go ready, fight, then either a story instruction or GameStart.
    PlayReadyEffect([this] {
        if (GameManager::gameMode == GamePlayMode::Survival) {
            PlayStageStartEffect([this] { GameStart(); });
            return;
        }
        PlayFightEffect([this] {
            // Map 1's first levels show the instruction of their button first, every time.
            const StoryModeData::StoryLevel story = StoryModeData::CurrentStoryLevel();
            // ShowStoryInstruction stands last because it has an effect on screen and must run
            // only for a level that has an instruction. When it returns true, the match stays idle
            // until GameStart is called.
            if (GameManager::gameMode == GamePlayMode::Story &&
                StoryModeData::HasInstruction(story.map, story.level) &&
                ShowStoryInstruction(story.level)) {
                return;
            }
            GameStart();
        });
    });
}

void GameUIController::GameStart() {
    WireControls();
    Fighters().EnemyStartAttack();
    if (HasClock(GameManager::gameMode))
        ContinueDecreaseTime();
    gameStarted_ = true;
}

void GameUIController::TimeInit() {
    const GamePlayMode mode = GameManager::gameMode;
    time_ = mode == GamePlayMode::Survival ? StaticStrings::timePerSurvivalGame
                                           : StaticStrings::timePerNormalMatch;
    if (timeText)
        timeText->text = ShowsTime(mode) ? std::to_string(time_) : std::string();
}

bool GameUIController::IsClockRunning() const {
    return IsInvoking(kDecreaseTimeTimer);
}

// The first tick comes a full second after each start, so a part-used second before a stop is not
// counted. Once ending_ is set, requests to go on are refused.
void GameUIController::ContinueDecreaseTime() {
    // One repeating tick at most: a second start without a stop would run the clock twice.
    if (ending_ != Ending::None || IsClockRunning())
        return;
    InvokeRepeating(kDecreaseTimeTimer, 1, 1, [this] { DecreaseTime(); });
}

void GameUIController::PauseDecreaseTime() {
    CancelInvoke(kDecreaseTimeTimer);
}

void GameUIController::StopDecreaseTime() {
    PauseDecreaseTime();
    isAbleToPause = false;
}

// Counts down to 0 and holds there. The tick from 6 to 5 plays the first countdown effect and the
// one from 2 to 1 the last. With a fighter dead at 0 the timer is left running, so a tick after a
// revive can still end the match.
void GameUIController::DecreaseTime() {
    time_ = std::max(0, time_ - 1);
    if (timeText)
        timeText->text = std::to_string(time_);
    if (time_ >= 1 && time_ <= 5)
        PlayCountDownEffect(time_);
    if (time_ > 0)
        return;
    const FighterCommands& f = Fighters();
    if (f.IsPlayerDead() || f.IsEnemyDead())
        return;  // the knockout has the match
    TimeUp();
}

void GameUIController::TimeUp() {
    StopGameMusic();
    PlaySound(SoundName::TimeIsUp);
    StopDecreaseTime();
    // Set before the effect starts, so a death reported from now on is turned away at the top of
    // CheckEndGame.
    ending_ = Ending::TimeUp;
    playerWon_ = false;
    if (timeText)
        timeText->text = "0";
    GetWorld().GetTime().SetTimeScale(0);
    // Nobody wins on time: the stage stays frozen under the popup.
    const eng::Ref<GameUIController> self(this);
    PlayTimesUpEffect([self] {
        // The time scale is 0 by now, so the delay is given SetUpdate(true) to run on unscaled
        // time.
        eng::Tweens(self->GetWorld())
            .DelayedCall(kTimeUpPopupDelay,
                         [self] {
                             GameUIController* hud = self.Get();
                             if (!hud)
                                 return;
                             API::Ads::ShowInterstitial(API::Ads::kPlacementTimeIsUp, [self] {
                                 if (GameUIController* h = self.Get()) {
                                     if (GameManager::gameMode == GamePlayMode::Survival)
                                         h->ResultPopup();
                                     else
                                         h->OpenEndPopup(PanelNames::LOSE_POPUP);
                                 }
                             });
                         })
            .SetUpdate(true)
            .SetTarget(&self->gameObject());
    });
}

// In Story the player's first death only schedules the revive offer and leaves ending_ unset;
// declining comes back here with isRevive true and goes on to the knockout. There a dead player
// means a loss, even if the opponent is dead too.
void GameUIController::CheckEndGame(eng::Transform& deadFighter, bool isRight) {
    if (ending_ != Ending::None)
        return;  // the KO sequence (or time-up) already has the match
    FighterCommands& f = Fighters();
    if (GameManager::gameMode == GamePlayMode::Story && !isRevive && f.IsPlayerDead()) {
        isRevive = true;  // one offer per match, however the next death comes
        Invoke("RevivePopup", kRevivePopupDelay, [this] { RevivePopup(); });
        return;
    }
    ending_ = Ending::Knockout;
    playerWon_ = !f.IsPlayerDead();
    isAbleToPause = false;
    PauseDecreaseTime();
    PlayKOEffect(deadFighter, isRight, [this] { EnableEndGamePopup(); });
}

void GameUIController::RevivePopup() {
    isRevive = true;
    // If the popup opens, the answer comes through AcceptRevive or DeclineRevive. If it cannot
    // open, the knockout runs at once, as after a refusal, so the match does not hang.
    if (OpenPopup(PanelNames::REVIVAL_POPUP))
        return;
    if (eng::Transform* player = Fighters().PlayerTransform())
        CheckEndGame(*player, Fighters().IsPlayerFacingRight());
}

void GameUIController::AcceptRevive() {
    Fighters().PlayerRevive();
}

void GameUIController::DeclineRevive() {
    if (eng::Transform* player = Fighters().PlayerTransform())
        CheckEndGame(*player, Fighters().IsPlayerFacingRight());
}

void GameUIController::EnableEndGamePopup() {
    // The conditions are tested in order, so without an ad manager or in FirstBattle no random
    // number is drawn.
    const bool tryAd = API::Ads::AdManager::Ins() &&
                       GameManager::gameMode != GamePlayMode::FirstBattle &&
                       eng::Random::Range(0, 100) <= kEndGameAdChance;
    if (!tryAd) {
        CheckWinOrLose();
        return;
    }
    const eng::Ref<GameUIController> self(this);
    API::Ads::ShowInterstitial(API::Ads::kPlacementEndGame, [self] {
        if (GameUIController* hud = self.Get())
            hud->CheckWinOrLose();
    });
}

void GameUIController::CheckWinOrLose() {
    if (!Fighters().IsPlayerDead()) {
        OpenEndPopup(PanelNames::WIN_POPUP);
        PlaySound(SoundName::Win);
    } else if (GameManager::gameMode == GamePlayMode::Survival) {
        ResultPopup();
    } else {
        OpenEndPopup(PanelNames::LOSE_POPUP);
        PlaySound(SoundName::Lose);
    }
}

// Writes the result to the match tape, if this world has one. ResultPopup and OpenEndPopup call it
// before opening their popup, so the entry is made even when the popup fails. With ending_ still
// None the match counts as left.
void GameUIController::NoteMatchEnd() {
    MatchTape* tape = MatchTape::Find(GetWorld());
    if (!tape)
        return;
    ReplayResult r;
    r.ending = ending_ == Ending::Knockout ? ReplayResult::Ending::Knockout
               : ending_ == Ending::TimeUp ? ReplayResult::Ending::TimeUp
                                           : ReplayResult::Ending::Left;
    // Time-up has to be excluded by name, because the player is still alive when time runs out and
    // would count as the winner.
    r.playerWon = !Fighters().IsPlayerDead() && ending_ != Ending::TimeUp;
    if (const CharacterControls* p = GameManager::playerController.Get()) {
        r.playerHealth = p->currentCharacterHealth;
        r.playerMana = p->currentCharacterMana;
    }
    if (const CharacterControls* e = GameManager::enemyController.Get()) {
        r.enemyHealth = e->currentCharacterHealth;
        r.enemyMana = e->currentCharacterMana;
    }
    if (GameManager::gameMode == GamePlayMode::Survival) {
        r.survivalStage = GameManager::SurvivalStage();
        // The same stage and health go into RunScore as in ResultPopup, so the taped score rests
        // on the same figures as the points shown. A dead player counts as 0 health.
        const float health = Fighters().IsPlayerDead() ? 0.0f : Fighters().PlayerHealthFraction();
        r.score = SurvivalModeData::RunScore(r.survivalStage, health).Total();
    }
    tape->EndMatch(r);
}

GameUIController::SurvivalPoints GameUIController::SurvivalResult(int stage, float health) {
    const SurvivalModeData::Score score = SurvivalModeData::RunScore(stage, health);
    SurvivalPoints points;
    points.kill = score.killPoints;
    points.health = score.healthPoints;
    return points;
}

void GameUIController::ResultPopup() {
    const int stage = GameManager::SurvivalStage();
    const float health = Fighters().IsPlayerDead() ? 0.0f : Fighters().PlayerHealthFraction();
    const SurvivalPoints points = SurvivalResult(stage, health);
    endPopup_ = PanelNames::SURVIVAL_RESULT_POPUP;
    NoteMatchEnd();
    // The popup receives the two numbers by position: kill points first, then health points.
    if (!OpenPopup(PanelNames::SURVIVAL_RESULT_POPUP, {points.kill, points.health})) {
        eng::Log::Warning("GameUIController: no survival result to show; back home");
        BackToHome();
    }
}

void GameUIController::OpenEndPopup(std::string_view name) {
    endPopup_ = name;
    NoteMatchEnd();
    if (!OpenPopup(name))
        BackToHome();  // nothing to offer: never leave the player on a frozen stage
}

API::UI::BaseUIMenu* GameUIController::OpenPopup(std::string_view name,
                                                 const API::UI::UIParams& parameters) {
    UICanvasManager* manager = UICanvasManager::Ins();
    if (!manager) {
        eng::Log::Error("GameUIController: no panel manager to open '{}'", name);
        return nullptr;
    }
    return manager->OpenUI(name, parameters);
}

void GameUIController::PlaySurvivalStageEndEffect() {
    ++currentSurvivalStage;
    PlayStageEndEffect();
}

// SetEnemyUI reads GameManager::enemyStats, so the new opponent's record must be in place before
// this call. The stage effect gets an empty callback because the match is already running and
// needs no second GameStart.
void GameUIController::NewEnemyAppear(bool isRight) {
    SetEnemyUI();
    PlayStageStartEffect({});
    PlayDangerEffect(isRight);
    if (spawnSurvivalEnemy)
        spawnSurvivalEnemy(isRight);
    else
        eng::Log::Warning("GameUIController: nobody spawns the next survival opponent");
}

// The clock may still be ticking, since the first story death does not stop it;
// ContinueDecreaseTime then leaves it alone.
void GameUIController::CharacterRevive() {
    isAbleToPause = true;
    ContinueDecreaseTime();
}

void GameUIController::PlaySound(SoundName sound) {
    if (AudioController* audio = AudioController::Ins())
        audio->PlaySound(sound);
}

void GameUIController::PlayGameMusic() {
    PlaySound(SoundName::GameMusic);
}

void GameUIController::StopGameMusic() {
    if (AudioController* audio = AudioController::Ins())
        audio->StopSound(SoundName::GameMusic);
}

void GameUIController::OpenPausePopup() {
    if (paused_ || !isAbleToPause || !MayPause(GameManager::gameMode))
        return;
    // The match is frozen before the ad starts, so it does not run on behind it, and paused_ turns
    // away further presses until the popup is up.
    PauseGame();
    const eng::Ref<GameUIController> self(this);
    API::Ads::ShowInterstitial(API::Ads::kPlacementPause, [self] {
        if (GameUIController* hud = self.Get())
            hud->OpenPopup(PanelNames::PAUSE_POPUP);
    });
}

void GameUIController::PauseGame() {
    PlaySound(SoundName::ButtonClick);
    GetWorld().GetTime().SetTimeScale(0);
    if (AudioController* audio = AudioController::Ins())
        audio->PauseAllSound();
    paused_ = true;
}

void GameUIController::ResumeGame() {
    GetWorld().GetTime().SetTimeScale(1);
    if (AudioController* audio = AudioController::Ins())
        audio->UnPauseAllSound();
    paused_ = false;
}

// Acts only when the app goes to the background; coming back does not resume, so the popup waits
// for the player. Leaving the app through an ad does not pause the match. Unlike OpenPausePopup,
// this path shows no ad before the popup.
void GameUIController::OnApplicationPause(bool pause) {
    if (!pause || paused_ || !isAbleToPause || !MayPause(GameManager::gameMode) ||
        (API::Ads::AdManager::Ins() && API::Ads::AdManager::Ins()->IsAdsLeaveApp())) {
        return;
    }
    PauseGame();
    OpenPopup(PanelNames::PAUSE_POPUP);
}

// --- leaving the match ---

void GameUIController::LoadScene(const char* scene) {
    eng::World& world = GetWorld();
    // Reset before the scene change, because a pause or time-up may have left the time scale at 0
    // and the next scene would start frozen.
    world.GetTime().SetTimeScale(1);
    if (world.HasScene(scene)) {
        world.LoadScene(scene);
    } else {
        eng::Log::Error("GameUIController: there is no scene '{}' to load", scene);
    }
}

void GameUIController::BackToHome() {
    StopGameMusic();
    // Set here as well because the loadScene hook, when there is one, takes over and LoadScene is
    // not reached.
    GetWorld().GetTime().SetTimeScale(1);
    if (const auto& load = UILinks::Get().loadScene) {
        load(kHomeScene);
        return;
    }
    LoadScene(kHomeScene);
}

void GameUIController::Replay() {
    PlaySound(SoundName::ButtonClick);
    LoadScene(kGameScene);
}

void GameUIController::NextLevel() {
    PlaySound(SoundName::ButtonClick);
    StoryModeData* story = StoryModeData::Ins();
    // Without story data, or when NextLevel returns false, the player goes home instead of into
    // the game scene.
    if (story && story->NextLevel())
        LoadScene(kGameScene);
    else
        BackToHome();
}

// --- at a win ---

void GameUIController::CheckQuest() {
    GameDataManager* data = GameDataManager::Ins();
    if (!data)
        return;
    // Belongs to a win: these two daily quests are credited without looking at the result, while
    // the story stars and the versus achievements test won themselves.
    data->CompleteQuest(QuestID::DAILY_WIN_ONE_GAME, 1);
    data->CompleteQuest(QuestID::DAILY_WIN_FIVE_GAMES, 1);
    const bool won = !Fighters().IsPlayerDead();
    if (GameManager::gameMode == GamePlayMode::Story) {
        data->CompleteQuest(QuestID::DAILY_PLAY_STORYMODE_THREE_TIMES, 1);
        if (StoryModeData* story = StoryModeData::Ins(); story && won)
            story->WinMap(CheckStar());
    } else if (GameManager::gameMode == GamePlayMode::Versus) {
        // Rows are picked by the number of versusDifficulty, so they must keep that enumeration's
        // order. Each pair holds the quest for playing first and the one for winning second.
        static constexpr std::array<std::pair<QuestID, QuestID>, 4> kVersusQuests{{
            {QuestID::DAILY_PLAY_VERSUS_EASY_ONE_TIMES, QuestID::ACHIEVEMENT_WIN_20_VERSUS_EASY},
            {QuestID::DAILY_PLAY_VERSUS_NORMAL_ONE_TIMES,
             QuestID::ACHIEVEMENT_WIN_20_VERSUS_NORMAL},
            {QuestID::DAILY_PLAY_VERSUS_HARD_ONE_TIMES, QuestID::ACHIEVEMENT_WIN_20_VERSUS_HARD},
            {QuestID::DAILY_PLAY_VERSUS_EXTREME_ONE_TIMES,
             QuestID::ACHIEVEMENT_WIN_20_VERSUS_EXTREME},
        }};
        // A negative value turns into a very large size_t, so the one comparison with the table
        // size keeps out both ends.
        const auto d = static_cast<std::size_t>(GameManager::versusDifficulty);
        if (d < kVersusQuests.size()) {
            data->CompleteQuest(kVersusQuests[d].first, 1);
            if (won)
                data->CompleteQuest(kVersusQuests[d].second, 1);
        }
    }
}

// Gives 1 to 3 stars: one as a base, one for health and one for speed. With 0.5 health and 100
// seconds used the result is 3; with 0.2 health and 200 seconds used it stays 1.
int GameUIController::CheckStar() const {
    int stars = 1;
    // A fraction of 0.3 stored as a float widens to about 0.30000001, so exactly 30% health still
    // passes.
    if (static_cast<double>(Fighters().PlayerHealthFraction()) >= 0.3)
        ++stars;
    // Time used is the start time less what is left: 179 seconds still earns the star, 180 does
    // not. This relies on a match that started from timePerNormalMatch, which holds for Story, the
    // mode CheckQuest calls it in.
    if (StaticStrings::timePerNormalMatch - time_ <= 179)
        ++stars;
    return stars;
}

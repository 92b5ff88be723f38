// GameUIController: the in-match panel "GamePlay/GamePlayUI" — names, avatars, health and mana,
// button colours and the combo counter; the control buttons and their rules; the match clock
// and the places of the match's screen effects, pause and ending.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/combat/FightHud.h"
#include "game/match/MatchControls.h"
#include "game/ui/UISingleton.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector.h"
#include "platform/tween/Ease.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class Image;
class LayoutLoader;
class PressArea;
class RectTransform;
class Text;
}  // namespace eng::ui

enum class GamePlayMode : int;
enum class SoundName : int;
class FighterCommands;
class SuperSayanLight;
class UICanvasManager;
class VirtualJoystick;

// The panel of a fight scene and its singleton (the newest instance wins; it lives and dies with
// the scene's UICanvasManager). When it wakes it registers itself as the FightHud and as the
// MatchControls (both cleared when it goes), fills the names and avatars from GameManager, hides
// every effect element, shows the control buttons the mode allows, and starts the intro (or, in
// the tutorial, the tutorial). Each open through the panel manager resumes the game; its first
// frame starts the match music.
//
// Controls: every on-screen button and every key or pad press comes through ButtonDown /
// ButtonUp. Until the controls are wired (GameStart, or the tutorial's attack lesson) presses do
// nothing, the pause button excepted. A press of a button the layout lacks, that is hidden (by
// the mode, or DisableSuperSayanButton) or not interactable does nothing; a release of block or
// charge always cancels. Block and charge start at most once per 0.35 s of game time.
//
// Stand-ins until the match-flow issue: the intro, fight, stage and sign effects only show their
// element for the effect's length and then go on; the revive offer, the KO sequence, the end
// popups and the pause popup are not there: a match ends in MatchEnding() with a log line, and
// the pause button toggles the time scale between 0 and 1. Main loop only.
class GameUIController : public UISingleton<GameUIController>,
                         public FightHud,
                         public MatchControls {
public:
    static constexpr std::string_view kPanelClass = "GameUIController";
    static constexpr float kRepressGuard = 0.35f;
    // Before the revive offer opens after a story death.
    static constexpr float kRevivePopupDelay = 1.5f;

    enum class Ending { None, Knockout, TimeUp };

    // --- player (required in the layout) ---
    eng::Ref<eng::ui::Text> playerName;
    eng::Ref<eng::ui::Image> playerAvatar;
    eng::Ref<eng::ui::Image> playerHealth;  // filled horizontally
    eng::Ref<eng::ui::Image> playerManaBar;
    eng::Ref<eng::ui::Text> playerManaNumber;
    // --- opponent (required) ---
    eng::Ref<eng::ui::Text> enemyName;
    eng::Ref<eng::ui::Image> enemyAvatar;
    eng::Ref<eng::ui::Image> enemyHealth;
    eng::Ref<eng::ui::Image> enemyManaBar;
    eng::Ref<eng::ui::Text> enemyManaNumber;

    // --- button colours (settings) ---
    eng::Color buttonNormalColor{1, 1, 1, 200.0f / 255.0f};
    eng::Color buttonDisableColor{0.38f, 0.38f, 0.38f, 200.0f / 255.0f};

    // --- transformation (optional) and the light animations' names (settings) ---
    eng::Ref<SuperSayanLight> superSayanLight;
    std::string gokuSayan = "gokuSayan";
    std::string poloSayan = "poloSayan";
    std::string cyrasSayan = "cyrasSayan";

    // --- clock: the text is required, the signs optional; `numbers` are the digit sprite ids
    // (index = digit, settings) ---
    eng::Ref<eng::ui::Text> timeText;
    eng::Ref<eng::ui::Image> countDownTime;
    eng::Ref<eng::ui::Image> timesUp;
    std::vector<std::string> numbers;

    // --- combo (required) ---
    eng::Ref<eng::GameObject> playerComboText;  // the group
    eng::Ref<eng::ui::Text> comboText;          // the number

    // --- intro (optional) ---
    eng::Ref<eng::GameObject> readyHolder;
    eng::Ref<eng::ui::RectTransform> ready;
    eng::Ref<eng::ui::Image> whiteReady;
    eng::Ref<eng::GameObject> blueLightHolder;
    eng::Ref<eng::ui::RectTransform> blueLightMain;
    std::vector<eng::Ref<eng::ui::RectTransform>> blueLightSide;
    eng::Ref<eng::ui::RectTransform> fightHolder;
    eng::Ref<eng::ui::Image> fightLeft;
    eng::Ref<eng::ui::Image> fightRight;
    eng::Ref<eng::ui::Image> fightWhite;
    eng::Ref<eng::ui::Image> brightDot;  // full-screen flash

    // --- survival (optional) ---
    eng::Ref<eng::ui::Image> stageStart;
    eng::Ref<eng::ui::Image> numberFirst;
    eng::Ref<eng::ui::Image> numberSecond;
    eng::Ref<eng::ui::Image> stageEnd;
    eng::Vector2 originalStagePos;  // stageStart's rest position, noted when the panel wakes
    eng::Ref<eng::ui::Image> dangerLeft;
    eng::Ref<eng::ui::Image> dangerRight;

    // --- KO (optional) ---
    eng::Ref<eng::GameObject> endgameHolder;
    eng::Ref<eng::ui::Image> lightLine;
    eng::Ref<eng::ui::RectTransform> KHolder;
    eng::Ref<eng::ui::RectTransform> OHolder;
    eng::Ref<eng::ui::Image> K, O, KDot, ODot, KWhite, OWhite, KBlack, OBlack;
    eng::Ref<eng::ui::Image> KDotWhite, ODotWhite, KDotBlack, ODotBlack;
    eng::EaseFunction TextCurve{eng::Ease::InQuad};

    // --- tutorial (optional; driven by the tutorial) ---
    eng::Ref<eng::GameObject> tutorialHand;
    eng::Ref<eng::GameObject> tutorialBox;
    eng::Ref<eng::GameObject> instructionController;

    // --- controls (optional: a missing one cannot be pressed; without the attack button the
    // controls are never wired) ---
    eng::Ref<eng::ui::Button> attackButton;
    eng::Ref<eng::ui::Button> skill1Button;
    eng::Ref<eng::ui::Button> skill2Button;
    eng::Ref<eng::ui::Button> skill3Button;
    eng::Ref<eng::ui::Button> surfButton;
    eng::Ref<eng::ui::Button> toSuperSayanFormButton;
    eng::Ref<eng::ui::PressArea> defendButton;
    eng::Ref<eng::ui::PressArea> buffMana;
    eng::Ref<eng::ui::Button> pauseButton;
    eng::Ref<VirtualJoystick> joystick;

    // --- state ---
    int time_ = 0;  // seconds left on the clock
    int comboHit = 0;
    int currentSurvivalStage = 1;
    bool isAbleToClickDefend = true;
    bool isAbleToClickBuffMana = true;
    bool isAbleToPause = true;
    bool isRevive = false;
    bool isTutorial = false;
    bool isEnemyAbleToUseAI = true;

    // Lengths of the stand-in effects, game seconds (the sequences' own lengths).
    float readyEffectSeconds = 1.7f;
    float fightEffectSeconds = 0.9f;
    float stageEffectSeconds = 1.2f;
    float countDownSeconds = 0.8f;
    float dangerSeconds = 2.0f;

    // GamePlayCanvas.InstantiateEnemySurvival(isRight): creates the next survival opponent.
    // Absent: NewEnemyAppear logs that nobody spawns it.
    std::function<void(bool isRight)> spawnSurvivalEnemy;

    // Registers the panel class and the layout types it uses (VirtualJoystick, SuperSayanLight)
    // with a loader that lacks them.
    static void RegisterLayoutTypes(eng::ui::LayoutLoader& loader);
    // RegisterLayoutTypes on the manager's world, then opens PanelNames::GAME_PLAY_UI on top of
    // its layer. Null (logged by the manager) when the panel cannot be built. Set GameManager up
    // for the match first; the fighters may be built before or after (they are looked up when
    // the controls are wired).
    static GameUIController* Open(UICanvasManager& manager);

    // Which buttons a mode shows (map and level of a story match counted from 1; 0 for unknown
    // shows them all). The pause button is always shown.
    static bool IsButtonShownInMode(ControlButton button, GamePlayMode mode, int storyMap,
                                    int storyLevel);
    // The transformation light of a hero's record name ("GOMUSS"): gokuSayan, poloSayan,
    // cyrasSayan, or empty for a hero without one.
    std::string LightAnimationFor(std::string_view charName) const;

    // What the controls, GameStart and the clock act on; null (the default): the live fighters
    // (FighterCommands::Live). Not owned: it must outlive its use here.
    void SetFighterCommands(FighterCommands* commands);

    // --- panel ---
    void Init(const API::UI::UIParams& parameters) override;
    void BindLayout(eng::ui::LayoutBinder& binder) override;

    // --- displays ---
    // Name and normal avatar of GameManager::playerCharacter (a missing record is logged).
    void SetPlayerUI();
    // Name of GameManager::enemyStats's hero, " SOLDIER n" added for the soldier skins "cr1" to
    // "cr4", and the record's own avatar.
    void SetEnemyUI();
    void SetComboText() override;
    void SetCurrentHealthBar(bool isPlayer, int current, int max) override;
    void SetCurrentManaText(bool isPlayer, int current, int max) override;
    // Colours (never disables) surf, skills 1-3 and the transformation by what each needs.
    void SetPlayerButtonStatus(int currentMana, int surfMana,
                               const std::array<CharacterSkill, 3>& skills, int maxMana) override;
    void StartSuperSayan() override;
    void DisableSuperSayanButton() override;

    // --- controls ---
    void ButtonDown(ControlButton button) override;
    void ButtonUp(ControlButton button) override;
    // Shows or hides one control (the mode table, the tutorial's lessons).
    void SetButtonShown(ControlButton button, bool shown);
    // The element of a control; null when the layout has none.
    eng::GameObject* ButtonObject(ControlButton button) const;
    // Present, shown and interactable.
    bool IsButtonUsable(ControlButton button) const;
    // Presses reach the player from now on, and the player may walk. False, logging "attack
    // null" and wiring nothing, without an attack button.
    bool WireControls();
    bool AreControlsWired() const { return controlsWired_; }

    // --- match flow ---
    // The intro: TimeInit, the ready effect, then the survival stage sign or the fight effect
    // (and a story instruction on map 1's first levels), then GameStart.
    void StartGameEffect();
    // Wires the controls, starts the opponent and, in Story, Versus and Survival, the clock.
    void GameStart();
    bool IsGameStarted() const { return gameStarted_; }
    // 180 s in Survival, 210 s otherwise; the text stays empty in the modes without a clock.
    void TimeInit();
    void ContinueDecreaseTime() override;
    void PauseDecreaseTime() override;
    void StopDecreaseTime() override;
    // One tick of the clock.
    void DecreaseTime();
    bool IsClockRunning() const;
    void CheckEndGame(eng::Transform& deadFighter, bool isRight) override;
    void PlaySurvivalStageEndEffect() override;
    void NewEnemyAppear(bool isRight) override;
    void CharacterRevive() override;
    void InstructionComplete() override;
    void PlayGameMusic() override;
    void StopGameMusic() override;
    // The pause button: nothing after a KO or time-up, nor in Tutorial and FirstBattle; else
    // pauses, or resumes when this panel paused the game (the stand-in for the pause popup).
    void OpenPausePopup();
    // The click, time scale 0 and every sound paused.
    void PauseGame();
    // Time scale 1 and the sounds go on.
    void ResumeGame();
    bool IsPaused() const { return paused_; }
    // The app went to the background (true: pauses as the pause button would, unless already
    // paused) or came back (false: nothing by itself, the player resumes).
    void OnApplicationPause(bool pause);

    Ending MatchEnding() const { return ending_; }
    bool PlayerWon() const { return playerWon_; }

    // --- FightHud gates ---
    bool IsTutorial() const override { return isTutorial; }
    bool IsEnemyAbleToUseAI() const override { return isEnemyAbleToUseAI; }
    int CurrentSurvivalStage() const override { return currentSurvivalStage; }
    // No lesson runs until the tutorial's controller drives the panel.
    int CurrentInstructionIndex() const override { return -1; }

protected:
    void SingletonAwake() override;
    void SingletonDestroy() override;
    void Start() override;

private:
    FighterCommands& Fighters() const;
    void ListenToControls();
    void PrepareScreen();
    void ApplyModeVisibility();
    void StartTutorial();
    void PressHeld(bool& ableFlag, const char* timer, void (FighterCommands::*start)());
    // The stand-ins of the timed effects: show `element`, then hide it and run `then` after
    // `seconds` of game time.
    void PlayStandIn(eng::GameObject* element, const char* timer, float seconds,
                     std::function<void()> then);
    void PlayReadyEffect(std::function<void()> then);
    void PlayFightEffect(std::function<void()> then);
    void PlayStageStartEffect(std::function<void()> then);
    void PlayStageEndEffect();
    void PlayDangerEffect(bool isRight);
    void PlayCountDownEffect(int digit);
    void PlayTimesUpEffect();
    // Stand-in for the end of a match (the KO sequence and the end popups come with the match
    // flow): notes the ending, stops the clock and pausing, logs.
    void PlayEndGame(Ending ending, bool playerWon);
    // The sprite of the last decimal digit of `number`; empty without the ten sprites.
    const std::string& DigitSprite(int number) const;
    // A sign as the end of its entrance leaves it: shown, scale 1, opaque white.
    static void ShowSign(eng::ui::Image* sign);
    // Puts a sign image back to its rest state: hidden, scale 1.5, white at alpha 100/255.
    static void ResetSign(eng::ui::Image* sign);
    static void PlaySound(SoundName sound);
    eng::ui::Image* ButtonImage(ControlButton button) const;

    FighterCommands* fighters_ = nullptr;
    bool controlsWired_ = false;
    bool gameStarted_ = false;
    bool paused_ = false;
    Ending ending_ = Ending::None;
    bool playerWon_ = false;
};

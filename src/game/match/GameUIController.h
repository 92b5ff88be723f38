// GameUIController: the in-match panel "GamePlay/GamePlayUI" — names, avatars, health and mana,
// button colours and the combo counter; the control buttons and their rules; and the match flow
// from the intro through the clock, the knockout or time-up and the revive offer to the end popup,
// with pause, replay, next level and the way home.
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
#include "platform/tween/Tween.h"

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
struct TutorialInstruction;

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
// charge always cancels. Block and charge start at most once per 0.35 s of game time. A
// TouchControls on the panel shows the on-screen controls by the last input used (always in the
// tutorial, whose lessons point at them); hidden ones are not drawn and take no taps, yet keys and
// pads still press them here.
//
// The timed effects are tween sequences (GameUIControllerEffects.cpp) whose end runs the next
// step; the KO, stage and countdown signs run in game time, the time-up sign and the wait after
// it in real time, as the stage is frozen then. Other subsystems (advertising, saved counters,
// story and survival data) are reached through their single instances (API::Ads::AdManager,
// GameDataManager, StoryModeData, SurvivalModeData), each step skipped when absent; scene
// moves through UILinks::loadScene ("HomeScene") or the World's own scenes. Main loop only.
class GameUIController : public UISingleton<GameUIController>,
                         public FightHud,
                         public MatchControls {
public:
    static constexpr std::string_view kPanelClass = "GameUIController";
    static constexpr float kRepressGuard = 0.35f;
    // Before the revive offer opens after a story death.
    static constexpr float kRevivePopupDelay = 1.5f;

    // From the end of the time-up sign to the popup, real seconds.
    static constexpr float kTimeUpPopupDelay = 1.0f;
    // An end-of-match interstitial is tried when a draw from 0 to 99 is at most this.
    static constexpr int kEndGameAdChance = 70;
    // The KO sequence moves the camera and the dead fighter this far back.
    static constexpr float kKnockBackDistance = 10;
    static constexpr const char* kGameScene = "GameScene";
    static constexpr const char* kHomeScene = "HomeScene";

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
    // A fighter's death animation has ended: the story revive offer (once per match) or the KO
    // sequence, then the end popup.
    void CheckEndGame(eng::Transform& deadFighter, bool isRight) override;
    void PlaySurvivalStageEndEffect() override;
    void NewEnemyAppear(bool isRight) override;
    void CharacterRevive() override;
    void InstructionComplete() override;
    void PlayGameMusic() override;
    void StopGameMusic() override;
    // Marks the revive offer made and opens the revival popup; without one the match goes on
    // to its KO sequence.
    void RevivePopup();
    // The revival popup's answers: the player's fighter revives itself (and then calls
    // CharacterRevive), or the match goes on to the KO sequence.
    void AcceptRevive();
    void DeclineRevive();
    // The interstitial "end_game" (after 71 of 100 matches, none in FirstBattle or without the
    // advertising service), then CheckWinOrLose.
    void EnableEndGamePopup();
    // The win popup with Win, the survival result, or the lose popup with Lose.
    void CheckWinOrLose();
    // The survival result popup with the run's kill points and health points.
    void ResultPopup();
    // Kill and health points of a survival run that ended on stage `stage` (n − 1 opponents
    // beaten) with `health` of the player's full health left.
    struct SurvivalPoints {
        int kill = 0;
        int health = 0;
    };
    static SurvivalPoints SurvivalResult(int stage, float health);

    // The pause button (and key): nothing after a KO or time-up, nor in Tutorial and
    // FirstBattle, nor while already paused; else pauses, shows the "pause" interstitial when
    // there is an advertising service, and opens the pause popup.
    void OpenPausePopup();
    // The click, time scale 0 and every sound paused.
    void PauseGame();
    // Time scale 1 and the sounds go on.
    void ResumeGame();
    bool IsPaused() const { return paused_; }
    // The app went to the background (true: pauses and opens the pause popup, without an
    // interstitial, when pausing is allowed and no ad took the player away) or came back
    // (false: nothing by itself, the player resumes from the popup).
    void OnApplicationPause(bool pause);

    // --- leaving the match (each sets the time scale back to 1) ---
    // The match music stops; "HomeScene" through the loading screen (UILinks::loadScene), or
    // directly when that is not linked.
    void BackToHome();
    // The same set-up again: "GameScene" directly.
    void Replay();
    // The next story level (StoryModeData.NextLevel), or home after the last level of the last
    // map or without story data.
    void NextLevel();

    // --- at a win ---
    // Quest progress and the story stars (GameDataManager, StoryModeData); nothing without the
    // saved data.
    void CheckQuest();
    // 1 to 3: one, one more for at least 30 % health, one more when under 180 s were played.
    int CheckStar() const;

    Ending MatchEnding() const { return ending_; }
    // The end popup that opened (PanelNames), empty until one did.
    std::string_view EndPopup() const { return endPopup_; }
    bool PlayerWon() const { return playerWon_; }

    // --- FightHud gates ---
    bool IsTutorial() const override { return isTutorial; }
    bool IsEnemyAbleToUseAI() const override { return isEnemyAbleToUseAI; }
    int CurrentSurvivalStage() const override { return currentSurvivalStage; }
    // The tutorial's lesson (TutorialController), in the tutorial only; -1 otherwise.
    int CurrentInstructionIndex() const override;

    // --- tutorial (GameUIControllerTutorial.cpp) ---
    // Starts a lesson: its box and pointing hand, then what the match lets the player do.
    void ShowTutorialInstruction(const TutorialInstruction& instruction);
    // A story level's instruction overlay; a tap on it starts the match (GameStart). False when
    // the level has none or the layout has no overlay.
    bool ShowStoryInstruction(int level);
    // Seconds from a completed lesson to the story box's return.
    static constexpr float kLessonPause = 0.5f;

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
    // What the lesson just started lets the player do (isTutorial cleared).
    void CheckCurrentInstruction();
    void PressHeld(bool& ableFlag, const char* timer, void (FighterCommands::*start)());
    // Opens a popup of the game scene on top; null (logged) when it cannot be.
    API::UI::BaseUIMenu* OpenPopup(std::string_view name, const API::UI::UIParams& parameters = {});
    void LoadScene(const char* scene);
    void OpenEndPopup(std::string_view name);
    // The end popup is opening: the world's match tape hears how the match ended.
    void NoteMatchEnd();
    void TimeUp();

    // --- the timed effects (GameUIControllerEffects.cpp); `then` runs when one ends ---
    void PlayReadyEffect(std::function<void()> then);
    void PlayFightEffect(std::function<void()> then);
    void PlayStageStartEffect(std::function<void()> then);
    void PlayStageEndEffect();
    void PlayDangerEffect(bool isRight);
    void PlayCountDownEffect(int digit);
    void PlayTimesUpEffect(std::function<void()> then);
    void PlayKOEffect(eng::Transform& deadFighter, bool isRight, std::function<void()> then);
    // The sprite of the last decimal digit of `number`; empty without the ten sprites.
    const std::string& DigitSprite(int number) const;
    static void PlaySound(SoundName sound);
    eng::ui::Image* ButtonImage(ControlButton button) const;

    FighterCommands* fighters_ = nullptr;
    bool controlsWired_ = false;
    bool gameStarted_ = false;
    bool paused_ = false;
    Ending ending_ = Ending::None;
    bool playerWon_ = false;
    std::string endPopup_;
    eng::Tween countDown_;
};

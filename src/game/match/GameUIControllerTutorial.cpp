// The in-match panel's side of the tutorial: the lessons' box and hand, what each lesson lets
// the player do, the follow-up of a completed lesson, and the story levels' instruction overlay.
#include "game/app/Instruction.h"
#include "game/app/TutorialController.h"
#include "game/app/TutorialHand.h"
#include "game/combat/EnemyControls.h"
#include "game/combat/PlayerControls.h"
#include "game/match/FighterCommands.h"
#include "game/match/GameManager.h"
#include "game/match/GamePlayMode.h"
#include "game/match/GameUIController.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UICanvasManager.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/PressArea.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TreeSearch.h"

namespace {

// The hand component is added on first use and found again on later calls, so one hand object
// never collects a second one from here. A null object gives null back.
TutorialHand* HandOn(eng::GameObject* hand) {
    if (!hand)
        return nullptr;
    if (auto* h = hand->GetComponent<TutorialHand>())
        return h;
    return &hand->AddComponent<TutorialHand>();
}

// A lesson's button, once learnt, stays on screen but no longer reacts for the rest of the
// tutorial.
void Disable(eng::GameObject* control) {
    if (!control)
        return;
    // A control may carry either component, so both are looked for. Only the interactable flags
    // change; the object itself stays active, which is what keeps the button on screen.
    if (auto* b = control->GetComponent<eng::ui::Button>())
        b->interactable = false;
    if (auto* p = control->GetComponent<eng::ui::PressArea>())
        p->interactable = false;
}

}  // namespace

// Gives -1 outside the tutorial mode or when there is no tutorial controller. Both switches below
// send -1 to their default case, so it starts and finishes no lesson.
int GameUIController::CurrentInstructionIndex() const {
    const TutorialController* tutorial = TutorialController::Ins();
    return GameManager::gameMode == GamePlayMode::Tutorial && tutorial
               ? tutorial->CurrentInstructionIndex()
               : -1;
}

// Box and hand are handled separately and either may be missing. CheckCurrentInstruction runs
// regardless, so a lesson still starts when a piece of its display is absent.
void GameUIController::ShowTutorialInstruction(const TutorialInstruction& instruction) {
    if (eng::GameObject* box = tutorialBox.Get()) {
        box->SetActive(true);
        if (auto* rect = box->GetComponent<eng::ui::RectTransform>())
            AnchorToCorner(*rect, instruction.tutorialAnchor, instruction.tutorialBoxPosition);
        if (eng::GameObject* textObject = eng::ui::FindDescendant(*box, "boxText")) {
            if (auto* text = textObject->GetComponent<eng::ui::Text>())
                text->text = instruction.smallSentence;
        }
    }
    if (eng::GameObject* hand = tutorialHand.Get()) {
        hand->SetActive(true);
        HandOn(hand)->PlayHandAnim(instruction.tutorialAnchor, instruction.handPosition,
                                   instruction.handType);
    }
    CheckCurrentInstruction();
}

// Starts the lesson the tutorial controller currently points at. Nothing here hides an earlier
// lesson's button, so the controls add up from lesson to lesson. isTutorial is false from here
// until InstructionComplete sets it. A controller that is null or of another class makes its cast
// null, and the step that needs it is skipped.
void GameUIController::CheckCurrentInstruction() {
    isTutorial = false;
    auto* player = dynamic_cast<PlayerControls*>(GameManager::playerController.Get());
    auto* enemy = dynamic_cast<EnemyControls*>(GameManager::enemyController.Get());
    switch (CurrentInstructionIndex()) {
        case 0:
            Fighters().SetPlayerAbleToMove(true);
            if (enemy)
                enemy->TurnOnMovementTutorial();
            break;
        case 1:
            // This is the first lesson that shows a button, so the controls are wired here, ahead
            // of it.
            WireControls();
            SetButtonShown(ControlButton::Attack, true);
            break;
        case 2:
            SetButtonShown(ControlButton::Surf, true);
            break;
        case 3:
            SetButtonShown(ControlButton::Defend, true);
            // The enemy has to attack for there to be something to block. InstructionComplete
            // switches this flag off again when the same lesson ends.
            isEnemyAbleToUseAI = true;
            Fighters().EnemyStartAttack();
            break;
        case 4:
            if (player)
                player->StartSayanTutorial();
            SetButtonShown(ControlButton::SuperSayan, true);
            break;
        default:
            eng::Log::Warning("GameUIController: no lesson {} to start", CurrentInstructionIndex());
            break;
    }
}

// Must run while the controller still points at the lesson just finished, because that index picks
// the button to disable. Lesson 0 teaches movement and has no button, so it falls to the default
// case and only gets the shared steps.
void GameUIController::InstructionComplete() {
    isTutorial = true;
    if (TutorialHand* hand = HandOn(tutorialHand.Get()))
        hand->ResetBodyPos();
    switch (CurrentInstructionIndex()) {
        case 1:
            Disable(ButtonObject(ControlButton::Attack));
            break;
        case 2:
            Disable(ButtonObject(ControlButton::Surf));
            break;
        case 3:
            Disable(ButtonObject(ControlButton::Defend));
            // Defend is press and hold, so the block may still be up when the lesson ends. It is
            // cancelled here as well as having its button disabled.
            Fighters().PlayerCancelDefend();
            isEnemyAbleToUseAI = false;
            break;
        case 4:
            Disable(ButtonObject(ControlButton::SuperSayan));
            break;
        default:
            break;
    }
    Invoke("TutorialPopupAgain", kLessonPause, [this] {
        // Box and hand are fetched again when the pause is over instead of being captured, so one
        // that has gone by then is skipped.
        if (eng::GameObject* box = tutorialBox.Get())
            box->SetActive(false);
        if (eng::GameObject* hand = tutorialHand.Get())
            hand->SetActive(false);
        if (UICanvasManager* manager = UICanvasManager::Ins())
            manager->OpenUI(PanelNames::TUTORIAL_POPUP);
    });
}

// Returns false when there is no overlay or no page for the level, otherwise whatever Play
// returns. GameStart is handed to Play as its callback and is not called directly here.
bool GameUIController::ShowStoryInstruction(int level) {
    eng::GameObject* overlay = instructionController.Get();
    // The page is checked before the component is fetched or added, so a level without one leaves
    // the overlay untouched.
    if (!overlay || !Instruction::PageFor(level))
        return false;
    auto* instruction = overlay->GetComponent<Instruction>();
    if (!instruction)
        instruction = &overlay->AddComponent<Instruction>();
    return instruction->Play(level, [this] { GameStart(); });
}

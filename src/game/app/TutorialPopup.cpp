/*
 * Runs the tutorial's story box as a small state machine around DisplaySentence, which Init and
 * taps both call. The sentence counter in TutorialController says where the player is,
 * isTextRunning whether the Type routine is still at work, and isShowInstruction whether a lesson
 * has just been handed to the match. From these, each call completes the text, starts a lesson,
 * finishes the tutorial or types the next sentence.
 */
#include "game/app/TutorialPopup.h"

#include <string>

#include "game/app/SceneNames.h"
#include "game/app/TutorialController.h"
#include "game/match/GameManager.h"
#include "game/match/GameUIController.h"
#include "game/match/MatchTape.h"
#include "game/match/StoryModeData.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UICanvasManager.h"
#include "game/ui/UILinks.h"
#include "game/ui/YesOrNoQuestion.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutBinder.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"

void TutorialPopup::Register(eng::ui::LayoutLoader& loader) {
    // The check lets Register be called again on the same loader without registering the class
    // twice.
    if (!loader.HasPanelClass(kPanelClass))
        loader.RegisterPanelClass<TutorialPopup>(std::string(kPanelClass));
}

bool TutorialPopup::LessonFollows(int sentenceIndex) {
    switch (sentenceIndex) {
        case 2:
        case 3:
        case 4:
        case 5:
        case 7:
            return true;
        default:
            return false;
    }
}

void TutorialPopup::BindLayout(eng::ui::LayoutBinder& b) {
    Popup::BindLayout(b);
    b.Bind("backgroundButton", backgroundButton);
    b.Bind("boxButton", boxButton);
    b.Bind("boxText", boxText);
    b.Bind("skipButton", skipButton);
}

void TutorialPopup::Awake() {
    for (const auto* button : {&backgroundButton, &boxButton}) {
        if (eng::ui::Button* b = button->Get())
            b->onClick.AddListener([this] { OnTap(); });
    }
    if (eng::ui::Button* b = skipButton.Get())
        b->onClick.AddListener([this] { OnSkipClick(); });
}

void TutorialPopup::Init(const API::UI::UIParams& parameters) {
    Popup::Init(parameters);
    DisplaySentence();
}

void TutorialPopup::OnTap() {
    // The tap goes on the tape before the animation check, so ignored taps are recorded too.
    if (MatchTape* tape = MatchTape::Find(GetWorld()))
        tape->Tap(ReplayEvent::TutorialTap);
    if (!isAnimating)
        DisplaySentence();
}

// Skipping changes nothing here; it only puts the question to the player.
void TutorialPopup::OnSkipClick() {
    UILinks::PlayClickSound();
    if (UICanvasManager* manager = UICanvasManager::Ins())
        manager->OpenUI(PanelNames::YES_OR_NO_POPUP, {YesOrNoQuestion::SkipTutorial});
}

void TutorialPopup::DisplaySentence() {
    TutorialController* tutorial = TutorialController::Ins();
    if (!tutorial) {
        eng::Log::Error("TutorialPopup: no tutorial controller");
        return;
    }
    if (isTextRunning) {
        StopRoutine(typing_);
        // A stopped routine never reaches its own last line, so the flag is cleared here;
        // otherwise every later tap would land in this branch.
        isTextRunning = false;
        if (eng::ui::Text* t = boxText.Get())
            t->text = tutorial->GetCurrentSentence();
        return;
    }
    if (!isShowInstruction) {
        const int index = tutorial->CurrentSentenceIndex();
        if (LessonFollows(index)) {
            // This makes the next call pass over the lesson check. After sentence 2 the first
            // lesson starts; the call after that clears the flag and types sentence 3. Without it,
            // index 2 would start another lesson.
            isShowInstruction = true;
            ClosePopup();
            // The lesson counter advances even when there is no match panel to show it, which
            // keeps lessons in step with sentences.
            const TutorialInstruction lesson = tutorial->GetNextInstruction();
            if (GameUIController* match = GameUIController::Ins())
                match->ShowTutorialInstruction(lesson);
            return;
        }
        if (index == kLastSentence) {
            Finish();
            return;
        }
    }
    isShowInstruction = false;
    // A fresh tutorial arrives with index -1, which matches neither check above, so sentence 0 is
    // typed.
    typing_ = StartRoutine(Type(tutorial->GetNextSentence()));
}

// The sentence is taken by value so that the routine owns its text across frames. One character is
// added per frame, so 35 characters take 35 frames and the speed follows the frame rate.
eng::Routine TutorialPopup::Type(std::string sentence) {
    isTextRunning = true;
    if (eng::ui::Text* t = boxText.Get())
        t->text.clear();
    for (char c : sentence) {
        if (eng::ui::Text* t = boxText.Get())
            t->text.push_back(c);
        co_await eng::NextFrame();
    }
    isTextRunning = false;
}

void TutorialPopup::Finish() {
    if (TutorialController* tutorial = TutorialController::Ins())
        tutorial->ResetIndex();
    std::optional<Hero> hero;
    if (const auto& current = UILinks::Get().currentHero)
        hero = current();
    // The hero falls back to playerPlayingHero when the link is unset or returns none. Hero and
    // level are both set before the scene load is requested.
    GameManager::AssignHero(hero.value_or(GameManager::playerPlayingHero));
    StoryModeData::Play(1, 1);  // also notes the level for the in-match panel
    UILinks::Run(UILinks::Get().loadScene, "LoadingController.LoadScene", SceneNames::GAME_SCENE);
}

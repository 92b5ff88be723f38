// TutorialPopup: the tutorial's story box "GamePlay/TutorialPopup" — each sentence typed out
// letter by letter, giving way to the hands-on lessons, with a skip button.
#pragma once

#include <string_view>

#include "game/ui/Popup.h"
#include "platform/engine/Ref.h"

namespace eng::ui {
class Button;
class LayoutLoader;
class Text;
}  // namespace eng::ui

// Each opening and each tap on the background or the box runs DisplaySentence: a tap while a
// sentence is typed shows it whole; after sentences 2, 3, 4, 5 and 7 the popup closes and the
// next lesson starts in the match; after sentence 8 the tutorial is done and story map 1 level 1
// loads; otherwise the next sentence is typed. Taps during the popup's own animation are ignored
// (a close then would be dropped and leave the popup over the lesson). Main loop only.
class TutorialPopup : public Popup {
public:
    static constexpr std::string_view kPanelClass = "TutorialPopup";
    static constexpr int kLastSentence = 8;

    eng::Ref<eng::ui::Button> backgroundButton;
    eng::Ref<eng::ui::Button> boxButton;
    eng::Ref<eng::ui::Text> boxText;
    eng::Ref<eng::ui::Button> skipButton;

    bool isTextRunning = false;
    bool isShowInstruction = false;

    static void Register(eng::ui::LayoutLoader& loader);
    // Whether a lesson follows the sentence at `index`.
    static bool LessonFollows(int sentenceIndex);

    void Init(const API::UI::UIParams& parameters) override;
    void BindLayout(eng::ui::LayoutBinder& binder) override;

    void DisplaySentence();
    // A tap on the background or the box.
    void OnTap();
    void OnSkipClick();

protected:
    void Awake() override;

private:
    eng::Routine Type(std::string sentence);
    void Finish();

    eng::RoutineHandle typing_;
};

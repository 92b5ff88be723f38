/*
 * Supplies the tutorial's sentences and lessons and walks through them with two separate counters.
 * Both counters start at -1, before the first entry, so the "next" methods advance and then read,
 * while the "current" ones read without moving. TutorialPopup advances them as the player taps and
 * calls ResetIndex when the last sentence has been passed.
 */
#include "game/app/TutorialController.h"

#include "game/progress/GameDataManager.h"
#include "platform/log/Log.h"

// Positions matter: TutorialPopup picks out sentences by index, so adding or moving one also means
// changing LessonFollows and kLastSentence there. The nine entries run from 0 to 8.
std::vector<std::string> TutorialController::DefaultSentences() {
    return {
        "WELCOME, FIGHTER! THE CITY NEEDS A NEW CHAMPION, AND YOUR TRAINING STARTS TODAY.",
        "A SOLDIER OF THE IRON LEGION IS WAITING FOR YOU IN THE STREET. LET'S SEE WHAT YOU CAN "
        "DO.",
        "FIRST THINGS FIRST: WALK UP TO HIM.",
        "GOOD. NOW SHOW HIM WHAT YOUR FISTS CAN DO!",
        "NICE HIT! A GREAT FIGHTER ALSO KNOWS HOW TO MOVE IN A FLASH.",
        "HE IS ANGRY NOW AND WILL STRIKE BACK. GUARD YOURSELF!",
        "WELL BLOCKED. EVERY HIT YOU GIVE OR TAKE FILLS YOUR MANA.",
        "WITH YOUR MANA FULL YOU CAN UNLEASH YOUR TRUE POWER.",
        "INCREDIBLE! YOU ARE READY FOR THE REAL BATTLES. GO AND WIN THEM ALL!",
    };
}

// Lessons are handed out in this order after sentences 2, 3, 4, 5 and 7, so entry 0 (walk) follows
// "WALK UP TO HIM" and entry 4 (transform) follows sentence 7.
std::vector<TutorialInstruction> TutorialController::DefaultInstructions() {
    using A = TutorialAnchor;
    using H = TutorialHandType;
    // Hands point at the controls of the in-match panel: the joystick at the bottom left, the
    // attack, surf, defend and transformation buttons at the bottom right.
    return {
        {A::Left, "MOVE THE JOYSTICK TO WALK TO YOUR OPPONENT.", {470, 330}, H::Pull, {135, 190}},
        {A::Right, "TAP THE FIST TO ATTACK. HIT HIM!", {-470, 330}, H::Touch, {-105, 175}},
        {A::Right, "TAP HERE TO SURF: A QUICK DASH.", {-470, 330}, H::Touch, {-345, 120}},
        {A::Right, "HOLD THE SHIELD TO BLOCK HIS HIT.", {-640, 330}, H::Hold, {-250, 120}},
        {A::Right, "YOUR MANA IS FULL. TAP HERE TO TRANSFORM!", {-470, 330}, H::Touch, {-440, 120}},
    };
}

std::string TutorialController::GetCurrentSentence() const {
    if (currentSentenceIndex < 0 || currentSentenceIndex >= static_cast<int>(sentences.size()))
        return {};
    return sentences[static_cast<std::size_t>(currentSentenceIndex)];
}

std::string TutorialController::GetNextSentence() {
    // The counter isn't clamped: calls past the end keep counting up and give empty sentences
    // until ResetIndex.
    ++currentSentenceIndex;
    return GetCurrentSentence();
}

TutorialInstruction TutorialController::GetCurrentInstruction() const {
    if (currentInstructionIndex < 0 ||
        currentInstructionIndex >= static_cast<int>(instructions.size())) {
        return {};
    }
    return instructions[static_cast<std::size_t>(currentInstructionIndex)];
}

TutorialInstruction TutorialController::GetNextInstruction() {
    ++currentInstructionIndex;
    return GetCurrentInstruction();
}

void TutorialController::ResetIndex() {
    currentSentenceIndex = -1;
    currentInstructionIndex = -1;
    // Without saved data the counters are still rewound; just the first-play flag stays as it was.
    if (GameDataManager* data = GameDataManager::Ins())
        data->SetIsFirstTimesPlayed(false);
    else
        eng::Log::Error("TutorialController: no saved data to mark the tutorial done");
}

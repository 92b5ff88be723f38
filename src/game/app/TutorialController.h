// TutorialController: the tutorial's story sentences and lessons, and how far the player has got
// through each.
#pragma once

#include <string>
#include <vector>

#include "game/app/TutorialInstruction.h"
#include "game/ui/Singleton.h"

// One instance, made by the start-up scene and kept for the whole run. The counters live in
// memory: a restart in the middle of the tutorial starts it again from its first sentence (the
// first-play flag is still set). Main loop only.
class TutorialController : public Singleton<TutorialController> {
public:
    std::vector<std::string> sentences = DefaultSentences();
    std::vector<TutorialInstruction> instructions = DefaultInstructions();

    int CurrentSentenceIndex() const { return currentSentenceIndex; }
    int CurrentInstructionIndex() const { return currentInstructionIndex; }

    // The sentence or lesson at the counter; empty / a default lesson past either end.
    std::string GetCurrentSentence() const;
    // Advance, then read.
    std::string GetNextSentence();
    TutorialInstruction GetCurrentInstruction() const;
    TutorialInstruction GetNextInstruction();
    // Both counters back to -1, and the tutorial counts as done (the first-play flag cleared).
    void ResetIndex();

    static std::vector<std::string> DefaultSentences();
    static std::vector<TutorialInstruction> DefaultInstructions();

private:
    int currentSentenceIndex = -1;
    int currentInstructionIndex = -1;
};

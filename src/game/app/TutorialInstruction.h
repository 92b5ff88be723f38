// TutorialInstruction: one hands-on lesson of the tutorial — where its text box and pointing hand
// go, on which side of the screen, and how the hand moves.
#pragma once

#include <string>

#include "platform/math/Vector.h"

enum class TutorialAnchor : int { Left = 0, Right = 1 };
enum class TutorialHandType : int { Pull = 0, Touch = 1, Hold = 2 };

struct TutorialInstruction {
    TutorialAnchor tutorialAnchor = TutorialAnchor::Left;
    std::string smallSentence;
    // Anchored positions from the anchor's bottom corner (canvas units).
    eng::Vector2 tutorialBoxPosition;
    TutorialHandType handType = TutorialHandType::Touch;
    eng::Vector2 handPosition;
};

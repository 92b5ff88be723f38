// YesOrNoQuestion: the questions the generic yes/no popup asks. The values are fixed: callers
// pass them as the popup's parameter.
#pragma once

enum class YesOrNoQuestion : int {
    SkipTutorial = 0,
    BackToHome = 1,
    VersusRepick = 2,
    SocialLogout = 3,
    // Leaving the game from the home screen.
    QuitGame = 4,
};

// ReviewController: asks the player to review the game through the platform's in-app review
// (on the desktop: the store page), and remembers that it was done.
#pragma once

#include "game/ui/Singleton.h"

// One instance, kept across scenes. Uses the world's ReviewService and the store page of
// StaticClass. Main loop only.
class ReviewController : public Singleton<ReviewController> {
public:
    // Requests a review flow, then launches it; "IsRate" is set to 1 when the launch reports no
    // error. Errors (and a missing service or store page) are only logged. A request while one
    // is running is ignored.
    void RequestRate();
    bool Busy() const { return busy_; }

private:
    bool busy_ = false;
};

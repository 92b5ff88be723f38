/*
 * Runs the two-step review request: ask the service for a flow, then launch it with the store
 * page. The busy flag spans both steps, from the request until a callback reports failure or the
 * launch result. Callbacks hold a Ref to the controller and give up when it has been destroyed in
 * between.
 */
#include "game/online/ReviewController.h"

#include <string>

#include "game/online/StaticClass.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"

void ReviewController::RequestRate() {
    if (busy_)
        return;
    eng::ReviewService* review = GetWorld().GetServices().review.get();
    if (!review) {
        eng::Log::Error("ReviewController: no review service");
        return;
    }
    // Set before the request, so a callback that clears it cannot be overwritten afterwards.
    busy_ = true;
    eng::Ref<ReviewController> self(this);
    review->RequestReviewFlow([self, review](eng::ReviewError error) {
        ReviewController* me = self.Get();
        if (!me)
            return;
        if (error != eng::ReviewError::NoError) {
            eng::Log::Warning("ReviewController: review flow refused: {}",
                              eng::ReviewErrorName(error));
            me->busy_ = false;
            return;
        }
        const std::string page = StaticClass::StorePageAddress().value_or("");
        review->LaunchReviewFlow(page, [self](eng::ReviewError launched) {
            ReviewController* me = self.Get();
            if (!me)
                return;
            // Cleared before the result is looked at, so the player can ask again after a failed
            // launch as well as after a successful one.
            me->busy_ = false;
            if (launched != eng::ReviewError::NoError) {
                eng::Log::Warning("ReviewController: review not launched: {}",
                                  eng::ReviewErrorName(launched));
                return;
            }
            // Reached only after a launch without error; without a preference store the result is
            // simply not remembered.
            if (eng::PrefStore* prefs = me->GetWorld().GetServices().prefs.get())
                prefs->SetInt(StaticClass::RATE, 1);
        });
    });
}

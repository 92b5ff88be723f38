/*
 * Answers review requests by calling `done` before returning, so a caller's completion runs inside
 * its own call. One implementation opens the store page through opener_; the other records the
 * calls and reports preset results.
 */
#include "platform/services/ReviewService.h"

#include "platform/services/UrlOpener.h"

namespace eng {

std::string_view ReviewErrorName(ReviewError error) {
    switch (error) {
        case ReviewError::NoError:
            return "NoError";
        case ReviewError::PlayStoreNotFound:
            return "PlayStoreNotFound";
        case ReviewError::InvalidRequest:
            return "InvalidRequest";
        case ReviewError::ServiceUnavailable:
            return "ServiceUnavailable";
    }
    return "Unknown";
}

void StorePageReview::RequestReviewFlow(std::function<void(ReviewError)> done) {
    // Only tells whether there is an opener; no page is opened yet.
    if (done)
        done(opener_ ? ReviewError::NoError : ReviewError::ServiceUnavailable);
}

void StorePageReview::LaunchReviewFlow(std::string_view storePage,
                                       std::function<void(ReviewError)> done) {
    // A missing opener or an empty page stops the chain before Open; both report InvalidRequest,
    // just as a page the opener refused does.
    const bool opened = opener_ && !storePage.empty() && opener_->Open(storePage);
    if (done)
        done(opened ? ReviewError::NoError : ReviewError::InvalidRequest);
}

void ScriptedReview::RequestReviewFlow(std::function<void(ReviewError)> done) {
    ++requests;
    if (done)
        done(requestError);
}

void ScriptedReview::LaunchReviewFlow(std::string_view storePage,
                                      std::function<void(ReviewError)> done) {
    launched.emplace_back(storePage);
    if (done)
        done(launchError);
}

}  // namespace eng

// ReviewService: the platform's in-app review — ask for a review flow, then launch it. The
// desktop has no in-app review, so launching it opens the store page; tests script the errors.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class UrlOpener;

// Error codes of a review step; NoError is success.
enum class ReviewError { NoError, PlayStoreNotFound, InvalidRequest, ServiceUnavailable };
std::string_view ReviewErrorName(ReviewError error);

// Main loop only. Each step completes exactly once, from within the call or later on the main
// loop.
class ReviewService {
public:
    virtual ~ReviewService() = default;
    virtual void RequestReviewFlow(std::function<void(ReviewError)> done) = 0;
    // `storePage` is where a platform without its own review sends the player.
    virtual void LaunchReviewFlow(std::string_view storePage,
                                  std::function<void(ReviewError)> done) = 0;
};

// The desktop: the flow is always available and launching it opens the store page through the
// address opener; a refused address (or none) is InvalidRequest.
class StorePageReview final : public ReviewService {
public:
    explicit StorePageReview(std::shared_ptr<UrlOpener> opener) : opener_(std::move(opener)) {}
    void RequestReviewFlow(std::function<void(ReviewError)> done) override;
    void LaunchReviewFlow(std::string_view storePage,
                          std::function<void(ReviewError)> done) override;

private:
    std::shared_ptr<UrlOpener> opener_;
};

class ScriptedReview final : public ReviewService {
public:
    ReviewError requestError = ReviewError::NoError;
    ReviewError launchError = ReviewError::NoError;
    int requests = 0;
    std::vector<std::string> launched;  // the store pages handed to each launch

    void RequestReviewFlow(std::function<void(ReviewError)> done) override;
    void LaunchReviewFlow(std::string_view storePage,
                          std::function<void(ReviewError)> done) override;
};

}  // namespace eng

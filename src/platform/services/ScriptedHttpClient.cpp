/*
 * Post records the request and works out its answer immediately, but the callback waits for Poll.
 */
#include "platform/services/ScriptedHttpClient.h"

namespace eng {

void ScriptedHttpClient::Post(HttpRequest request, Done done) {
    requests_.push_back(request);
    answered_.emplace_back(handler_ ? handler_(request) : HttpResponse{}, std::move(done));
}

void ScriptedHttpClient::Poll() {
    // Swapped out first, so a Post made from a callback waits for the next Poll.
    std::deque<std::pair<HttpResponse, Done>> ready;
    ready.swap(answered_);
    for (auto& [response, done] : ready) {
        if (done)
            done(response);
    }
}

}  // namespace eng

// ScriptedHttpClient: the test HttpClient — a handler answers each request, or nothing does (the
// server is unreachable); every request is recorded.
#pragma once

#include <deque>
#include <vector>

#include "platform/services/HttpClient.h"

namespace eng {

class ScriptedHttpClient final : public HttpClient {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    // Null handler: every request goes unanswered (status 0).
    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    // Answers wait for Poll, like the real client's.
    void Post(HttpRequest request, Done done) override;
    void Poll() override;

    const std::vector<HttpRequest>& Requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }

private:
    Handler handler_;
    std::vector<HttpRequest> requests_;
    std::deque<std::pair<HttpResponse, Done>> answered_;
};

}  // namespace eng

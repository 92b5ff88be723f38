// HttpClient: JSON requests to the game server, answered on the main loop — the real client runs
// them on a worker thread (ThreadedHttpClient), tests answer them by script (ScriptedHttpClient).
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace eng {

struct HttpRequest {
    std::string path;         // "/v1/login"
    std::string body;         // a JSON text
    std::string bearerToken;  // empty: no Authorization header
};

struct HttpResponse {
    int status = 0;  // 0: no answer (unreachable, timed out, refused)
    std::string body;
    bool Reached() const { return status != 0; }
    bool Ok() const { return status >= 200 && status < 300; }
};

// Every request is a POST with a JSON body. `done` never runs inside Post: it runs from Poll,
// which the World's ServicePump calls once per frame, in the order the answers arrived. A client
// destroyed with requests in flight drops them without calling their completions.
class HttpClient {
public:
    using Done = std::function<void(const HttpResponse&)>;
    virtual ~HttpClient() = default;
    virtual void Post(HttpRequest request, Done done) = 0;
    virtual void Poll() = 0;
    // Blocks until every request posted so far has its answer waiting for Poll, at most `most`;
    // whether they all have. For runs that step faster than real time (headless sessions), so a
    // request is answered, as far as the game sees, by the next frame.
    virtual bool WaitForAnswers(std::chrono::milliseconds most) {
        (void)most;
        return true;
    }
};

}  // namespace eng

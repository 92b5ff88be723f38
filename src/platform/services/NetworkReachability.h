// NetworkReachability: whether the game server can be reached right now. The desktop tries a
// short TCP connection on a worker thread; tests script the answer.
#pragma once

#include <functional>

namespace eng {

// Main loop only. A check never completes inside Check(): its answer is handed over by Poll(),
// which the service pump calls once per frame, so a caller's completion always runs on the main
// loop at a frame boundary and a slow network never holds up a frame.
class NetworkReachability {
public:
    using Done = std::function<void(bool reachable)>;

    virtual ~NetworkReachability() = default;

    // Asks for an answer; `done` runs once, from a later Poll(). An empty `done` is ignored.
    virtual void Check(Done done) = 0;
    // Runs the completions whose answer has arrived.
    virtual void Poll() = 0;
};

}  // namespace eng

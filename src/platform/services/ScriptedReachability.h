// ScriptedReachability: a network check for tests — answers what the test says, at the next
// Poll, or holds every answer until the test releases them.
#pragma once

#include <vector>

#include "platform/services/NetworkReachability.h"

namespace eng {

class ScriptedReachability final : public NetworkReachability {
public:
    bool reachable = true;
    // Held: answers wait for Release() instead of the next Poll (a slow network).
    bool hold = false;
    int checks = 0;  // Check() calls so far

    void Check(Done done) override;
    void Poll() override;
    // Answers every waiting check now with `reachable`, held or not.
    void Release();
    int Waiting() const { return static_cast<int>(waiting_.size()); }

private:
    std::vector<Done> waiting_;
};

}  // namespace eng

/*
 * Checks are counted and queued, then answered with the value `reachable` has when the callbacks
 * run, not when Check was called.
 */
#include "platform/services/ScriptedReachability.h"

#include <utility>

namespace eng {

void ScriptedReachability::Check(Done done) {
    ++checks;
    if (done)
        waiting_.push_back(std::move(done));
}

void ScriptedReachability::Poll() {
    if (!hold)
        Release();
}

void ScriptedReachability::Release() {
    // Emptied first, so a callback may call Check again.
    std::vector<Done> ready = std::exchange(waiting_, {});
    for (Done& done : ready)
        done(reachable);
}

}  // namespace eng

#include "RateLimiter.h"

#include <algorithm>

namespace server {

bool RateLimiter::Allow(const std::string& key, double now) {
    if (perSecond_ <= 0)
        return true;
    std::lock_guard lock(mutex_);
    // Full buckets carry no information; dropping them keeps the table as small as the keys that
    // were busy lately.
    if (now >= nextSweep_) {
        nextSweep_ = now + 60;
        std::erase_if(buckets_, [&](const auto& kv) {
            return kv.second.tokens + (now - kv.second.at) * perSecond_ >= burst_;
        });
    }
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    b.tokens = std::min(burst_, b.tokens + (now - b.at) * perSecond_);
    b.at = now;
    if (b.tokens < 1)
        return false;
    b.tokens -= 1;
    return true;
}

}  // namespace server

// RateLimiter: a token bucket per key (an account or an address), safe from several threads.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter {
public:
    // `perSecond` <= 0 turns the limiter off.
    RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}

    // True when `key` may make one more request at `now` (seconds on a steady clock).
    bool Allow(const std::string& key, double now);

private:
    struct Bucket {
        double tokens = 0;
        double at = 0;
    };
    double perSecond_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    double nextSweep_ = 0;
};

}  // namespace server

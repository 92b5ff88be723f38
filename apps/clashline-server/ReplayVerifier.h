// ReplayVerifier: a survival score checked against the run's replay — the game's own headless
// simulation plays the run again on a worker thread, within a step and a time limit, and the
// score it computes is the one recorded.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace server {

struct Verdict {
    enum class Kind {
        Accepted,      // `score` is what the run scored
        Malformed,     // not a replay: damaged, truncated, out of range
        OtherVersion,  // recorded on another version of the game
        NotARun,       // no survival run that reached its end
        Mismatch,      // the run does not score what was posted, or plays out otherwise
        TooLong,       // past the step or time limit
        Busy,          // too many runs waiting
    };
    Kind kind = Kind::Malformed;
    int score = 0;
    std::string detail;  // for the log and the error message
};

// One worker: the game's matches run on process-wide statics, so they are played one at a time,
// and nothing else in the server process plays them. Verify may be called from any thread.
class ReplayVerifier {
public:
    struct Limits {
        // A run has 180 s on its clock; the rest covers pauses and the end sequence.
        int maxSteps = 60 * 60 * 20;
        double maxSeconds = 20;  // of the worker's time for one run
        std::size_t maxWaiting = 32;
    };

    ReplayVerifier(std::filesystem::path assetRoot, Limits limits);
    explicit ReplayVerifier(std::filesystem::path assetRoot)
        : ReplayVerifier(std::move(assetRoot), Limits{}) {}
    ~ReplayVerifier();
    ReplayVerifier(const ReplayVerifier&) = delete;
    ReplayVerifier& operator=(const ReplayVerifier&) = delete;

    // Blocks until the worker has played the run (or refused it). `claimed`: the posted score.
    Verdict Verify(std::string_view replayBytes, int claimed);

private:
    Verdict Play(const std::string& bytes, int claimed) const;
    void Work();

    std::filesystem::path assetRoot_;
    Limits limits_;
    std::string recordsVersion_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<Verdict()>> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace server

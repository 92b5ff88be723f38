/*
 * Queues replays from calling threads and plays them one after another on a single worker thread,
 * handing each verdict back through a future. Verify adds a job under the mutex and blocks; Work
 * takes the oldest job and runs Play, which turns down unsuitable replays by cheap checks before
 * it simulates anything. The mutex guards the queue and the stop flag, while the other fields Play
 * reads are fixed before the worker starts.
 */
#include "ReplayVerifier.h"

#include <chrono>
#include <optional>

#include <fmt/format.h>

#include "ReplayMatch.h"
#include "SimServices.h"
#include "game/match/Replay.h"
#include "platform/resources/Resources.h"

namespace server {

ReplayVerifier::ReplayVerifier(std::filesystem::path assetRoot, Limits limits)
    : assetRoot_(std::move(assetRoot)), limits_(limits) {
    recordsVersion_ = RecordsVersion(eng::Resources(assetRoot_));
    // Started last, because Play reads recordsVersion_ without the lock.
    worker_ = std::thread([this] { Work(); });
}

ReplayVerifier::~ReplayVerifier() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Work leaves only once the queue is empty, so jobs still waiting are played before join
    // returns and their callers get an answer.
    wake_.notify_all();
    worker_.join();
}

Verdict ReplayVerifier::Verify(std::string_view replayBytes, int claimed) {
    std::future<Verdict> answer;
    {
        std::lock_guard lock(mutex_);
        // The run being played has already left the queue: with maxWaiting at 32, one playing and
        // 32 waiting, the next caller gets Busy.
        if (jobs_.size() >= limits_.maxWaiting)
            return {Verdict::Kind::Busy, 0, "too many runs are waiting to be checked"};
        // An exception thrown by Play is kept in the task's future and rethrown by answer.get() in
        // the caller, so it does not end the worker.
        std::packaged_task<Verdict()> job(
            [this, bytes = std::string(replayBytes), claimed] { return Play(bytes, claimed); });
        answer = job.get_future();
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return answer.get();
}

void ReplayVerifier::Work() {
    for (;;) {
        std::packaged_task<Verdict()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty())
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

Verdict ReplayVerifier::Play(const std::string& bytes, int claimed) const {
    using Kind = Verdict::Kind;
    std::string error;
    const std::optional<Replay> replay = Replay::Decode(bytes, error);
    if (!replay)
        return {Kind::Malformed, 0, error};
    if (replay->recordsVersion != recordsVersion_) {
        return {Kind::OtherVersion, 0,
                fmt::format("recorded on records {}, the server plays {}", replay->recordsVersion,
                            recordsVersion_)};
    }
    if (replay->setup.mode != GamePlayMode::Survival ||
        replay->result.ending == ReplayResult::Ending::Left)
        return {Kind::NotARun, 0, "the replay holds no survival run that reached its end"};
    if (replay->steps > limits_.maxSteps)
        return {Kind::TooLong, 0, fmt::format("{} steps, past the limit", replay->steps)};

    ReplayMatch::Options options;
    options.strict = true;
    auto match = ReplayMatch::Start(*replay, MakeSimServices(assetRoot_), options, error);
    if (!match)
        return {Kind::Malformed, 0, error};
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; !match->Done(); ++i) {
        match->Step();
        // The clock is read after the first step and then once per 512, so a run can overshoot
        // maxSeconds by up to 512 steps.
        if (i % 512 == 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() >
                limits_.maxSeconds)
            return {Kind::TooLong, 0, "the run took too long to play"};
    }
    const ReplayOutcome out = match->Outcome();
    if (!out.ok)
        return {Kind::Mismatch, 0, out.error};
    if (!out.identical)
        return {Kind::Mismatch, out.result.score, "the run plays out otherwise than recorded"};
    if (out.result.score != claimed) {
        return {Kind::Mismatch, out.result.score,
                fmt::format("the run scores {}, not {}", out.result.score, claimed)};
    }
    return {Kind::Accepted, out.result.score, {}};
}

}  // namespace server

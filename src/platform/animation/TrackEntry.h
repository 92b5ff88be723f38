// TrackEntry: one playing (or queued) animation on a track of an AnimationState, with its speed,
// blend time and the handlers the game attaches to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/SkeletonData.h"

namespace eng {

class AnimationState;

// Owned by its AnimationState, which hands out non-owning pointers. A pointer is valid while the
// entry is current or queued, and until the next AnimationState::Update after its End fired
// (the state also frees entries when it is destroyed). After End no handler of the entry runs
// again and nothing of it is read.
//
// Handlers (each may be empty) run on the thread that updates the state:
//   Complete — every time the animation reaches its end: once for a one-shot entry (which then
//              holds its last pose), at every wrap for a looping one.
//   Event    — each keyed event crossed, in time order, once per crossing; within one update the
//              events at or before the end come before Complete, those of the next loop after.
//   End      — exactly once, when the entry is replaced (SetAnimation, or the next queued entry
//              starting), cleared, discarded from the queue, or its state is destroyed.
// A handler may call back into the state, e.g. SetAnimation on the same track: the new entry
// takes over at once, the old one's End fires inside that call and none of its handlers runs
// after it. An entry started from a handler begins playing at the next Update.
class TrackEntry {
public:
    // Only the state makes entries.
    class Key {
        friend class AnimationState;
        Key() = default;
    };
    TrackEntry(Key, std::shared_ptr<const SkeletonData> data, const AnimationClip& clip, int track,
               bool loop)
        : Loop(loop), data_(std::move(data)), clip_(&clip), track_(track) {}
    TrackEntry(const TrackEntry&) = delete;
    TrackEntry& operator=(const TrackEntry&) = delete;

    const AnimationClip& Animation() const { return *clip_; }
    const std::string& AnimationName() const { return clip_->name; }
    int TrackIndex() const { return track_; }

    bool Loop = false;
    // Speed of this entry; negative or NaN plays as 0 (held).
    float TimeScale = 1;
    // Seconds over which the pose cross-fades from the entry this one replaced (0: cut).
    float MixDuration = 0;

    std::function<void(TrackEntry&)> Complete;
    std::function<void(TrackEntry&)> End;
    std::function<void(TrackEntry&, const AnimationEvent&)> Event;

    // Seconds played (scaled by TimeScale), as of the end of the update running now.
    float TrackTime() const { return static_cast<float>(trackTime_); }
    // The time within the animation: wrapped for looping entries, held at the end otherwise.
    float AnimationTime() const;
    // Seconds of blending done so far.
    float MixTime() const { return static_cast<float>(mixTime_); }
    // The end was reached at least once.
    bool IsComplete() const { return completed_; }
    // End has fired.
    bool IsEnded() const { return ended_; }

private:
    friend class AnimationState;

    std::shared_ptr<const SkeletonData> data_;  // keeps clip_ alive past a data change
    const AnimationClip* clip_;
    int track_;
    double trackTime_ = 0;
    double mixTime_ = 0;
    double startDelay_ = 0;  // added to an empty track: seconds before it starts playing
    float queueDelay_ = 0;   // queued: seconds after the previous entry's next completion
    double startAt_ = 0;     // queued: the previous entry's track time at which this one starts
    bool startLatched_ = false;
    bool started_ = false;
    bool completed_ = false;
    bool ended_ = false;
    std::uint64_t createdInUpdate_ = 0;
    TrackEntry* mixFrom_ = nullptr;       // the entry this one blends from; owned by the state
    std::vector<std::uint32_t> cursors_;  // per bone timeline of the clip, for sampling
};

}  // namespace eng

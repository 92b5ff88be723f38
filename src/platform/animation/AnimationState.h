// AnimationState: plays animations of one SkeletonData on a few tracks — queueing, cross-fades,
// events and completion — and poses a Skeleton from them.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/Skeleton.h"
#include "platform/animation/SkeletonData.h"
#include "platform/animation/TrackEntry.h"

namespace eng {

// Tracks are applied in index order, a higher track overriding the channels and slots it keys;
// the game plays on track 0. Each Apply starts from the setup pose, so what no track keys rests
// there, and a slot shows what its current entry's attachment keys say (or its setup
// attachment), so a hit area keyed on during striking frames is off as soon as the strike stops.
// During a cross-fade the bones blend from the old entry (which keeps playing, silently) to the
// new one; attachments follow the new entry at once.
//
// Time: Update(delta) advances every track by delta × TimeScale × the entry's TimeScale. A zero
// (or negative) product freezes everything: no time passes, no events, no completion, no mixing.
// Not thread-safe; the handlers run inside Update and inside the calls that end entries.
class AnimationState {
public:
    static constexpr int kTrackCount = 4;
    // Blends nest this deep at most; older entries of rapid replacements are dropped.
    static constexpr int kMaxMixDepth = 3;

    // `data` may be null (set it later); SetAnimation fails until there is data.
    explicit AnimationState(std::shared_ptr<const SkeletonData> data = nullptr);
    // Fires End of every live entry (see Close).
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Skeleton-wide speed: 1 normal, 0 frozen in the current pose.
    float TimeScale = 1;

    // Clears every track (End fires) and plays from `data` from now on.
    void SetData(std::shared_ptr<const SkeletonData> data);
    const std::shared_ptr<const SkeletonData>& Data() const { return data_; }

    // Replaces the track's entry (and its queue) with `name`, starting at time 0. Null (logged,
    // track untouched) for an unknown animation, a bad track index, no data, or a closed state.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    // Queues `name` to start `delay` seconds after the entry before it next completes (0: right
    // at that completion; negative: that much earlier, never before now). On an empty track it
    // starts after `delay` seconds. Null (logged) as for SetAnimation.
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
    // End fires for the current entry, then for the queued ones in order.
    void ClearTrack(int track);
    void ClearTracks();
    // Null when the track is empty or the index is out of range.
    TrackEntry* GetCurrent(int track) const;

    // Advances time and fires the handlers. Not re-entrant: a call from a handler is refused.
    void Update(float delta);
    // Poses `skeleton` (local bone poses and slot attachments; call UpdateWorldTransform after).
    // False (logged once) when the skeleton is of other data.
    bool Apply(Skeleton& skeleton);

    // Ends every entry (End fires) and refuses new ones from then on, so handlers that run
    // while their owner is being torn down cannot start anything.
    void Close();

private:
    struct Track {
        TrackEntry* current = nullptr;
        std::deque<TrackEntry*> queue;
    };

    TrackEntry* NewEntry(int track, std::string_view name, bool loop, const char* caller);
    void Begin(Track& track, TrackEntry& entry);
    void EndEntry(TrackEntry& entry);
    void UpdateTrack(Track& track, double delta);
    bool Advance(TrackEntry& entry, double delta);
    bool Alive(const TrackEntry& entry) const;
    // Calls a copy of the handler, so a handler may reassign itself.
    void FireComplete(TrackEntry& entry);
    void FireEvent(TrackEntry& entry, const AnimationEvent& event);
    void ApplyEntry(TrackEntry& entry, std::span<BonePose> pose, int depth);
    void Collect();

    std::shared_ptr<const SkeletonData> data_;
    std::array<Track, kTrackCount> tracks_;
    std::vector<std::unique_ptr<TrackEntry>> entries_;
    std::vector<std::vector<BonePose>> scratch_;  // two buffers per mix depth
    std::vector<const TrackEntry*> live_;         // Collect's list, kept for its storage
    std::uint64_t updateSerial_ = 0;
    bool updating_ = false;
    bool closed_ = false;
    bool warnedMismatch_ = false;
};

}  // namespace eng

/*
 * Plays clips on numbered tracks and poses a skeleton from them. SetAnimation and AddAnimation
 * create entries owned by entries_; tracks, queues and blend chains hold plain pointers into it.
 * Update moves time forward, fires handlers and starts queued entries, while Apply only reads the
 * resulting times to build the pose, so a frame updates first and applies after. Handlers may
 * change tracks in the middle of an update, so state is settled before each call and checked again
 * with Alive afterwards. Ended entries are freed by Collect at the start of a later Update, not
 * while handlers run.
 */
#include "platform/animation/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/log/Log.h"

namespace eng {
namespace {

// A looping entry crossing more passes than this in one update skips the oldest (a stall, or a
// near-zero duration); everything else is fired pass by pass.
constexpr long long kMaxPassesPerUpdate = 1000;
// Hand-overs within one track and one update (queued entries starting back to back).
constexpr int kMaxHandOvers = 64;

double Scale(const TrackEntry& e) {
    return e.TimeScale > 0 ? e.TimeScale : 0.0;  // NaN reads as 0
}

}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

AnimationState::~AnimationState() {
    Close();
}

void AnimationState::Close() {
    // Set before the tracks are cleared, so an End handler that tries to start something gets null
    // instead of a new entry.
    closed_ = true;
    ClearTracks();
}

void AnimationState::SetData(std::shared_ptr<const SkeletonData> data) {
    // The new data first: an End handler that starts an animation starts one of the new rig.
    data_ = std::move(data);
    warnedMismatch_ = false;
    ClearTracks();
}

TrackEntry* AnimationState::NewEntry(int track, std::string_view name, bool loop,
                                     const char* caller) {
    if (closed_) {
        Log::Warning("AnimationState: {}('{}') on a closed state is ignored", caller, name);
        return nullptr;
    }
    if (track < 0 || track >= kTrackCount) {
        Log::Error("AnimationState: {}('{}'): no track {} (0..{})", caller, name, track,
                   kTrackCount - 1);
        return nullptr;
    }
    if (!data_) {
        Log::Error("AnimationState: {}('{}') without skeleton data", caller, name);
        return nullptr;
    }
    const AnimationClip* clip = data_->FindAnimation(name);
    if (!clip) {
        Log::Error("AnimationState: {}: no animation '{}' in {}", caller, name, data_->Source());
        return nullptr;
    }
    auto owned = std::make_unique<TrackEntry>(TrackEntry::Key{}, data_, *clip, track, loop);
    // Stamps entries made by handlers so UpdateTrack can hold them back until the next update.
    // Outside an update the stamp is 0, which differs from the serial because that is raised
    // before use.
    owned->createdInUpdate_ = updating_ ? updateSerial_ : 0;
    TrackEntry* entry = owned.get();
    entries_.push_back(std::move(owned));
    return entry;
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    TrackEntry* entry = NewEntry(track, name, loop, "SetAnimation");
    if (!entry)
        return nullptr;
    Track& t = tracks_[track];
    std::deque<TrackEntry*> dropped;
    // The queue is taken out before any handler runs, so entries that an End handler adds are not
    // dropped along with the old ones.
    dropped.swap(t.queue);
    Begin(t, *entry);
    for (TrackEntry* q : dropped)
        EndEntry(*q);
    return entry;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    TrackEntry* entry = NewEntry(track, name, loop, "AddAnimation");
    if (!entry)
        return nullptr;
    Track& t = tracks_[track];
    // On an idle track the entry becomes current at once and the delay is a plain wait. Behind
    // another entry, the delay is an offset from that entry's completion and may be negative.
    if (!t.current) {
        entry->startDelay_ = delay > 0 ? delay : 0;
        t.current = entry;
    } else {
        entry->queueDelay_ = std::isfinite(delay) ? delay : 0;
        t.queue.push_back(entry);
    }
    return entry;
}

void AnimationState::Begin(Track& track, TrackEntry& entry) {
    TrackEntry* old = track.current;
    track.current = &entry;
    if (!old)
        return;
    // An entry still waiting out its start delay has not been shown, so there is no pose to blend
    // from.
    if (old->startDelay_ <= 0) {
        // Keep the blend chain short: rapid replacements drop the oldest poses.
        entry.mixFrom_ = old;
        TrackEntry* at = &entry;
        // Keeps at most kMaxMixDepth older entries. With a limit of 2, a chain of new, a, b, c is
        // cut after b.
        for (int depth = 1; at->mixFrom_; ++depth) {
            if (depth >= kMaxMixDepth) {
                at->mixFrom_->mixFrom_ = nullptr;
                break;
            }
            at = at->mixFrom_;
        }
    }
    EndEntry(*old);
}

void AnimationState::EndEntry(TrackEntry& entry) {
    if (entry.ended_)
        return;
    // Marked before End runs, so a handler that clears the same track cannot make End fire twice.
    entry.ended_ = true;
    // Release what the handlers hold once End has run; End itself runs from a local copy.
    std::function<void(TrackEntry&)> end = std::move(entry.End);
    entry.End = nullptr;
    entry.Complete = nullptr;
    entry.Event = nullptr;
    if (end)
        end(entry);
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || track >= kTrackCount) {
        Log::Error("AnimationState: ClearTrack: no track {}", track);
        return;
    }
    Track& t = tracks_[track];
    TrackEntry* current = t.current;
    std::deque<TrackEntry*> dropped;
    dropped.swap(t.queue);
    // The track is emptied before the handlers run, so an animation started from End stays in
    // place.
    t.current = nullptr;
    if (current) {
        current->mixFrom_ = nullptr;
        EndEntry(*current);
    }
    for (TrackEntry* q : dropped)
        EndEntry(*q);
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < kTrackCount; ++i)
        ClearTrack(i);
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    return track >= 0 && track < kTrackCount ? tracks_[track].current : nullptr;
}

bool AnimationState::Alive(const TrackEntry& entry) const {
    return !entry.ended_ && tracks_[entry.track_].current == &entry;
}

void AnimationState::FireComplete(TrackEntry& entry) {
    entry.completed_ = true;
    if (entry.Complete) {
        // Called through a copy, because the handler may end this entry, and EndEntry resets the
        // member while the call is still running.
        auto handler = entry.Complete;
        handler(entry);
    }
}

void AnimationState::FireEvent(TrackEntry& entry, const AnimationEvent& event) {
    if (entry.Event) {
        auto handler = entry.Event;
        handler(entry, event);
    }
}

void AnimationState::Update(float delta) {
    if (updating_) {
        Log::Error("AnimationState: Update from inside one of its handlers is ignored");
        return;
    }
    // Done before any handler can run, so an entry that ends during an update stays valid until a
    // later one. It also runs when delta is zero.
    Collect();
    const double dt = static_cast<double>(delta) * static_cast<double>(TimeScale);
    if (!(dt > 0) || !std::isfinite(dt))
        return;
    updating_ = true;
    ++updateSerial_;
    for (Track& t : tracks_)
        UpdateTrack(t, dt);
    updating_ = false;
}

void AnimationState::UpdateTrack(Track& t, double delta) {
    TrackEntry* e = t.current;
    double left = delta;
    for (int handOvers = 0; e && left > 0 && handOvers < kMaxHandOvers; ++handOvers) {
        if (e->createdInUpdate_ == updateSerial_)
            break;  // started by a handler during this update: it plays from the next one
        if (e->startDelay_ > 0) {
            // The wait uses up real time, unaffected by the entry's own TimeScale. With 0.3 left
            // and a delay of 0.1, the entry plays for the remaining 0.2.
            const double wait = std::min(left, e->startDelay_);
            e->startDelay_ -= wait;
            left -= wait;
            if (e->startDelay_ > 0 || left <= 0)
                break;
        }
        const double scale = Scale(*e);
        double used = left;
        double step = left * scale;
        TrackEntry* next = t.queue.empty() ? nullptr : t.queue.front();
        bool handOver = false;
        // A paused entry makes no progress, so it never hands over; the test also guards the
        // division by scale below.
        if (next && scale > 0) {
            if (!next->startLatched_) {
                // Latched at the first update that sees it, so settings made on the entries
                // right after queueing (Loop, TimeScale) count.
                const double d = e->clip_->duration, now = e->trackTime_;
                double completion = now;
                // A looping clip of length 1 at time 0.4 completes next at 1, so a queue delay of
                // -0.2 starts the next entry at 0.8. A non-looping clip already past its end
                // counts as complete now.
                if (d > 0)
                    completion = e->Loop ? (std::floor(now / d) + 1) * d : std::max(now, d);
                next->startAt_ = std::max(now, completion + next->queueDelay_);
                next->startLatched_ = true;
            }
            // Only the part up to the hand-over is played here. At time 0.9 with scale 2, 0.3 left
            // and startAt_ 1, step becomes 0.1 and used 0.05, leaving 0.25 for the next entry.
            if (e->trackTime_ + step >= next->startAt_) {
                step = std::max(0.0, next->startAt_ - e->trackTime_);
                used = step / scale;
                handOver = true;
            }
        }
        e->mixTime_ += used;
        // Entries being blended out keep moving at their own speed, but without Advance, so they
        // fire no events or completions.
        for (TrackEntry* f = e->mixFrom_; f; f = f->mixFrom_) {
            f->trackTime_ += used * Scale(*f);
            f->mixTime_ += used;
        }
        // Written as a negated comparison so that a zero or NaN MixDuration ends the blend too.
        if (e->mixFrom_ && !(e->mixTime_ < e->MixDuration))
            e->mixFrom_ = nullptr;
        if (step > 0 && !Advance(*e, step))
            break;  // a handler replaced or cleared it
        left -= used;
        // Handlers run by Advance may have changed the queue, so the hand-over goes ahead only if
        // the same entry is still in front.
        if (!handOver || t.queue.empty() || t.queue.front() != next)
            break;
        // Removed first, because Begin runs the old entry's End handler, which may refill or clear
        // the queue.
        t.queue.pop_front();
        Begin(t, *next);
        if (!Alive(*next))
            break;  // the End handler of the previous entry replaced it
        e = next;
    }
}

bool AnimationState::Advance(TrackEntry& e, double delta) {
    const double t0 = e.trackTime_, t1 = t0 + delta;
    const bool fromStart = !e.started_;
    e.started_ = true;
    e.trackTime_ = t1;
    const AnimationClip& clip = *e.clip_;
    const double d = clip.duration;
    // An instant is crossed when it lies in (t0, t1]; the first update also takes t0 itself.
    auto crossed = [&](double t) { return (t > t0 || (fromStart && t >= t0)) && t <= t1; };

    // A clip without length fires its events once, on the first update. Complete then fires on
    // each update when looping, otherwise once.
    if (d <= 0) {
        if (fromStart) {
            for (const AnimationEvent& ev : clip.events) {
                FireEvent(e, ev);
                if (!Alive(e))
                    return false;
            }
        }
        if (e.Loop || !e.completed_)
            FireComplete(e);
        return Alive(e);
    }

    if (!e.Loop) {
        for (const AnimationEvent& ev : clip.events) {
            // Events are sorted by time, so nothing after this one can be due yet.
            if (ev.time > t1)
                break;
            if (crossed(ev.time)) {
                FireEvent(e, ev);
                if (!Alive(e))
                    return false;
            }
        }
        if (!e.completed_ && t1 >= d)
            FireComplete(e);
        return Alive(e);
    }

    // Looping: pass by pass, each pass's events, then its completion at the wrap. Pass k spans
    // [k·d, (k+1)·d]; both ends are computed the same way so a wrap is seen exactly once.
    long long pass = std::max(0LL, static_cast<long long>(std::floor(t0 / d)) - 1);
    const long long lastPass = static_cast<long long>(std::floor(t1 / d)) + 1;
    if (lastPass - pass > kMaxPassesPerUpdate) {
        Log::Warning("AnimationState: '{}' crossed {} loops in one update; the oldest are skipped",
                     clip.name, lastPass - pass);
        pass = lastPass - kMaxPassesPerUpdate;
    }
    for (;; ++pass) {
        const double base = static_cast<double>(pass) * d;
        if (base > t1)
            break;
        for (const AnimationEvent& ev : clip.events) {
            const double at = base + ev.time;
            if (at > t1)
                break;
            if (crossed(at)) {
                FireEvent(e, ev);
                if (!Alive(e))
                    return false;
            }
        }
        const double end = static_cast<double>(pass + 1) * d;
        // A wrap landing exactly on t1 fires now and not again, since the next update has it as
        // t0.
        if (end > t0 && end <= t1) {
            FireComplete(e);
            if (!Alive(e))
                return false;
        }
    }
    return true;
}

bool AnimationState::Apply(Skeleton& skeleton) {
    // Timelines address bones and slots by index, so a skeleton of other data is refused. The
    // error is logged once, until SetData resets the flag.
    if (!data_ || skeleton.DataPtr() != data_) {
        if (!warnedMismatch_) {
            Log::Error("AnimationState: the skeleton ({}) is not of this state's data ({})",
                       skeleton.Data().Source(), data_ ? data_->Source() : "none");
            warnedMismatch_ = true;
        }
        return false;
    }
    // Slots go back to setup on each call, so an attachment keyed by an animation that has ended
    // does not linger.
    skeleton.SetSlotsToSetupPose();
    std::vector<Bone>& bones = skeleton.Bones();
    const std::size_t n = bones.size();
    // Two buffers for each blend depth plus a last one for the final pose, so nested blends never
    // write over each other or the result.
    if (scratch_.empty() || scratch_.front().size() != n)
        scratch_.assign(2 * kMaxMixDepth + 1, std::vector<BonePose>(n));
    std::vector<BonePose>& pose = scratch_.back();
    for (std::size_t i = 0; i < n; ++i)
        pose[i] = bones[i].data->setup;

    // Tracks apply in index order: a later track overwrites the channels it keys, and the others
    // keep the value from the tracks below, or from setup.
    for (const Track& t : tracks_) {
        TrackEntry* e = t.current;
        if (!e || e->startDelay_ > 0)
            continue;
        ApplyEntry(*e, pose, 0);
        const float time = e->AnimationTime();
        // Attachments come from the current entry alone, so they switch at once even while the
        // bones are still blending.
        for (const SlotTimeline& timeline : e->clip_->slots) {
            const int id = timeline.AttachmentAt(time);
            if (id != SlotTimeline::kBeforeFirstKey)
                skeleton.SetSlotAttachment(timeline.slot, id);
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        bones[i].local = pose[i];
    return true;
}

void AnimationState::ApplyEntry(TrackEntry& entry, std::span<BonePose> pose, int depth) {
    TrackEntry* from = entry.mixFrom_;
    if (from && entry.MixDuration > 0 && entry.mixTime_ < entry.MixDuration &&
        depth < kMaxMixDepth) {
        // The share of the newer pose: 0.05 into a blend of 0.2 gives 0.25.
        const float alpha = static_cast<float>(entry.mixTime_ / entry.MixDuration);
        std::vector<BonePose>& older = scratch_[2 * depth];
        std::vector<BonePose>& newer = scratch_[2 * depth + 1];
        // Both sides start from the pose beneath, so a channel keyed by only one of them blends
        // against that value.
        std::copy(pose.begin(), pose.end(), older.begin());
        std::copy(pose.begin(), pose.end(), newer.begin());
        // The older entry may itself still be blending, so it is resolved one level deeper with
        // its own pair of buffers.
        ApplyEntry(*from, older, depth + 1);
        entry.clip_->ApplyBones(entry.AnimationTime(), newer, entry.cursors_);
        for (std::size_t i = 0; i < pose.size(); ++i)
            pose[i] = BonePose::Blend(older[i], newer[i], alpha);
        return;
    }
    entry.clip_->ApplyBones(entry.AnimationTime(), pose, entry.cursors_);
}

void AnimationState::Collect() {
    // Whatever no track reaches (as current, queued, or blended from) has ended: free it.
    std::vector<const TrackEntry*>& live = live_;
    // The list is a member so that its storage is reused from one update to the next.
    live.clear();
    for (const Track& t : tracks_) {
        for (const TrackEntry* e = t.current; e; e = e->mixFrom_)
            live.push_back(e);
        live.insert(live.end(), t.queue.begin(), t.queue.end());
    }
    if (live.size() == entries_.size())
        return;  // each entry is listed once at most, so all of them are live
    std::erase_if(entries_, [&](const std::unique_ptr<TrackEntry>& e) {
        return std::find(live.begin(), live.end(), e.get()) == live.end();
    });
}

}  // namespace eng

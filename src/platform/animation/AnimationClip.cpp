/*
 * Samples keyed curves at a given time and writes the results into a pose. ApplyBones walks the
 * bone timelines and sets one channel for each; both Sample overloads find the first key after the
 * time and leave the value to SampleAt. The cursor overload only shortens the search.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>

namespace eng {

float BoneTimeline::Sample(float time) const {
    // First key after `time`; the segment is [next - 1, next].
    const auto it = std::upper_bound(times.begin(), times.end(), time);
    return SampleAt(time, static_cast<std::size_t>(it - times.begin()));
}

float BoneTimeline::Sample(float time, std::uint32_t& cursor) const {
    // upper_bound's answer is the first key `time` is below, with `time` below none before it;
    // keys strictly increase, so checking the two keys either side of the cursor says so.
    std::size_t next = cursor;
    // The size test comes first so that a cursor too large for this timeline is never used as an
    // index. A cursor of 0 is valid and means the time lies before the first key.
    const bool fits = next <= times.size() && (next == 0 || !(time < times[next - 1])) &&
                      (next == times.size() || time < times[next]);
    if (!fits) {
        next = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) -
                                        times.begin());
        cursor = static_cast<std::uint32_t>(next);
    }
    return SampleAt(time, next);
}

float BoneTimeline::SampleAt(float time, std::size_t next) const {
    if (next == 0)
        return values.front();
    if (next == times.size())
        return values.back();
    const float t0 = times[next - 1], t1 = times[next];
    // With keys at 1 and 3, time 1.5 gives next = 1 and f = 0.25. Strictly increasing keys keep
    // the divisor above zero.
    const float f = (time - t0) / (t1 - t0);
    return BonePose::Interpolate(channel, values[next - 1], values[next], f);
}

int SlotTimeline::AttachmentAt(float time) const {
    const auto it = std::upper_bound(times.begin(), times.end(), time);
    if (it == times.begin())
        return kBeforeFirstKey;
    return attachments[static_cast<std::size_t>(it - times.begin()) - 1];
}

void AnimationClip::ApplyBones(float time, std::span<BonePose> pose) const {
    for (const BoneTimeline& timeline : bones) {
        pose[static_cast<std::size_t>(timeline.bone)].Set(timeline.channel, timeline.Sample(time));
    }
}

void AnimationClip::ApplyBones(float time, std::span<BonePose> pose,
                               std::vector<std::uint32_t>& cursors) const {
    // Added cursors start at 0 and existing ones are kept; a cursor that no longer fits costs one
    // search, not a wrong value.
    cursors.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const BoneTimeline& timeline = bones[i];
        pose[static_cast<std::size_t>(timeline.bone)].Set(timeline.channel,
                                                          timeline.Sample(time, cursors[i]));
    }
}

}  // namespace eng

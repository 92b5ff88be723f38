#include "platform/animation/AnimationClip.h"

#include <algorithm>

namespace eng {

float BoneTimeline::Sample(float time) const {
    // First key after `time`; the segment is [next - 1, next].
    const auto it = std::upper_bound(times.begin(), times.end(), time);
    if (it == times.begin())
        return values.front();
    if (it == times.end())
        return values.back();
    const auto next = static_cast<std::size_t>(it - times.begin());
    const float t0 = times[next - 1], t1 = times[next];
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

}  // namespace eng

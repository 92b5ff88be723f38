// AnimationClip: one named animation of a skeleton — bone channel curves, slot attachment switches
// and keyed events — with the sampling the animation state applies.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/animation/BonePose.h"

namespace eng {

// One channel of one bone: linear between keys, held before the first and after the last key.
// Rotation turns the short way between neighbouring keys (a full spin needs three or more keys).
struct BoneTimeline {
    int bone = -1;
    BoneChannel channel = BoneChannel::X;
    std::vector<float> times;  // strictly increasing, at least one
    std::vector<float> values;

    float Sample(float time) const;
    // The same value, found from `cursor` (the segment a previous call found, kept by the
    // caller): playback moves a little each frame, so the search is usually skipped.
    float Sample(float time, std::uint32_t& cursor) const;

private:
    float SampleAt(float time, std::size_t next) const;
};

// Which attachment a slot shows from each key on (a step curve, no blending).
struct SlotTimeline {
    static constexpr int kNone = -1;            // the key hides the slot
    static constexpr int kBeforeFirstKey = -2;  // the timeline says nothing yet
    int slot = -1;
    std::vector<float> times;      // strictly increasing, at least one
    std::vector<int> attachments;  // attachment name ids, or kNone

    // The id keyed at or before `time`, kNone, or kBeforeFirstKey.
    int AttachmentAt(float time) const;
};

// A keyed moment of an animation, handed to TrackEntry::Event as it is crossed.
struct AnimationEvent {
    float time = 0;
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct AnimationClip {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<AnimationEvent> events;  // by time; keys at the same time keep their file order

    // Overwrites the keyed channels of `pose` (indexed by bone) with their values at `time`.
    void ApplyBones(float time, std::span<BonePose> pose) const;
    // The same, with a search cursor per bone timeline (resized to fit; start it empty).
    void ApplyBones(float time, std::span<BonePose> pose,
                    std::vector<std::uint32_t>& cursors) const;
};

}  // namespace eng

// SkeletonData: the immutable, shared description of a skeletal rig — bones, slots, skins of
// attachments, a colour palette and animations — read from a JSON record.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AttachmentData.h"
#include "platform/animation/BonePose.h"
#include "platform/math/Vector.h"
#include "platform/resources/RecordReader.h"

namespace eng {

// Record format (docs/skeleton-format.md has the full reference). Units are world units, degrees
// (counter-clockwise) and seconds; arrays keep the author's order; unknown fields are errors.
//
//   {
//     "palette": {"skin": "#e8b890", "cloth1": "#3050c0"},          // key → default "#rrggbb[aa]"
//     "bones": [                                                     // required, at least one
//       {"name": "root"},
//       {"name": "arm", "parent": "root", "x": 0, "y": 2, "rotation": 0,
//        "scaleX": 1, "scaleY": 1, "length": 1.5}],                  // setup pose
//     "slots": [                                                     // draw order, back to front
//       {"name": "arm", "bone": "arm", "attachment": "arm"},         // default attachment,
//       optional
//       {"name": "fist-hit", "bone": "arm"}],
//     "skins": [
//       {"name": "default", "attachments": [                        // "default" backs every skin
//         {"slot": "fist-hit", "kind": "boundingbox", "width": 1, "height": 0.8, "x": 1.5}]},
//       {"name": "normal", "attachments": [
//         {"slot": "arm", "kind": "capsule", "width": 1.5, "height": 0.4, "x": 0.75,
//          "palette": "skin"}]}],                                    // or "color": "#rrggbb"
//     "animations": [
//       {"name": "Attack1", "duration": 0.5,                         // default: the last key
//        "bones": [{"bone": "arm", "keys": [{"time": 0, "rotation": -20},
//                                           {"time": 0.2, "rotation": 60, "x": 0.3}]}],
//        "slots": [{"slot": "fist-hit", "keys": [{"time": 0.15, "attachment": "fist-hit"},
//                                                {"time": 0.3, "attachment": null}]}],
//        "events": [{"time": 0.15, "name": "hit", "int": 1, "float": 0.5, "string": "x"}]}]
//   }
//
// Kinds: "box", "ellipse", "capsule" (width, height), "polygon" (points: [[x, y], ...], at least
// three), "boundingbox" (width, height; a hit area, never drawn). Every attachment may have x, y,
// rotation; "name" defaults to the slot's name. Bone keys set any of x, y, rotation, scaleX,
// scaleY as absolute local values. Validation refuses: unknown or duplicate names, a bone that is
// its own ancestor, key times that are negative, past the duration or not increasing (events may
// share a time), an attachment no skin defines for its slot, and a palette key not in "palette".
class SkeletonData {
public:
    struct PaletteEntry {
        std::string key;
        Color color;
    };
    struct BoneData {
        std::string name;
        int index = 0;
        int parent = -1;  // always before this bone in Bones()
        BonePose setup;
        float length = 0;
    };
    struct SlotData {
        std::string name;
        int index = 0;
        int bone = 0;
        int attachment = -1;  // attachment name id shown in the setup pose, -1 for none
    };

    static constexpr std::string_view kDefaultSkin = "default";

    // The record entry point (Resources::Load<SkeletonData>). On false the reader holds the error,
    // naming the field; this object is then unusable.
    bool Read(RecordReader& r);

    // Reads a document from text, for tools and tests; null with one logged error on failure.
    static std::shared_ptr<const SkeletonData> Parse(std::string_view json, std::string source);

    // The file the data came from, for messages.
    const std::string& Source() const { return source_; }

    // Parents come before their children.
    const std::vector<BoneData>& Bones() const { return bones_; }
    // In draw order.
    const std::vector<SlotData>& Slots() const { return slots_; }
    const std::vector<SkinData>& Skins() const { return skins_; }
    const std::vector<AnimationClip>& Animations() const { return animations_; }
    const std::vector<PaletteEntry>& Palette() const { return palette_; }

    // -1 / null when absent.
    int BoneIndex(std::string_view name) const { return Lookup(boneIndex_, name); }
    int SlotIndex(std::string_view name) const { return Lookup(slotIndex_, name); }
    int PaletteIndex(std::string_view key) const { return Lookup(paletteIndex_, key); }
    int AttachmentId(std::string_view name) const { return Lookup(attachmentIds_, name); }
    const std::string& AttachmentName(int id) const { return attachmentNames_[id]; }
    const SkinData* FindSkin(std::string_view name) const;
    const SkinData* DefaultSkin() const { return FindSkin(kDefaultSkin); }
    const AnimationClip* FindAnimation(std::string_view name) const;

private:
    using Index = std::map<std::string, int, std::less<>>;
    static int Lookup(const Index& index, std::string_view name) {
        const auto it = index.find(name);
        return it == index.end() ? -1 : it->second;
    }

    std::string source_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<SkinData> skins_;
    std::vector<AnimationClip> animations_;
    std::vector<PaletteEntry> palette_;
    std::vector<std::string> attachmentNames_;
    Index boneIndex_, slotIndex_, skinIndex_, animationIndex_, paletteIndex_, attachmentIds_;
};

using BoneData = SkeletonData::BoneData;
using SlotData = SkeletonData::SlotData;

}  // namespace eng

/*
 * Turns a JSON skeleton record into checked data in which bones, slots, skins and animations refer
 * to each other by index. The Raw structs first read the record and check what can be judged
 * within one entry; SkeletonData::Read then resolves names and rejects unknown or duplicate ones.
 * Its order matters: the palette and slots must be ready before skins, bones before slots, and
 * skins before default attachments and slot keys, since each step searches tables filled by
 * earlier ones. The first failure ends the reading, and Parse then logs it and returns null.
 */
#include "platform/animation/SkeletonData.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <set>
#include <utility>

#include "platform/log/Log.h"

namespace eng {
namespace {

// A typo in a generated record ("rotaton") would otherwise be dropped without a word.
bool KnownFields(RecordReader& r, std::initializer_list<std::string_view> known) {
    for (const auto& item : r.Json().items()) {
        if (std::find(known.begin(), known.end(), item.key()) == known.end())
            return r.Fail(item.key(), "unknown field");
    }
    return true;
}

// Fail is reached only for an empty value, so the check can sit inside the && chains of the Read
// methods below.
bool NotEmpty(RecordReader& r, std::string_view field, const std::string& value) {
    return !value.empty() || r.Fail(field, "must not be empty");
}

// Gives 0 to 15, or -1 for a character that is no hex digit, which ParseColor tests for.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa".
std::optional<Color> ParseColor(std::string_view text) {
    // The length test comes first: it makes text[0] readable and leaves an even number of digits,
    // so text[i + 1] below stays inside the text.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return std::nullopt;
    // Alpha starts at 1 and keeps it when only six digits are given.
    std::array<float, 4> channels{1, 1, 1, 1};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // "80" becomes 8 * 16 + 0 = 128, stored as 128 / 255, about 0.502.
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// A name's position here is also its index in RawBoneKey::values and is cast to BoneChannel when
// timelines are built, so the order must match that enum.
constexpr std::array<std::string_view, 5> kChannelNames{"x", "y", "rotation", "scaleX", "scaleY"};

// The spellings a record may use for "kind"; a new kind needs an entry here and must fit the size
// and colour rules in RawAttachment::Read.
constexpr EnumName<AttachmentKind> kKinds[] = {
    {"box", AttachmentKind::Box},
    {"ellipse", AttachmentKind::Ellipse},
    {"capsule", AttachmentKind::Capsule},
    {"polygon", AttachmentKind::Polygon},
    {"boundingbox", AttachmentKind::BoundingBox},
};

// --- the record as written, read field by field; cross references are checked afterwards ---

struct RawBone {
    // An empty parent marks a root bone. Names are kept as text because a parent may be listed
    // after its child.
    std::string name, parent;
    BonePose setup;
    float length = 0;

    bool Read(RecordReader& r) {
        // The chain stops at the first failing field. Omitted scales default to 1, not 0, so a
        // bone that doesn't mention them keeps its size.
        return KnownFields(
                   r, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "length"}) &&
               r.Field("name", name) && NotEmpty(r, "name", name) &&
               r.Optional("parent", parent, std::string()) && r.Optional("x", setup.x, 0.0f) &&
               r.Optional("y", setup.y, 0.0f) && r.Optional("rotation", setup.rotation, 0.0f) &&
               r.Optional("scaleX", setup.scaleX, 1.0f) &&
               r.Optional("scaleY", setup.scaleY, 1.0f) && r.Optional("length", length, 0.0f);
    }
};

struct RawSlot {
    // An empty attachment means the slot shows nothing in the setup pose. The name can only be
    // checked once the skins are in, so that is left to SkeletonData::Read.
    std::string name, bone, attachment;

    bool Read(RecordReader& r) {
        return KnownFields(r, {"name", "bone", "attachment"}) && r.Field("name", name) &&
               NotEmpty(r, "name", name) && r.Field("bone", bone) &&
               r.Optional("attachment", attachment, std::string());
    }
};

struct RawAttachment {
    std::string slot, name;
    AttachmentKind kind = AttachmentKind::Box;
    float width = 0, height = 0, x = 0, y = 0, rotation = 0;
    std::vector<std::vector<float>> points;
    std::string color, palette;

    bool Read(RecordReader& r) {
        // The slot is read before the name because it serves as the name's default: an entry with
        // slot "head" and no name is called "head".
        if (!KnownFields(r, {"slot", "name", "kind", "width", "height", "x", "y", "rotation",
                             "points", "color", "palette"}) ||
            !r.Field("slot", slot) || !r.Optional("name", name, slot) ||
            !NotEmpty(r, "name", name) || !r.Field("kind", kind, std::span(kKinds)) ||
            !r.Optional("x", x, 0.0f) || !r.Optional("y", y, 0.0f) ||
            !r.Optional("rotation", rotation, 0.0f) || !r.Optional("color", color, std::string()) ||
            !r.Optional("palette", palette, std::string())) {
            return false;
        }
        // A polygon gets its shape from points and the other kinds from width and height; giving
        // the wrong sort is an error, so a value that would have no effect is reported.
        if (kind == AttachmentKind::Polygon) {
            if (r.Has("width") || r.Has("height"))
                return r.Fail(r.Has("width") ? "width" : "height", "not used by a polygon");
            if (!r.Field("points", points))
                return false;
            if (points.size() < 3)
                return r.Fail("points", fmt::format("has {} points; a polygon needs at least 3",
                                                    points.size()));
            for (std::size_t i = 0; i < points.size(); ++i) {
                // SkeletonData::Read takes p[0] and p[1] of each point without looking at the
                // length, and relies on this check.
                if (points[i].size() != 2)
                    return r.Fail(fmt::format("points[{}]", i), "expected [x, y]");
            }
        } else {
            if (r.Has("points"))
                return r.Fail("points", "only polygons have points");
            if (!r.Field("width", width) || !r.Field("height", height))
                return false;
            // Written as "not greater than 0" so that NaN is refused along with 0 and negative
            // sizes; "width <= 0" would let NaN through.
            if (!(width > 0))
                return r.Fail("width", fmt::format("{} is not positive", width));
            if (!(height > 0))
                return r.Fail("height", fmt::format("{} is not positive", height));
        }
        const bool hasColor = r.Has("color"), hasPalette = r.Has("palette");
        // Bounding boxes must have no colour source, while drawn kinds need exactly one of them.
        // Equal flags below mean both or neither, and the message tells which.
        if (kind == AttachmentKind::BoundingBox) {
            if (hasColor || hasPalette)
                return r.Fail(hasColor ? "color" : "palette", "a bounding box is not drawn");
        } else if (hasColor == hasPalette) {
            return r.Fail(hasColor ? "palette" : "color",
                          hasColor ? "give either a colour or a palette key, not both"
                                   : "missing (or a \"palette\" key)");
        }
        // The text is parsed here only to validate it; SkeletonData::Read parses it again and
        // dereferences the result without a test.
        if (hasColor && !ParseColor(color))
            return r.Fail("color", fmt::format("\"{}\" is not #rrggbb or #rrggbbaa", color));
        return true;
    }
};

struct RawPartScale {
    // Per-skin scale factors for one bone. An axis left out stays at 1, so {"bone": "arm", "x":
    // 1.2} changes x alone.
    std::string bone;
    float x = 1, y = 1;

    bool Read(RecordReader& r) {
        if (!KnownFields(r, {"bone", "x", "y"}) || !r.Field("bone", bone) ||
            !r.Optional("x", x, 1.0f) || !r.Optional("y", y, 1.0f)) {
            return false;
        }
        // As with sizes, this form refuses NaN as well as 0 and negative factors.
        if (!(x > 0))
            return r.Fail("x", fmt::format("{} is not positive", x));
        if (!(y > 0))
            return r.Fail("y", fmt::format("{} is not positive", y));
        return true;
    }
};

struct RawSkin {
    // Both lists may be left out, so a skin can consist of attachments, of bone scales, or of just
    // its name.
    std::string name;
    std::vector<RawAttachment> attachments;
    std::vector<RawPartScale> scales;

    bool Read(RecordReader& r) {
        return KnownFields(r, {"name", "attachments", "scales"}) && r.Field("name", name) &&
               NotEmpty(r, "name", name) && r.Optional("attachments", attachments, {}) &&
               r.Optional("scales", scales, {});
    }
};

struct RawBoneKey {
    float time = 0;
    // One optional per channel, in kChannelNames order. An empty one means the key says nothing
    // about that channel, which differs from setting it to 0.
    std::array<std::optional<float>, 5> values;

    bool Read(RecordReader& r) {
        if (!KnownFields(r, {"time", "x", "y", "rotation", "scaleX", "scaleY"}) ||
            !r.Field("time", time)) {
            return false;
        }
        for (std::size_t c = 0; c < kChannelNames.size(); ++c) {
            // Skipping an absent channel leaves its optional empty, so no default value slips into
            // the timeline as if it had been keyed.
            if (!r.Has(kChannelNames[c]))
                continue;
            float v = 0;
            if (!r.Field(kChannelNames[c], v))
                return false;
            values[c] = v;
        }
        return true;
    }
};

// Key times: not negative and strictly increasing (non-decreasing when `ties`).
template <class Key>
bool CheckTimes(RecordReader& r, std::string_view list, const std::vector<Key>& keys, bool ties) {
    // With ties off, times 0, 0.5, 0.5 fail at index 2; with ties on they pass, while 0, 0.5, 0.4
    // fails either way. The field name carries the index, so the error points at the exact key.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const float t = keys[i].time;
        const std::string field = fmt::format("{}[{}].time", list, i);
        if (t < 0)
            return r.Fail(field, fmt::format("negative time {}", t));
        if (i > 0) {
            const float before = keys[i - 1].time;
            if (ties ? t < before : t <= before)
                return r.Fail(field, fmt::format("{} is not after the previous key's {}; keys "
                                                 "must be in time order",
                                                 t, before));
        }
    }
    return true;
}

struct RawBoneTimeline {
    std::string bone;
    std::vector<RawBoneKey> keys;

    bool Read(RecordReader& r) {
        if (!KnownFields(r, {"bone", "keys"}) || !r.Field("bone", bone) || !r.Field("keys", keys))
            return false;
        // Later code calls keys.back() to find the last key time, which needs at least one key.
        if (keys.empty())
            return r.Fail("keys", "is empty");
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const auto& v = keys[i].values;
            // A key that sets no channel would leave no trace in the timelines, so it is reported
            // instead of being dropped.
            if (std::none_of(v.begin(), v.end(), [](const auto& c) { return c.has_value(); }))
                return r.Fail(fmt::format("keys[{}]", i),
                              "sets none of x, y, rotation, scaleX, scaleY");
        }
        // Ties are refused: two keys of one bone at the same time would leave its value there
        // ambiguous.
        return CheckTimes(r, "keys", keys, false);
    }
};

struct RawSlotKey {
    float time = 0;
    std::optional<std::string> attachment;  // empty optional: the key hides the slot

    bool Read(RecordReader& r) {
        if (!KnownFields(r, {"time", "attachment"}) || !r.Field("time", time))
            return false;
        // An explicit null is the "hide" key and returns with the optional still empty. Has is
        // asked first so that the index below isn't used on a missing field.
        if (r.Has("attachment") && r.Json()["attachment"].is_null())
            return true;
        std::string name;
        // An empty name is refused, so hiding a slot can't be written as "" by mistake.
        if (!r.Field("attachment", name) || !NotEmpty(r, "attachment", name))
            return false;
        attachment = std::move(name);
        return true;
    }
};

struct RawSlotTimeline {
    std::string slot;
    std::vector<RawSlotKey> keys;

    bool Read(RecordReader& r) {
        if (!KnownFields(r, {"slot", "keys"}) || !r.Field("slot", slot) || !r.Field("keys", keys))
            return false;
        // As for bones, keys.back() is used later, so an empty list must not get through.
        if (keys.empty())
            return r.Fail("keys", "is empty");
        return CheckTimes(r, "keys", keys, false);
    }
};

struct RawEvent {
    // Read straight into the final event type, as it holds no names to resolve. The int, float and
    // string values are optional and default to 0, 0 and empty.
    AnimationEvent event;

    bool Read(RecordReader& r) {
        return KnownFields(r, {"time", "name", "int", "float", "string"}) &&
               r.Field("time", event.time) && r.Field("name", event.name) &&
               NotEmpty(r, "name", event.name) && r.Optional("int", event.intValue, 0) &&
               r.Optional("float", event.floatValue, 0.0f) &&
               r.Optional("string", event.stringValue, std::string());
    }
};

struct RawAnimation {
    std::string name;
    // Optional so that "not given" can be told from an explicit 0; when not given, the length is
    // worked out from the keys.
    std::optional<float> duration;
    std::vector<RawBoneTimeline> bones;
    std::vector<RawSlotTimeline> slots;
    std::vector<RawEvent> events;

    bool Read(RecordReader& r) {
        if (!KnownFields(r, {"name", "duration", "bones", "slots", "events"}) ||
            !r.Field("name", name) || !NotEmpty(r, "name", name) ||
            !r.Optional("bones", bones, {}) || !r.Optional("slots", slots, {}) ||
            !r.Optional("events", events, {})) {
            return false;
        }
        if (r.Has("duration")) {
            float d = 0;
            if (!r.Field("duration", d))
                return false;
            if (d < 0)
                return r.Fail("duration", fmt::format("negative duration {}", d));
            duration = d;
        }
        // CheckTimes reads a time member directly on each element, but RawEvent keeps it inside
        // its event, so the events are copied out first.
        std::vector<AnimationEvent> keyed;
        for (const RawEvent& e : events)
            keyed.push_back(e.event);
        // Ties are allowed here: several events may fire at the same moment, and they keep their
        // written order.
        return CheckTimes(r, "events", keyed, true);
    }
};

struct RawSkeleton {
    std::vector<RawBone> bones;
    std::vector<RawSlot> slots;
    std::vector<RawSkin> skins;
    std::vector<RawAnimation> animations;

    bool Read(RecordReader& r) {
        // "palette" is accepted here but read by SkeletonData::Read, because its keys are free
        // names and not a fixed set of fields.
        if (!KnownFields(r, {"palette", "bones", "slots", "skins", "animations"}) ||
            !r.Field("bones", bones) || !r.Optional("slots", slots, {}) ||
            !r.Optional("skins", skins, {}) || !r.Optional("animations", animations, {})) {
            return false;
        }
        return !bones.empty() || r.Fail("bones", "a skeleton needs at least one bone");
    }
};

}  // namespace

// Appends to the tables without clearing them, so it expects a newly made object. On failure it
// returns at once and leaves the object partly filled, which is why Parse discards it.
bool SkeletonData::Read(RecordReader& r) {
    source_ = r.Source();
    RawSkeleton raw;
    if (!raw.Read(r))
        return false;

    // Palette: key → default colour.
    if (r.Has("palette")) {
        const nlohmann::json& palette = r.Json()["palette"];
        if (!palette.is_object())
            return r.Fail("palette", "expected an object of key → \"#rrggbb\"");
        for (const auto& item : palette.items()) {
            const std::string field = "palette." + item.key();
            if (item.key().empty())
                return r.Fail(field, "empty palette key");
            if (!item.value().is_string())
                return r.Fail(field, "expected a colour string \"#rrggbb\"");
            // get_ref throws on a value of another type, so the is_string test above has to come
            // first.
            const auto color = ParseColor(item.value().get_ref<const std::string&>());
            if (!color)
                return r.Fail(field, "not #rrggbb or #rrggbbaa");
            // The size before the push is the index the new entry will get; attachments store this
            // index to find their colour.
            paletteIndex_[item.key()] = static_cast<int>(palette_.size());
            palette_.push_back({item.key(), *color});
        }
    }

    // Bones: names unique, parents known, no cycles; stored parents first.
    Index rawIndex;
    for (std::size_t i = 0; i < raw.bones.size(); ++i) {
        // emplace refuses a name that is already there, which is how duplicates show up. The map
        // holds positions in the record, not the stored order worked out further down.
        if (!rawIndex.emplace(raw.bones[i].name, static_cast<int>(i)).second)
            return r.Fail(fmt::format("bones[{}].name", i),
                          fmt::format("duplicate bone '{}'", raw.bones[i].name));
    }
    // Parent of each bone as a record position; -1 stays for roots. All names are known by now, so
    // a parent may come later in the list than its child.
    std::vector<int> rawParent(raw.bones.size(), -1);
    for (std::size_t i = 0; i < raw.bones.size(); ++i) {
        const std::string& parent = raw.bones[i].parent;
        if (parent.empty())
            continue;
        const int p = Lookup(rawIndex, parent);
        if (p < 0)
            return r.Fail(fmt::format("bones[{}].parent", i),
                          fmt::format("unknown bone '{}'", parent));
        rawParent[i] = p;
    }
    for (std::size_t i = 0; i < raw.bones.size(); ++i) {
        // A chain longer than the bone count has come round again.
        int at = static_cast<int>(i);
        std::string chain = raw.bones[i].name;
        // With a under b and b under a, the walk from a builds "a -> b -> a" and fails on
        // returning to its start. A bone that only leads into a loop never meets itself again; the
        // step limit ends its walk, and the loop is reported when the outer loop starts from one
        // of its members.
        for (std::size_t steps = 0; at >= 0 && steps <= raw.bones.size(); ++steps) {
            at = rawParent[at];
            if (at < 0)
                break;
            chain += " -> " + raw.bones[at].name;
            if (at == static_cast<int>(i))
                return r.Fail(
                    fmt::format("bones[{}].parent", i),
                    fmt::format("bone '{}' is its own ancestor ({})", raw.bones[i].name, chain));
        }
    }
    std::vector<int> order;  // raw index of each stored bone
    // The reverse of order: the stored index of each record position, or -1 while the bone isn't
    // placed yet.
    std::vector<int> stored(raw.bones.size(), -1);
    for (std::size_t i = 0; i < raw.bones.size(); ++i) {
        std::vector<int> pending;
        // Climbs from the bone to the first ancestor already placed, or past the root. This ends
        // only because cycles were ruled out above.
        for (int at = static_cast<int>(i); at >= 0 && stored[at] < 0; at = rawParent[at])
            pending.push_back(at);
        // Placing the climbed chain backwards puts parents before children. For hand (under arm),
        // arm (under body), body, the first pass collects hand, arm, body and stores body as 0,
        // arm as 1 and hand as 2.
        for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
            stored[*it] = static_cast<int>(order.size());
            order.push_back(*it);
        }
    }
    for (int rawIndexOf : order) {
        const RawBone& b = raw.bones[rawIndexOf];
        BoneData bone;
        bone.name = b.name;
        bone.index = static_cast<int>(bones_.size());
        // Translates the parent from record position to stored index. The order guarantees that it
        // is smaller than the bone's own, so one forward pass over the bones meets each parent
        // first.
        bone.parent = rawParent[rawIndexOf] < 0 ? -1 : stored[rawParent[rawIndexOf]];
        bone.setup = b.setup;
        bone.length = b.length;
        boneIndex_[bone.name] = bone.index;
        bones_.push_back(std::move(bone));
    }

    // Slots.
    for (std::size_t i = 0; i < raw.slots.size(); ++i) {
        const RawSlot& s = raw.slots[i];
        if (slotIndex_.count(s.name))
            return r.Fail(fmt::format("slots[{}].name", i),
                          fmt::format("duplicate slot '{}'", s.name));
        const int bone = BoneIndex(s.bone);
        if (bone < 0)
            return r.Fail(fmt::format("slots[{}].bone", i),
                          fmt::format("unknown bone '{}'", s.bone));
        slotIndex_[s.name] = static_cast<int>(slots_.size());
        // Slots keep their record order, so raw.slots[i] and slots_[i] are the same slot; the
        // default attachment step below depends on that. The -1 means no attachment until then.
        slots_.push_back({s.name, static_cast<int>(slots_.size()), bone, -1});
    }

    // Skins, interning attachment names; `defined` is every (slot, name id) some skin has.
    auto intern = [this](const std::string& name) {
        // The size before insertion is the next free id, and emplace ignores it when the name
        // exists. Names head, arm, head get ids 0, 1, 0, so one name has one id across skins and
        // slots.
        const auto [it, added] =
            attachmentIds_.emplace(name, static_cast<int>(attachmentNames_.size()));
        if (added)
            attachmentNames_.push_back(name);
        return it->second;
    };
    // Filled from all the skins, so the checks below ask whether some skin has the attachment, not
    // whether a particular one does.
    std::set<std::pair<int, int>> defined;
    for (std::size_t k = 0; k < raw.skins.size(); ++k) {
        const RawSkin& rs = raw.skins[k];
        if (skinIndex_.count(rs.name))
            return r.Fail(fmt::format("skins[{}].name", k),
                          fmt::format("duplicate skin '{}'", rs.name));
        SkinData skin;
        skin.name = rs.name;
        // One list for each slot, even where the skin has nothing for it, so bySlot can be indexed
        // by slot without a size check.
        skin.bySlot.resize(slots_.size());
        for (std::size_t i = 0; i < rs.attachments.size(); ++i) {
            const RawAttachment& ra = rs.attachments[i];
            const std::string at = fmt::format("skins[{}].attachments[{}]", k, i);
            const int slot = SlotIndex(ra.slot);
            if (slot < 0)
                return r.Fail(at + ".slot",
                              fmt::format("unknown slot '{}' (skin '{}')", ra.slot, rs.name));
            AttachmentData a;
            a.name = ra.name;
            a.nameId = intern(ra.name);
            a.slot = slot;
            // Only the same name in the same slot of the same skin is a duplicate. Another skin
            // may reuse the name, and then shares its id, so a slot key can refer to either
            // version.
            if (skin.Find(slot, a.nameId))
                return r.Fail(at + ".name",
                              fmt::format("duplicate attachment '{}' for slot '{}' (skin '{}')",
                                          ra.name, ra.slot, rs.name));
            a.kind = ra.kind;
            a.width = ra.width;
            a.height = ra.height;
            a.x = ra.x;
            a.y = ra.y;
            a.rotation = ra.rotation;
            for (const auto& p : ra.points)
                a.points.push_back({p[0], p[1]});
            // The dereference relies on RawAttachment::Read having refused colours that don't
            // parse.
            if (!ra.color.empty())
                a.color = *ParseColor(ra.color);
            if (!ra.palette.empty()) {
                a.paletteIndex = PaletteIndex(ra.palette);
                if (a.paletteIndex < 0)
                    return r.Fail(at + ".palette",
                                  fmt::format("palette key '{}' is not in the skeleton's palette",
                                              ra.palette));
                a.paletteKey = ra.palette;
                // The palette's default colour is copied in beside the index, so the attachment
                // has a usable colour even where the palette isn't consulted.
                a.color = palette_[a.paletteIndex].color;
            }
            defined.emplace(slot, a.nameId);
            // The index is taken before the push below, so it is the position the attachment is
            // about to get; swapping the two lines would shift it by one.
            skin.bySlot[slot].push_back(static_cast<int>(skin.attachments.size()));
            skin.attachments.push_back(std::move(a));
        }
        for (std::size_t i = 0; i < rs.scales.size(); ++i) {
            const int bone = BoneIndex(rs.scales[i].bone);
            if (bone < 0)
                return r.Fail(
                    fmt::format("skins[{}].scales[{}].bone", k, i),
                    fmt::format("unknown bone '{}' (skin '{}')", rs.scales[i].bone, rs.name));
            skin.scales.push_back({bone, {rs.scales[i].x, rs.scales[i].y}});
        }
        skinIndex_[skin.name] = static_cast<int>(skins_.size());
        skins_.push_back(std::move(skin));
    }
    // The id of `name` when some skin defines it for `slot`, else -1.
    auto definedId = [&](int slot, const std::string& name) {
        const int id = AttachmentId(name);
        // Both tests are needed: a name can have an id because another slot uses it and still be
        // undefined for this slot.
        return id >= 0 && defined.count({slot, id}) ? id : -1;
    };
    // Runs after the skins, because only then is it known which attachments exist for each slot.
    for (std::size_t i = 0; i < raw.slots.size(); ++i) {
        const std::string& name = raw.slots[i].attachment;
        if (name.empty())
            continue;
        slots_[i].attachment = definedId(static_cast<int>(i), name);
        if (slots_[i].attachment < 0)
            return r.Fail(
                fmt::format("slots[{}].attachment", i),
                fmt::format("no skin has attachment '{}' for slot '{}'", name, raw.slots[i].name));
    }

    // Animations.
    for (std::size_t a = 0; a < raw.animations.size(); ++a) {
        const RawAnimation& ra = raw.animations[a];
        const std::string at = fmt::format("animations[{}]", a);
        const std::string which = fmt::format("(animation '{}')", ra.name);
        if (animationIndex_.count(ra.name))
            return r.Fail(at + ".name", fmt::format("duplicate animation '{}'", ra.name));
        AnimationClip clip;
        clip.name = ra.name;
        // Latest time of any key or event seen so far; it becomes the duration when none is given.
        float last = 0;
        std::set<int> animatedBones, animatedSlots;
        for (std::size_t t = 0; t < ra.bones.size(); ++t) {
            const RawBoneTimeline& rt = ra.bones[t];
            const std::string field = fmt::format("{}.bones[{}].bone", at, t);
            const int bone = BoneIndex(rt.bone);
            if (bone < 0)
                return r.Fail(field, fmt::format("unknown bone '{}' {}", rt.bone, which));
            // A second timeline for the same bone would give its channels two competing sets of
            // keys, so it is refused and not merged.
            if (!animatedBones.insert(bone).second)
                return r.Fail(field, fmt::format("bone '{}' has two timelines {}", rt.bone, which));
            // Splits the bone's keys into one timeline per channel, keeping only keys that set it.
            // Keys at 0 with x, and at 0.5 with x and rotation, give an x timeline with times 0
            // and 0.5 and a rotation timeline with 0.5 alone.
            for (std::size_t c = 0; c < kChannelNames.size(); ++c) {
                BoneTimeline timeline;
                timeline.bone = bone;
                timeline.channel = static_cast<BoneChannel>(c);
                for (const RawBoneKey& key : rt.keys) {
                    if (!key.values[c])
                        continue;
                    timeline.times.push_back(key.time);
                    timeline.values.push_back(*key.values[c]);
                }
                // Channels without a key get no timeline, so the clip holds entries only for what
                // it animates.
                if (!timeline.times.empty())
                    clip.bones.push_back(std::move(timeline));
            }
            // The last key has the greatest time, since the times were checked to increase, and
            // the list was checked not to be empty.
            last = std::max(last, rt.keys.back().time);
        }
        for (std::size_t t = 0; t < ra.slots.size(); ++t) {
            const RawSlotTimeline& rt = ra.slots[t];
            const std::string field = fmt::format("{}.slots[{}]", at, t);
            const int slot = SlotIndex(rt.slot);
            if (slot < 0)
                return r.Fail(field + ".slot", fmt::format("unknown slot '{}' {}", rt.slot, which));
            if (!animatedSlots.insert(slot).second)
                return r.Fail(field + ".slot",
                              fmt::format("slot '{}' has two timelines {}", rt.slot, which));
            SlotTimeline timeline;
            timeline.slot = slot;
            for (std::size_t k = 0; k < rt.keys.size(); ++k) {
                const RawSlotKey& key = rt.keys[k];
                // kNone stays for a key that hides the slot; a named attachment replaces it with
                // an id.
                int id = SlotTimeline::kNone;
                if (key.attachment) {
                    id = definedId(slot, *key.attachment);
                    if (id < 0)
                        return r.Fail(fmt::format("{}.keys[{}].attachment", field, k),
                                      fmt::format("no skin has attachment '{}' for slot '{}' {}",
                                                  *key.attachment, rt.slot, which));
                }
                timeline.times.push_back(key.time);
                timeline.attachments.push_back(id);
            }
            last = std::max(last, rt.keys.back().time);
            clip.slots.push_back(std::move(timeline));
        }
        for (const RawEvent& e : ra.events) {
            clip.events.push_back(e.event);
            last = std::max(last, e.event.time);
        }
        // Without a given duration, a last key at 0.4 and an event at 0.6 make the clip 0.6 long;
        // with no keys or events it is 0.
        clip.duration = ra.duration.value_or(last);
        // A duration longer than the last key, or equal to it, is fine; only a key or event beyond
        // the end is an error.
        if (ra.duration && last > *ra.duration) {
            // Name the first key that lies past the end.
            auto late = [&](float t) { return t > *ra.duration; };
            // The starting text doubles as a "nothing found yet" mark: the loops below run only
            // while field still holds it, so the first late key in the order bones, slots, events
            // is the one reported.
            std::string field = at + ".duration";
            for (std::size_t t = 0; t < ra.bones.size() && field == at + ".duration"; ++t) {
                for (std::size_t k = 0; k < ra.bones[t].keys.size(); ++k) {
                    if (late(ra.bones[t].keys[k].time)) {
                        field = fmt::format("{}.bones[{}].keys[{}].time", at, t, k);
                        break;
                    }
                }
            }
            for (std::size_t t = 0; t < ra.slots.size() && field == at + ".duration"; ++t) {
                for (std::size_t k = 0; k < ra.slots[t].keys.size(); ++k) {
                    if (late(ra.slots[t].keys[k].time)) {
                        field = fmt::format("{}.slots[{}].keys[{}].time", at, t, k);
                        break;
                    }
                }
            }
            for (std::size_t k = 0; k < ra.events.size() && field == at + ".duration"; ++k) {
                if (late(ra.events[k].event.time))
                    field = fmt::format("{}.events[{}].time", at, k);
            }
            return r.Fail(field,
                          fmt::format("time is past the duration {} {}", *ra.duration, which));
        }
        animationIndex_[clip.name] = static_cast<int>(animations_.size());
        animations_.push_back(std::move(clip));
    }
    return true;
}

std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view json, std::string source) {
    // The last argument turns parse exceptions off; bad input gives a discarded value, which is
    // tested next.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        Log::Error("SkeletonData: {}: not valid JSON", source);
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    RecordReader reader(doc, std::move(source));
    // Read runs only if the reader accepted the document itself.
    const bool read = reader.Ok() && data->Read(reader);
    if (!reader.Ok()) {
        Log::Error("SkeletonData: {}", reader.Error());
        return nullptr;
    }
    // Catches a Read that returned false without an error recorded in the reader, so rejected data
    // isn't handed out.
    if (!read) {
        Log::Error("SkeletonData: {}: rejected", reader.Source());
        return nullptr;
    }
    return data;
}

// Null for an unknown name. The pointer leads into this object's own list, so it is good only
// while the SkeletonData is alive.
const SkinData* SkeletonData::FindSkin(std::string_view name) const {
    const int i = Lookup(skinIndex_, name);
    return i < 0 ? nullptr : &skins_[i];
}

// Works as FindSkin does: null when no animation has the name, otherwise a pointer that lives as
// long as this object.
const AnimationClip* SkeletonData::FindAnimation(std::string_view name) const {
    const int i = Lookup(animationIndex_, name);
    return i < 0 ? nullptr : &animations_[i];
}

}  // namespace eng

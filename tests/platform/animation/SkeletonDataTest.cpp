/*
 * Checks how JSON rig documents turn into SkeletonData, either through Resources, which loads an
 * asset from a scratch folder, or through SkeletonData::Parse, which takes the text and a name to
 * use in messages. A failed load shows up as a null pointer plus a logged error, so the tests pair
 * the returned pointer with a LogCapture. The malformed-record test edits fresh copies of
 * test::kTinyRig by array index, which ties its table to the order of bones, slots, skins and
 * animations in that rig.
 */
#include "platform/animation/SkeletonData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/animation/AnimationTestRig.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace eng {
namespace {

using nlohmann::json;

TEST(SkeletonDataTest, LoadsTheRigThroughResources) {
    test::ScratchAssets assets;
    assets.Write("Skeletons/Tiny", test::kTinyRig);
    // Rooted at the scratch folder, so the path given to Load is the same extensionless one given
    // to Write.
    Resources resources(assets.Root());
    // Must exist before the load: the assertion below prints its first message on failure, and the
    // last check of the test needs it to have seen every lookup.
    LogCapture log;
    const auto data = resources.Load<SkeletonData>("Skeletons/Tiny");
    ASSERT_NE(data, nullptr) << (log.Entries().empty() ? "" : log.Entries().front().message);

    ASSERT_EQ(data->Bones().size(), 4u);
    // A parent is held as an index into Bones(), not as a name, so it is compared with the result
    // of BoneIndex.
    EXPECT_EQ(data->Bones()[data->BoneIndex("hand")].parent, data->BoneIndex("arm"));
    EXPECT_FLOAT_EQ(data->Bones()[data->BoneIndex("arm")].length, 2);
    EXPECT_FLOAT_EQ(data->Bones()[data->BoneIndex("root")].setup.scaleX, 1);

    const SkinData* normal = data->FindSkin("normal");
    ASSERT_NE(normal, nullptr);
    const int arm = data->SlotIndex("arm");
    // Skins are searched by slot index and attachment id. The "normal" and "super" skins both
    // answer to the same pair here, one with a capsule and the other with a polygon, which is what
    // lets a skin change swap the shape.
    const AttachmentData* capsule = normal->Find(arm, data->AttachmentId("arm"));
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->name, "arm");  // defaults to the slot's name
    EXPECT_EQ(capsule->kind, AttachmentKind::Capsule);
    EXPECT_EQ(capsule->paletteKey, "skin");
    // Colour bytes are divided by 255, so a green of 128 becomes about 0.502 and not 0.5.
    EXPECT_EQ(capsule->color, (Color{1, 128 / 255.0f, 0, 1}));
    const AttachmentData* polygon = data->FindSkin("super")->Find(arm, data->AttachmentId("arm"));
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->points.size(), 3u);
    // -1 marks a slot that shows nothing in the setup pose.
    EXPECT_EQ(data->Slots()[data->SlotIndex("fist-hit")].attachment, -1);

    const AnimationClip* attack = data->FindAnimation("Attack");
    ASSERT_NE(attack, nullptr);
    EXPECT_FLOAT_EQ(attack->duration, 0.5f);
    ASSERT_EQ(attack->events.size(), 2u);
    EXPECT_EQ(attack->events[0].name, "hit");
    EXPECT_EQ(attack->events[0].intValue, 7);
    EXPECT_FLOAT_EQ(attack->events[0].floatValue, 1.5f);
    EXPECT_EQ(attack->events[0].stringValue, "fist");
    // An unknown animation name gives null without logging, as the empty log on the next line
    // confirms.
    EXPECT_EQ(data->FindAnimation("Nope"), nullptr);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(SkeletonDataTest, BonesAreStoredParentsFirstAndDurationDefaultsToTheLastKey) {
    // The bones are listed child before parent, hand then arm then root, so keeping the document's
    // order would fail the checks below. The animation leaves out its duration on purpose.
    const auto data = SkeletonData::Parse(R"({
        "bones": [{"name": "hand", "parent": "arm"}, {"name": "arm", "parent": "root"},
                  {"name": "root"}, {"name": "tail", "parent": "root"}],
        "animations": [{"name": "Wave",
                        "bones": [{"bone": "hand", "keys": [{"time": 0.4, "rotation": 5}]}],
                        "events": [{"time": 0.7, "name": "done"}]}]})",
                                          "Order");
    ASSERT_NE(data, nullptr);
    // With each parent at a lower index than its child, one forward pass over the bones meets a
    // parent before anything that hangs from it. The root is checked too, so its parent index must
    // also be lower than its own.
    for (const auto& bone : data->Bones())
        EXPECT_LT(bone.parent, bone.index) << bone.name;
    EXPECT_LT(data->BoneIndex("arm"), data->BoneIndex("hand"));
    // The last key is sought across bone keys and events together: the bone key ends at 0.4 and
    // the event at 0.7, so 0.7 wins.
    EXPECT_FLOAT_EQ(data->FindAnimation("Wave")->duration, 0.7f);
}

// Each case breaks a valid record in one way; the load must fail with one error that names the
// file and the field.
TEST(SkeletonDataTest, MalformedRecordsFailNamingFileAndField) {
    struct Case {
        const char* name;
        // Edits a parsed copy of the valid rig in place.
        std::function<void(json&)> breakIt;
        // The full path of the offending field from the document's root, with array positions in
        // brackets.
        const char* field;
        // Only a part of the expected text, searched for anywhere in the logged message.
        const char* message;
    };
    // Each index below relies on the layout of test::kTinyRig. Reordering or removing records
    // there can make a case break another record than the one it names, so change the two
    // together.
    const Case cases[] = {
        {"slot on a missing bone", [](json& d) { d["slots"][0]["bone"] = "torso"; },
         "slots[0].bone", "unknown bone 'torso'"},
        {"missing parent", [](json& d) { d["bones"][3]["parent"] = "forearm"; }, "bones[3].parent",
         "unknown bone 'forearm'"},
        {"cycle",
         [](json& d) {
             d["bones"][0]["parent"] = "hand";  // root → hand → arm → body → root
         },
         "bones[0].parent", "is its own ancestor"},
        {"own parent", [](json& d) { d["bones"][1]["parent"] = "body"; }, "bones[1].parent",
         "is its own ancestor"},
        {"duplicate bone", [](json& d) { d["bones"][2]["name"] = "body"; }, "bones[2].name",
         "duplicate bone 'body'"},
        {"no bones", [](json& d) { d["bones"] = json::array(); }, "bones", "at least one bone"},
        {"mistyped field", [](json& d) { d["bones"][1]["y"] = "up"; }, "bones[1].y",
         "expected a number"},
        {"misspelt field", [](json& d) { d["bones"][1]["rotaton"] = 3; }, "bones[1].rotaton",
         "unknown field"},
        {"keys out of order",
         [](json& d) { d["animations"][0]["bones"][0]["keys"][1]["time"] = 0; },
         "animations[0].bones[0].keys[1].time", "not after the previous key"},
        {"negative key time",
         [](json& d) { d["animations"][1]["bones"][1]["keys"][0]["time"] = -0.1; },
         "animations[1].bones[1].keys[0].time", "negative time"},
        {"key past the duration",
         [](json& d) { d["animations"][1]["bones"][1]["keys"][1]["time"] = 0.6; },
         "animations[1].bones[1].keys[1].time", "past the duration"},
        {"event past the duration", [](json& d) { d["animations"][1]["events"][1]["time"] = 2; },
         "animations[1].events[1].time", "past the duration"},
        {"events out of order", [](json& d) { d["animations"][0]["events"][1]["time"] = 0.1; },
         "animations[0].events[1].time", "not after the previous key"},
        {"negative duration", [](json& d) { d["animations"][2]["duration"] = -1; },
         "animations[2].duration", "negative duration"},
        {"key setting nothing",
         [](json& d) {
             // nlohmann reads a braced list of pairs that start with strings as an object, so this
             // key becomes {"time": 1}: a time with nothing to set at it.
             d["animations"][0]["bones"][0]["keys"][2] = {{"time", 1}};
         },
         "animations[0].bones[0].keys[2]", "sets none of"},
        {"timeline on a missing bone",
         [](json& d) { d["animations"][0]["bones"][0]["bone"] = "leg"; },
         "animations[0].bones[0].bone", "unknown bone 'leg' (animation 'Idle')"},
        {"timeline on a missing slot",
         [](json& d) { d["animations"][1]["slots"][0]["slot"] = "kick-hit"; },
         "animations[1].slots[0].slot", "unknown slot 'kick-hit'"},
        {"keyed attachment no skin has",
         [](json& d) { d["animations"][1]["slots"][0]["keys"][0]["attachment"] = "kick"; },
         "animations[1].slots[0].keys[0].attachment", "no skin has attachment 'kick'"},
        {"default attachment no skin has", [](json& d) { d["slots"][2]["attachment"] = "fist"; },
         "slots[2].attachment", "no skin has attachment 'fist'"},
        {"attachment on a missing slot",
         [](json& d) { d["skins"][1]["attachments"][0]["slot"] = "head"; },
         "skins[1].attachments[0].slot", "unknown slot 'head'"},
        {"unknown palette key",
         [](json& d) { d["skins"][1]["attachments"][0]["palette"] = "hair"; },
         "skins[1].attachments[0].palette", "palette key 'hair'"},
        {"colour and palette",
         [](json& d) { d["skins"][1]["attachments"][0]["color"] = "#ffffff"; },
         "skins[1].attachments[0].palette", "not both"},
        {"bad colour", [](json& d) { d["skins"][2]["attachments"][0]["color"] = "#12345"; },
         "skins[2].attachments[0].color", "not #rrggbb"},
        {"bad palette colour", [](json& d) { d["palette"]["skin"] = "orange"; }, "palette.skin",
         "not #rrggbb"},
        {"unknown kind", [](json& d) { d["skins"][1]["attachments"][0]["kind"] = "star"; },
         "skins[1].attachments[0].kind", "unknown name \"star\""},
        {"polygon of two points",
         [](json& d) {
             // The inner pairs start with numbers, so this becomes an array of two arrays and not
             // an object.
             d["skins"][2]["attachments"][1]["points"] = {{0, 0}, {1, 1}};
         },
         "skins[2].attachments[1].points", "at least 3"},
        {"box without size", [](json& d) { d["skins"][0]["attachments"][0].erase("height"); },
         "skins[0].attachments[0].height", "missing"},
        {"zero width", [](json& d) { d["skins"][0]["attachments"][0]["width"] = 0; },
         "skins[0].attachments[0].width", "not positive"},
        {"part scale of a missing bone",
         [](json& d) { d["skins"][3]["scales"][0]["bone"] = "leg"; }, "skins[3].scales[0].bone",
         "unknown bone 'leg' (skin 'wide')"},
        {"flat part scale", [](json& d) { d["skins"][3]["scales"][0]["y"] = 0; },
         "skins[3].scales[0].y", "not positive"},
        {"duplicate skin", [](json& d) { d["skins"][2]["name"] = "normal"; }, "skins[2].name",
         "duplicate skin 'normal'"},
        {"duplicate animation", [](json& d) { d["animations"][3]["name"] = "Spin"; },
         "animations[3].name", "duplicate animation 'Spin'"},
    };
    test::ScratchAssets assets;
    // One Resources serves all the cases, which is why each case writes to its own path: no load
    // can be answered by an earlier case's document.
    Resources resources(assets.Root());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed afresh for every case, so that edits don't pile up and each document has a single
        // fault.
        json doc = json::parse(test::kTinyRig);
        c.breakIt(doc);
        const std::string path = std::string("Broken/") + c.name;
        // Keeps the path that Write returns, because the error must name this file and not just
        // the resource path.
        const std::string file = assets.Write(path, doc.dump(2)).string();
        // Scoped to one pass of the loop, so the count below covers this case's load alone.
        LogCapture log;
        EXPECT_EQ(resources.Load<SkeletonData>(path), nullptr);
        // An ASSERT, since the next line reads entry 0. Exactly one entry also means that a bad
        // field must not set off follow-up errors.
        ASSERT_EQ(log.Entries().size(), 1u);
        const std::string& message = log.Entries()[0].message;
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
        // The closing quote and colon pin the whole field path: an expected "bones" can't be
        // satisfied by a message about 'bones[0].parent'.
        EXPECT_NE(message.find(file + ": field '" + c.field + "': "), std::string::npos) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

TEST(SkeletonDataTest, ParseReportsBadJsonWithoutThrowing) {
    LogCapture log;
    // Cut off inside an array, so the text fails as JSON before any field is looked at. The second
    // argument is the name that starts the logged message.
    EXPECT_EQ(SkeletonData::Parse("{\"bones\": [", "Cut"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cut: not valid JSON"));
    // Valid JSON of the wrong shape: it gets through the syntax stage and is refused because the
    // top level is an array.
    EXPECT_EQ(SkeletonData::Parse("[1, 2]", "Array"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Array: expected an object"));
}

TEST(SkeletonDataTest, GeneratedHumanoidRigLoads) {
    LogCapture log;
    // The rig is turned into text first, so it goes through the same parser as a rig read from
    // disk.
    const auto data = SkeletonData::Parse(test::MakeHumanoidRig().dump(), "Humanoid");
    ASSERT_NE(data, nullptr) << (log.Entries().empty() ? "" : log.Entries().front().message);
    // These totals mirror what MakeHumanoidRig builds and have to change along with it.
    EXPECT_EQ(data->Bones().size(), 20u);
    EXPECT_EQ(data->Animations().size(), 6u);
}

}  // namespace
}  // namespace eng

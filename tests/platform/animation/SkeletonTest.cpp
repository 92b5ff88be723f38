#include "platform/animation/Skeleton.h"

#include <gtest/gtest.h>

#include "platform/animation/AnimationTestRig.h"
#include "platform/log/Log.h"

namespace eng {
namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(Vector2 got, Vector2 want) {
    EXPECT_NEAR(got.x, want.x, kEps);
    EXPECT_NEAR(got.y, want.y, kEps);
}

// a: at (1, 0), turned 90°, stretched 2× along its x. b: 1 along a. c: at (1, 1) in b.
std::shared_ptr<const SkeletonData> Chain(float bScaleX) {
    const std::string doc = R"({"bones": [
        {"name": "a", "x": 1, "rotation": 90, "scaleX": 2},
        {"name": "b", "parent": "a", "x": 1, "scaleX": )" +
                            std::to_string(bScaleX) + R"(},
        {"name": "c", "parent": "b", "x": 1, "y": 1}]})";
    return SkeletonData::Parse(doc, "Chain");
}

TEST(SkeletonTest, WorldTransformsComposeParentRotationAndScale) {
    Skeleton skeleton(Chain(1));
    skeleton.UpdateWorldTransform();
    const Bone& a = *skeleton.FindBone("a");
    const Bone& b = *skeleton.FindBone("b");
    const Bone& c = *skeleton.FindBone("c");
    ExpectNear(a.WorldPosition(), {1, 0});
    // a's x axis points up and is 2 long: b lands 2 above a.
    ExpectNear(b.WorldPosition(), {1, 2});
    EXPECT_NEAR(b.WorldRotation(), 90, kEps);
    EXPECT_NEAR(b.WorldScaleX(), 2, kEps);
    EXPECT_NEAR(b.WorldScaleY(), 1, kEps);
    // c = b + R90·S(2,1)·(1, 1) = (1, 2) + (-1, 2).
    ExpectNear(c.WorldPosition(), {0, 4});
}

TEST(SkeletonTest, MirroredParentScaleFlipsTheChildSide) {
    Skeleton skeleton(Chain(-1));
    skeleton.UpdateWorldTransform();
    const Bone& b = *skeleton.FindBone("b");
    const Bone& c = *skeleton.FindBone("c");
    ExpectNear(b.WorldPosition(), {1, 2});
    // b's x axis now points down: c = (1, 2) + (-1, -2).
    ExpectNear(c.WorldPosition(), {0, 0});
    EXPECT_NEAR(b.WorldRotation(), -90, kEps);
    EXPECT_NEAR(b.WorldScaleX(), 2, kEps);
    EXPECT_NEAR(b.WorldScaleY(), -1, kEps);  // the mirror shows in the sign
    // The decomposition rebuilds the same matrix.
    const Affine2D rebuilt = Affine2D::FromTRS(b.world.x, b.world.y, b.WorldRotation(),
                                               b.WorldScaleX(), b.WorldScaleY());
    ExpectNear(rebuilt.Apply({0.3f, 0.7f}), b.world.Apply({0.3f, 0.7f}));
}

TEST(SkeletonTest, SkinsResolveThroughTheDefaultSkinAndRecolourThroughThePalette) {
    Skeleton skeleton(test::TinyRig());
    const int body = skeleton.Data().SlotIndex("body");
    const int fist = skeleton.Data().SlotIndex("fist-hit");
    // No skin yet: only the default skin's attachments can show, and body has none there.
    EXPECT_EQ(skeleton.GetAttachment(body), nullptr);

    ASSERT_TRUE(skeleton.SetSkin("normal"));
    const AttachmentData* box = skeleton.GetAttachment(body);
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->width, 1);
    EXPECT_EQ(skeleton.AttachmentColor(*box), (Color{0, 0, 1, 1}));
    ASSERT_TRUE(skeleton.SetPaletteColor("cloth", {0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(skeleton.AttachmentColor(*box), (Color{0.5f, 0.5f, 0.5f, 1}));

    ASSERT_TRUE(skeleton.SetSkin("super"));
    ASSERT_NE(skeleton.GetAttachment(body), nullptr);
    EXPECT_FLOAT_EQ(skeleton.GetAttachment(body)->width, 1.2f);
    EXPECT_EQ(skeleton.AttachmentColor(*skeleton.GetAttachment(body)), (Color{1, 1, 0, 1}));

    // A hit box lives in the default skin and shows whatever the skin.
    ASSERT_TRUE(skeleton.SetAttachment("fist-hit", "fist-hit"));
    ASSERT_NE(skeleton.GetAttachment(fist), nullptr);
    EXPECT_TRUE(skeleton.GetAttachment(fist)->IsBoundingBox());
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(skeleton.GetAttachment(fist), nullptr);
}

// A look put together from parts: each layer covers only the slots it has, the newest wins, and
// a new base skin starts over.
TEST(SkeletonTest, LayeredSkinsOverrideOnlyTheirOwnSlots) {
    Skeleton skeleton(test::TinyRig());
    const int body = skeleton.Data().SlotIndex("body");
    const int arm = skeleton.Data().SlotIndex("arm");
    ASSERT_TRUE(skeleton.SetSkin("normal"));
    ASSERT_TRUE(skeleton.AddSkin("wide"));
    EXPECT_FLOAT_EQ(skeleton.GetAttachment(body)->width, 1.5f);
    EXPECT_EQ(skeleton.GetAttachment(arm)->kind, AttachmentKind::Capsule);  // still "normal"
    EXPECT_EQ(skeleton.Skin()->name, "normal");

    ASSERT_TRUE(skeleton.AddSkin("super"));
    EXPECT_FLOAT_EQ(skeleton.GetAttachment(body)->width, 1.2f);
    EXPECT_EQ(skeleton.GetAttachment(arm)->kind, AttachmentKind::Polygon);
    ASSERT_EQ(skeleton.Layers().size(), 2u);

    // Attachments an animation switches to resolve through the layers too.
    skeleton.SetSlotAttachment(body, -1);
    skeleton.SetSlotAttachment(body, skeleton.Data().AttachmentId("body"));
    EXPECT_FLOAT_EQ(skeleton.GetAttachment(body)->width, 1.2f);

    LogCapture log;
    EXPECT_FALSE(skeleton.AddSkin("golden"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no skin 'golden'"));
    EXPECT_EQ(skeleton.Layers().size(), 2u);

    ASSERT_TRUE(skeleton.SetSkin("normal"));
    EXPECT_TRUE(skeleton.Layers().empty());
    EXPECT_FLOAT_EQ(skeleton.GetAttachment(body)->width, 1);
}

// A layer's part scale thickens what the bone carries where it is drawn; the bone and the frame
// hit areas use stay as they were.
TEST(SkeletonTest, PartScalesChangeTheDrawingOnly) {
    Skeleton skeleton(test::TinyRig());
    const int arm = skeleton.Data().SlotIndex("arm");
    ASSERT_TRUE(skeleton.SetSkin("normal"));
    skeleton.UpdateWorldTransform();
    const Affine2D before = skeleton.AttachmentTransform(arm);
    ExpectNear(skeleton.DrawTransform(arm).Apply({0.5f, 0.2f}), before.Apply({0.5f, 0.2f}));

    ASSERT_TRUE(skeleton.AddSkin("wide"));
    ASSERT_TRUE(skeleton.AddSkin("wide"));  // layers multiply: 4× across
    ExpectNear(skeleton.AttachmentTransform(arm).Apply({0.5f, 0.2f}), before.Apply({0.5f, 0.2f}));
    // The arm bone lies along x, so across it is y, from the bone's axis.
    ExpectNear(skeleton.DrawTransform(arm).Apply({0.5f, 0.2f}), before.Apply({0.5f, 0.8f}));
    ASSERT_TRUE(skeleton.SetSkin("normal"));
    ExpectNear(skeleton.DrawTransform(arm).Apply({0.5f, 0.2f}), before.Apply({0.5f, 0.2f}));
}

TEST(SkeletonTest, UnknownNamesAreRefusedAndLogged) {
    Skeleton skeleton(test::TinyRig());
    ASSERT_TRUE(skeleton.SetSkin("normal"));
    LogCapture log;
    EXPECT_FALSE(skeleton.SetSkin("golden"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no skin 'golden'"));
    EXPECT_EQ(skeleton.Skin()->name, "normal");
    EXPECT_FALSE(skeleton.SetPaletteColor("hair", {}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no palette key 'hair'"));
    EXPECT_FALSE(skeleton.SetAttachment("fist-hit", "arm"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no attachment 'arm' for slot 'fist-hit'"));
    EXPECT_EQ(skeleton.FindBone("tail"), nullptr);
}

}  // namespace
}  // namespace eng

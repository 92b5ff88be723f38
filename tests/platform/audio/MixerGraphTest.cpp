/*
 * Builds a small tree of volume groups and checks that a group's gain is the product of its own
 * level and those of its ancestors up to Master. The fixture gives each test a fresh graph.
 * Refused requests must return false, log an error and leave the tree as it was.
 */
#include "platform/audio/MixerGraph.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace eng {
namespace {

struct MixerFixture : ::testing::Test {
    MixerGraph mixer;
    MixerFixture() {
        // A group added without a parent goes under Master, which the graph already has.
        mixer.AddGroup("Music");
        mixer.AddGroup("SFX");
        mixer.AddGroup("Jingles", "Music");
    }
};

TEST_F(MixerFixture, GainMultipliesDownTheTree) {
    EXPECT_EQ(mixer.Groups(), (std::vector<std::string>{"Master", "Music", "SFX", "Jingles"}));
    EXPECT_EQ(mixer.Parent("Jingles"), "Music");
    EXPECT_EQ(mixer.Parent("Master"), "");
    EXPECT_EQ(mixer.Gain("Jingles"), 1.0f);

    // -6 dB is a gain of 0.5012. Music gets it twice, from itself and from Master: 0.5012 × 0.5012
    // = 0.2512. Jingles stays at 0 dB, so it equals Music.
    ASSERT_TRUE(mixer.SetVolumeDb("Master", -6));
    ASSERT_TRUE(mixer.SetVolumeDb("Music", -6));
    EXPECT_NEAR(*mixer.Gain("Jingles"), 0.2512f, 1e-4f);
    EXPECT_NEAR(*mixer.Gain("Music"), 0.2512f, 1e-4f);
    EXPECT_NEAR(*mixer.Gain("SFX"), 0.5012f, 1e-4f);
}

TEST_F(MixerFixture, SilencingAGroupSilencesItsBranchOnly) {
    ASSERT_TRUE(mixer.SetVolumeDb("Music", -80));
    EXPECT_EQ(mixer.Gain("Music"), 0.0f);
    EXPECT_EQ(mixer.Gain("Jingles"), 0.0f);
    EXPECT_EQ(mixer.Gain("SFX"), 1.0f);
    ASSERT_TRUE(mixer.SetVolumeDb("Music", -10));  // the game's "music on" level comes back
    EXPECT_NEAR(*mixer.Gain("Jingles"), 0.3162f, 1e-4f);
}

TEST_F(MixerFixture, VolumesAreClampedToTheMixerRange) {
    ASSERT_TRUE(mixer.SetVolumeDb("SFX", -300));
    EXPECT_EQ(mixer.VolumeDb("SFX"), -80.0f);
    ASSERT_TRUE(mixer.SetVolumeDb("SFX", 60));
    EXPECT_EQ(mixer.VolumeDb("SFX"), 20.0f);
}

TEST_F(MixerFixture, BadRequestsAreLoggedAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<bool()> call;
        const char* logged;
    };
    const Case cases[] = {
        {"empty name", [&] { return mixer.AddGroup(""); }, "needs a name"},
        {"Master again", [&] { return mixer.AddGroup("Master"); }, "already exists"},
        {"duplicate", [&] { return mixer.AddGroup("SFX", "Music"); }, "already exists"},
        {"unknown parent", [&] { return mixer.AddGroup("Voice", "Nope"); }, "unknown parent"},
        {"unknown group", [&] { return mixer.SetVolumeDb("Nope", 0); }, "no group 'Nope'"},
        {"NaN", [&] { return mixer.SetVolumeDb("SFX", std::numeric_limits<float>::quiet_NaN()); },
         "NaN"},
    };
    for (const Case& c : cases) {
        // A fresh capture per case keeps an earlier message from satisfying this check.
        LogCapture log;
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.what;
    }
    EXPECT_EQ(mixer.Groups().size(), 4u);
    // The duplicate case asked for SFX under Music, so this shows that the refusal did not move
    // it.
    EXPECT_EQ(mixer.Parent("SFX"), "Master");
    EXPECT_EQ(mixer.VolumeDb("SFX"), 0.0f);
    // An unknown name reads as nullopt, unlike Master's parent, which is an empty string.
    EXPECT_EQ(mixer.VolumeDb("Nope"), std::nullopt);
    EXPECT_EQ(mixer.Gain("Nope"), std::nullopt);
    EXPECT_EQ(mixer.Parent("Nope"), std::nullopt);
}

}  // namespace
}  // namespace eng

/*
 * Opens the settings popup from its real layout file in a small asset folder and presses its
 * buttons as a player would. A press changes the class-wide switches in AudioController, which
 * saves them and mutes the sources, and the popup then shows the new state. The name of the panel
 * it was opened from comes in as an opening parameter, and the close button goes back there once
 * the animation has ended. The popup is kept and reused, so every opening has to set that name
 * anew.
 */
#include "game/audio/SettingController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/audio/AudioRig.h"
#include "game/audio/SettingButtonController.h"
#include "game/online/StaticClass.h"
#include "game/ui/MenuUIController.h"
#include "game/ui/UICanvasManager.h"
#include "platform/services/RecordingUrlOpener.h"
#include "platform/store/ScratchDir.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "support/TestWorld.h"

namespace {

using audio_test::SpawnController;

// Stands in for the pause popup the settings popup returns to.
class PausePanel : public API::UI::BaseUIMenu {
public:
    // Counts openings, which lets the tests tell one return to this panel from two or none.
    int inits = 0;
    void Init(const API::UI::UIParams& parameters) override {
        ++inits;
        BaseUIMenu::Init(parameters);
    }
};

constexpr const char* kPause = "GamePlay/PausePopup";

// The game's settings layout beside a stand-in pause panel, in an asset root of the test's own.
std::filesystem::path MakeAssets(const std::filesystem::path& root) {
    // The folders must exist first, since neither copying a file nor opening a stream creates
    // them.
    std::filesystem::create_directories(root / "UI" / "GamePlay");
    std::filesystem::copy_file(std::filesystem::path(CLASHLINE_ASSET_DIR) / "UI/SettingPopup.json",
                               root / "UI/SettingPopup.json");
    std::ofstream(root / "UI/GamePlay/PausePopup.json")
        << R"({"panel": "PausePanel", "layer": 1, "root": {"stretch": true}})";
    return root;
}

struct SettingsFixture : ::testing::Test {
    // Declared before the world because the world's asset path is made from it. Members are
    // destroyed in reverse order, so the folder also outlasts the world that uses it.
    eng::test::ScratchDir dir;
    TestWorld tw{12345, MakeAssets(dir.Path())};
    std::shared_ptr<SoundLibrary> library = audio_test::ToneLibrary();
    std::shared_ptr<eng::RecordingUrlOpener> opener = std::make_shared<eng::RecordingUrlOpener>();
    UICanvasManager* manager = nullptr;

    void SetUp() override {
        // Replaces the real opener with one that only records, so pressing the rate button opens
        // no browser.
        StaticClass::Bind(opener, {"https://play.google.com", "com.clashline.game"});
        auto& loader = eng::ui::UISystem::Of(tw.World()).Loader();
        // Panel classes have to be registered before the first OpenUI call that needs them.
        SettingController::Register(loader);
        loader.RegisterPanelClass<PausePanel>("PausePanel");
        tw.World().Instantiate(
            [&](eng::GameObject& go) { manager = &go.AddComponent<UICanvasManager>(); },
            "UICanvasManager");
    }
    // The binding is static and would otherwise carry this test's opener over into the next.
    void TearDown() override { StaticClass::Unbind(); }

    AudioController& Global() { return SpawnController(tw.World(), "Audio", true, library); }
    SettingController& Open(API::UI::UIParams parameters = {}) {
        auto* popup = dynamic_cast<SettingController*>(manager->OpenUI("SettingPopup", parameters));
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    // Counts every click played since the world was made, muted ones included, so tests compare it
    // with an earlier count or a known total.
    std::size_t Clicks() {
        std::size_t n = 0;
        for (const std::string& clip : tw.Audio().PlayedClips())
            n += clip == "ButtonClick";
        return n;
    }
    // The icons and text of one switch as the player sees them.
    static void ExpectShown(const eng::Ref<eng::GameObject>& onIcon,
                            const eng::Ref<eng::GameObject>& offIcon,
                            const eng::Ref<eng::ui::Text>& text, bool on) {
        EXPECT_EQ(onIcon->ActiveSelf(), on);
        EXPECT_EQ(offIcon->ActiveSelf(), !on);
        EXPECT_EQ(text->text, on ? "On" : "Off");
    }
};

TEST_F(SettingsFixture, AnEmptyProfileShowsBothSwitchesOn) {
    Global();
    SettingController& s = Open();
    ExpectShown(s.soundOnIcon, s.soundOffIcon, s.soundText, true);
    ExpectShown(s.musicOnIcon, s.musicOffIcon, s.musicText, true);
    EXPECT_TRUE(s.PrevPanel.empty());
}

// What was switched off before a restart shows as off when the popup is made, and the global
// controller created at start-up already has those sources muted.
TEST_F(SettingsFixture, SavedSwitchesShowAsSavedAfterARestart) {
    // Saved before the controller exists, because the value is read when it wakes.
    tw.Prefs().SetInt(AudioController::soundStatus, 0);
    // Set to the opposite of the saved value, so a popup showing "Off" proves that the preference
    // was read.
    AudioController::IsSoundOn = 1;  // the class defaults of a new process
    AudioController& audio = Global();
    SettingController& s = Open();
    ExpectShown(s.soundOnIcon, s.soundOffIcon, s.soundText, false);
    ExpectShown(s.musicOnIcon, s.musicOffIcon, s.musicText, true);
    EXPECT_TRUE(tw.Audio().State(audio.GetSound(SoundName::Hit1)->source)->muted);
}

TEST_F(SettingsFixture, EachSwitchButtonFlipsItsSwitchForEveryControllerAndSavesIt) {
    // Member pointers name the button, icons and text of each switch, and the probe is a sound
    // from the array that switch controls.
    struct Case {
        const char* name;
        eng::Ref<eng::ui::Button> SettingController::*button;
        eng::Ref<eng::GameObject> SettingController::*onIcon;
        eng::Ref<eng::GameObject> SettingController::*offIcon;
        eng::Ref<eng::ui::Text> SettingController::*text;
        std::string_view key;
        SoundName probe;
    };
    const Case cases[] = {
        {"sound", &SettingController::soundButton, &SettingController::soundOnIcon,
         &SettingController::soundOffIcon, &SettingController::soundText,
         AudioController::soundStatus, SoundName::Attack1},
        {"music", &SettingController::musicButton, &SettingController::musicOnIcon,
         &SettingController::musicOffIcon, &SettingController::musicText,
         AudioController::musicStatus, SoundName::GameMusic},
    };
    AudioController& audio = Global();
    AudioController& player = SpawnController(tw.World(), "Player", false, library);
    AudioController& enemy = SpawnController(tw.World(), "Enemy", false, library);
    SettingController& s = Open();
    // Each case ends with its switch on again, so the second starts from the same state as the
    // first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto muted = [&](AudioController& a) {
            return tw.Audio().State(a.GetSound(c.probe)->source)->muted;
        };
        // Taken before the press, so the check below looks at this press alone.
        const std::size_t clicks = Clicks();
        (s.*c.button)->onClick.Invoke();
        ExpectShown(s.*c.onIcon, s.*c.offIcon, s.*c.text, false);
        EXPECT_EQ(tw.Prefs().GetInt(c.key, -1), 0);
        EXPECT_TRUE(muted(audio));
        EXPECT_TRUE(muted(player));
        EXPECT_TRUE(muted(enemy));
        // The click is counted even when the press has just muted the effects: it is played, only
        // not heard.
        EXPECT_EQ(Clicks(), clicks + 1);

        (s.*c.button)->onClick.Invoke();
        ExpectShown(s.*c.onIcon, s.*c.offIcon, s.*c.text, true);
        EXPECT_EQ(tw.Prefs().GetInt(c.key, -1), 1);
        EXPECT_FALSE(muted(player));
    }
}

// Pins the order inside the button's handler: the switch flips first and the click plays after it.
// The other way round, switching off would still be heard and switching on would be silent.
TEST_F(SettingsFixture, TheClickAfterSwitchingEffectsOffIsSilentAndAfterSwitchingOnIsHeard) {
    AudioController& audio = Global();
    SettingController& s = Open();
    // Searches the events from newest to oldest, so it judges the latest click and skips plays of
    // other clips.
    const auto lastClickMuted = [&] {
        const std::vector<eng::AudioEvent>& events = tw.Audio().Events();
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->kind == eng::AudioEventKind::Play && it->clip == "ButtonClick")
                return it->muted;
        }
        ADD_FAILURE() << "no click played";
        return false;
    };
    s.soundButton->onClick.Invoke();
    EXPECT_TRUE(lastClickMuted());
    s.soundButton->onClick.Invoke();
    EXPECT_FALSE(lastClickMuted());
    EXPECT_EQ(AudioController::Ins(), &audio);
}

// The page address is put together from the store address and app id bound in SetUp. The rating is
// remembered in the preferences.
TEST_F(SettingsFixture, RateOpensTheStorePageAndRemembersIt) {
    Global();
    SettingController& s = Open();
    s.rateButton->onClick.Invoke();
    EXPECT_EQ(opener->opened,
              std::vector<std::string>{
                  "https://play.google.com/store/apps/details?id=com.clashline.game"});
    EXPECT_TRUE(StaticClass::IsRated(tw.Prefs()));
    EXPECT_EQ(Clicks(), 1u);
    EXPECT_TRUE(s.gameObject().ActiveSelf()) << "rating leaves the popup open";
}

TEST_F(SettingsFixture, ClosingReturnsToThePanelItWasOpenedFrom) {
    Global();
    auto* pause = dynamic_cast<PausePanel*>(manager->OpenUI(kPause));
    ASSERT_NE(pause, nullptr);
    pause->Close();  // the pause popup hides itself before opening the settings
    SettingController& s = Open({std::string(kPause)});
    EXPECT_EQ(s.PrevPanel, kPause);
    // Runs past the opening animation, so that the first tap on the close button is not itself
    // dropped.
    tw.Step(s.time + 0.1);

    s.CloseButton->onClick.Invoke();
    s.CloseButton->onClick.Invoke();  // a second tap during the animation is dropped
    EXPECT_FALSE(pause->gameObject().ActiveSelf()) << "the pause popup waits for the animation";
    tw.Step(s.time + 0.1);
    EXPECT_FALSE(s.gameObject().ActiveSelf());
    EXPECT_TRUE(pause->gameObject().ActiveSelf());
    // The first opening above counts 1 and the return counts 2. A second tap that got through
    // would make it 3.
    EXPECT_EQ(pause->inits, 2) << "reopened once";
    EXPECT_EQ(Clicks(), 2u) << "each tap clicks";
}

// The popup is cached: the header opens it without a previous panel after the pause popup
// opened it with one, and closing it then must not jump back into the pause popup.
TEST_F(SettingsFixture, AnOpeningWithoutAPreviousPanelForgetsTheLastOne) {
    auto* pause = dynamic_cast<PausePanel*>(manager->OpenUI(kPause));
    ASSERT_NE(pause, nullptr);
    SettingController& s = Open({kPause});
    // Closing directly, not through the button, leaves the pause popup alone, as the final count
    // of 1 confirms.
    s.Close();
    pause->Close();

    SettingController& again = Open();
    // Being the same object, the popup would still hold the old panel name if opening it did not
    // reset it.
    EXPECT_EQ(&again, &s);
    EXPECT_TRUE(again.PrevPanel.empty());
    tw.Step(s.time + 0.1);
    again.CloseButton->onClick.Invoke();
    tw.Step(s.time + 0.1);
    EXPECT_FALSE(again.gameObject().ActiveSelf());
    EXPECT_FALSE(pause->gameObject().ActiveSelf());
    // Only the opening at the start of the test counts, so the close button has not brought the
    // pause popup back.
    EXPECT_EQ(pause->inits, 1);
}

// No controller is made here. The switch is still saved and shown, and the click is dropped
// because there is nothing to play it.
TEST_F(SettingsFixture, WithoutTheGlobalControllerTheSwitchesStillWorkSilently) {
    SettingController& s = Open();
    s.musicButton->onClick.Invoke();
    EXPECT_EQ(tw.Prefs().GetInt(AudioController::musicStatus, -1), 0);
    EXPECT_EQ(s.musicText->text, "Off");
    EXPECT_TRUE(tw.Audio().PlayedClips().empty());
}

TEST(SettingButton, PressingShowsTheSettingsScreenWithAClick) {
    TestWorld tw;
    AudioController& audio = SpawnController(tw.World(), "Audio", true, audio_test::ToneLibrary());
    eng::GameObject& settings = tw.World().CreateGameObject("SettingGUI");
    // Hidden at first, so that finding it active later can only be the work of the button.
    settings.SetActive(false);
    tw.World().Instantiate(
        [&](eng::GameObject& go) { go.AddComponent<MenuUIController>().settingGUI = &settings; },
        "MenuUI");
    eng::GameObject& buttonObject = tw.World().CreateGameObject("SettingButton");
    auto& button = buttonObject.AddComponent<eng::ui::Button>();
    buttonObject.AddComponent<SettingButtonController>();
    // Gives the new components a first frame before the button is pressed.
    tw.StepFrames(1);

    button.onClick.Invoke();
    EXPECT_TRUE(settings.ActiveSelf());
    // Compares the whole list, so a press that played the click twice would fail.
    EXPECT_EQ(tw.Audio().PlayedClips(), std::vector<std::string>{"ButtonClick"});
    EXPECT_EQ(AudioController::Ins(), &audio);
}

}  // namespace

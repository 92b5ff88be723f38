/*
 * Drives the in-match panel through taps, held pointers and direct calls, and checks what it draws
 * and what it asks of the fighters. Tests of the controls open the panel, step through the intro,
 * then compare the recorder's calls, in order, with the expected list. Controls reach the fighters
 * only once they are wired, which happens at the start of the fight, so a test that skips the
 * intro wires them itself or expects silence. Mode, hero and opponent are shared GameManager
 * state, set before the panel opens or followed by a call that makes it read them again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HudTestKit.h"
#include "game/combat/EnemyStats.h"
#include "game/match/ModeDataBoot.h"
#include "game/ui/SuperSayanLight.h"
#include "platform/log/Log.h"

namespace hud_test {
namespace {

using B = ControlButton;

// The buttons that act on the fighter. Pause and the joystick are left out because they stay
// visible in the modes that hide these.
constexpr const char* kFighterButtons[] = {
    "attackButton", "skill1Button", "skill2Button", "skill3Button",
    "surfButton",   "defendButton", "buffMana",     "toSuperSayanFormButton"};

class GameUIControllerTest : public HudFixture {
protected:
    // An element without an image gives -1 in each channel, which matches no real button colour,
    // so a missing button fails the comparison instead of passing by chance.
    eng::Color ColourOf(std::string_view element) const {
        const auto* image = Get<eng::ui::Image>(element);
        return image ? image->color : eng::Color{-1, -1, -1, -1};
    }
    std::string SpriteOf(std::string_view element) const {
        const auto* image = Get<eng::ui::Image>(element);
        return image ? image->sprite : "<no image>";
    }
};

// --- names, avatars, bars ---

TEST_F(GameUIControllerTest, ShowsBothFightersNamesAndAvatarsFromTheRecords) {
    OpenHud();
    EXPECT_EQ(ui.TextOf(kPanel, "playerName"), "GOMU");
    EXPECT_EQ(SpriteOf("playerAvatar"), "Avatars/Gomu/Normal");
    EXPECT_EQ(ui.TextOf(kPanel, "enemyName"), "GETA");
    EXPECT_EQ(SpriteOf("enemyAvatar"), GameManager::enemyStats->skinAva);
    EXPECT_EQ(FightHud::Current(), hud);
    EXPECT_EQ(MatchControls::Current(), hud);
}

// The skin must match exactly, case included: "cr3" gives soldier 3, while "CR3" and the
// out-of-range "cr5" fall back to the plain name.
TEST_F(GameUIControllerTest, OpponentNameTakesTheSoldierNumberOfItsSkinOnly) {
    OpenHud();
    const struct {
        const char* skin;
        const char* name;
    } cases[] = {
        {"cr1", "GETA SOLDIER 1"},
        {"cr2", "GETA SOLDIER 2"},
        {"cr3", "GETA SOLDIER 3"},
        {"cr4", "GETA SOLDIER 4"},
        {"normal", "GETA"},
        {"super", "GETA"},
        {"", "GETA"},
        {"cr5", "GETA"},
        {"CR3", "GETA"},
    };
    // Holds the original record while GameManager's pointer is replaced, so every case is copied
    // from the same start and not from the case before.
    const auto base = GameManager::enemyStats;
    for (const auto& c : cases) {
        auto stats = std::make_shared<EnemyStats>(*base);
        stats->skinName = c.skin;
        // The avatar path differs from case to case, so a sprite left over from the previous one
        // would be noticed.
        stats->skinAva = std::string("Avatars/Test/") + c.skin;
        GameManager::enemyStats = stats;
        // Replacing the record does not touch the open panel; this call makes it read the name and
        // avatar again.
        hud->SetEnemyUI();
        EXPECT_EQ(ui.TextOf(kPanel, "enemyName"), c.name) << "skin '" << c.skin << "'";
        EXPECT_EQ(SpriteOf("enemyAvatar"), stats->skinAva);
    }
}

TEST_F(GameUIControllerTest, BarsAreDrawnFilledToTheShareOfHealthAndMana) {
    OpenHud();
    // The first argument picks the side, true for the player. The fill is current over maximum, so
    // 250 of 1000 gives 0.25 and 600 of 800 gives 0.75.
    hud->SetCurrentHealthBar(true, 250, 1000);
    hud->SetCurrentHealthBar(false, 600, 800);
    hud->SetCurrentManaText(true, 30, 100);
    hud->SetCurrentManaText(false, 150, 150);
    EXPECT_FLOAT_EQ(DrawnFill("playerHealth"), 0.25f);
    EXPECT_FLOAT_EQ(DrawnFill("enemyHealth"), 0.75f);
    EXPECT_FLOAT_EQ(DrawnFill("playerManaBar"), 0.3f);
    EXPECT_FLOAT_EQ(DrawnFill("enemyManaBar"), 1.0f);
    EXPECT_EQ(ui.TextOf(kPanel, "playerManaNumber"), "30 / 100");
    EXPECT_EQ(ui.TextOf(kPanel, "enemyManaNumber"), "150 / 150");

    // An empty bar draws nothing; a report above the maximum stays full.
    hud->SetCurrentHealthBar(true, 0, 1000);
    // 900 of 800 would be 1.125; the fill is held at 1.
    hud->SetCurrentHealthBar(false, 900, 800);
    // DrawnFill answers -1 when the draw list holds no image for the element, which tells an
    // undrawn bar from one drawn with a fill of 0.
    EXPECT_EQ(DrawnFill("playerHealth"), -1);
    EXPECT_FLOAT_EQ(DrawnFill("enemyHealth"), 1.0f);
}

// A tap meant for one control must never land on another, and no control may leave the screen,
// whatever the phone's shape.
TEST_F(GameUIControllerTest, ControlsStayOnScreenAndApartOnEveryScreenShape) {
    OpenHud();
    const char* const elements[] = {
        "attackButton", "skill1Button",   "skill2Button", "skill3Button",
        "surfButton",   "defendButton",   "buffMana",     "toSuperSayanFormButton",
        "pauseButton",  "joystick",       "PlayerGroup",  "OpponentGroup",
        "ClockFrame",   "playerComboText"};
    // The shapes run from 4:3 (1024 x 768) to about 19.5:9 (2340 x 1080), with 16:9 and 2:1
    // between them.
    for (eng::Vector2 screen : {eng::Vector2{1280, 720}, eng::Vector2{2340, 1080},
                                eng::Vector2{1440, 720}, eng::Vector2{1024, 768}}) {
        eng::ui::UISystem::Of(tw.World()).SetScreenSize(screen);
        const eng::ui::Rect view{0, 0, screen.x, screen.y};
        std::vector<std::pair<std::string, eng::ui::Rect>> rects;
        for (const char* name : elements) {
            const eng::ui::Rect r =
                Element(name)->GetComponent<eng::ui::RectTransform>()->CanvasRect();
            // Clipping to the view leaves a rectangle unchanged only when it lies wholly inside,
            // so equality is the test for staying on screen.
            EXPECT_EQ(view.Intersect(r), r)
                << name << " leaves a " << screen.x << " x " << screen.y << " screen";
            // Each element is compared with those placed before it, so every pair is checked once:
            // 14 elements make 91 pairs per screen.
            for (const auto& [other, o] : rects) {
                EXPECT_TRUE(r.Intersect(o).Empty())
                    << name << " overlaps " << other << " on " << screen.x << " x " << screen.y;
            }
            rects.emplace_back(name, r);
        }
    }
}

// --- button colours ---

TEST_F(GameUIControllerTest, ButtonsAreDimmedOnlyWhenTheManaIsBelowTheirNeed) {
    OpenHud();
    StepToGameStart();
    std::array<CharacterSkill, 3> skills{};
    skills[0].skillMana = 30;
    skills[1].skillMana = 60;
    skills[2].skillMana = 120;
    const eng::Color normal = hud->buttonNormalColor;
    const eng::Color dim = hud->buttonDisableColor;
    // The two colours are pinned to their values first; the cases below then compare against the
    // panel's own fields and need no tolerance.
    for (const auto& [got, want] :
         {std::pair{normal, eng::Color{1, 1, 1, 200.0f / 255.0f}},
          std::pair{dim, eng::Color{0.38f, 0.38f, 0.38f, 200.0f / 255.0f}}}) {
        EXPECT_NEAR(got.r, want.r, 1e-6f);
        EXPECT_NEAR(got.g, want.g, 1e-6f);
        EXPECT_NEAR(got.b, want.b, 1e-6f);
        EXPECT_NEAR(got.a, want.a, 1e-6f);
    }

    // Surf needs 20 mana, the skills 30, 60 and 120, and the transformation 100. With 100 mana
    // only the third skill is out of reach, and the transformation is lit because its need is met
    // exactly.
    const struct {
        int mana;
        eng::Color surf, skill1, skill2, skill3, transform;
    } cases[] = {
        {30, normal, normal, dim, dim, dim},  // exactly a skill's need: normal
        {19, dim, dim, dim, dim, dim},
        {100, normal, normal, normal, dim, normal},
    };
    for (const auto& c : cases) {
        hud->SetPlayerButtonStatus(c.mana, 20, skills, 100);
        EXPECT_EQ(ColourOf("surfButton"), c.surf) << "mana " << c.mana;
        EXPECT_EQ(ColourOf("skill1Button"), c.skill1) << "mana " << c.mana;
        EXPECT_EQ(ColourOf("skill2Button"), c.skill2) << "mana " << c.mana;
        EXPECT_EQ(ColourOf("skill3Button"), c.skill3) << "mana " << c.mana;
        EXPECT_EQ(ColourOf("toSuperSayanFormButton"), c.transform) << "mana " << c.mana;
    }

    // Dimmed is only a colour: the press still reaches the fighter, which refuses it itself.
    hud->SetPlayerButtonStatus(0, 20, skills, 100);
    // The intro has already recorded calls, so the list is emptied to leave only the two presses
    // that follow.
    fighters.calls.clear();
    EXPECT_TRUE(ui.Click(kPanel, "skill3Button"));
    hud->ButtonDown(B::Surf);
    // Skill indices sent to the fighter start at 0, so skill3Button arrives as "skill2".
    EXPECT_EQ(fighters.calls, (std::vector<std::string>{"skill2", "surf"}));
}

// --- combo ---

TEST_F(GameUIControllerTest, ComboCountsHitsThatFollowWithinThreeSeconds) {
    OpenHud();
    EXPECT_FALSE(ui.IsShown(kPanel, "playerComboText"));
    hud->SetComboText();
    EXPECT_TRUE(ui.IsShown(kPanel, "playerComboText"));
    EXPECT_EQ(ui.TextOf(kPanel, "comboText"), "1");

    // The second hit comes 2.9 s after the first, inside the window, so the count goes on to 2.
    tw.Step(2.9);
    hud->SetComboText();
    EXPECT_EQ(ui.TextOf(kPanel, "comboText"), "2");
    EXPECT_EQ(hud->comboHit, 2);

    // With no hit for 3.1 s the window closes: the text hides and the count returns to 0, so the
    // next hit shows 1 again.
    tw.Step(3.1);
    EXPECT_FALSE(ui.IsShown(kPanel, "playerComboText"));
    EXPECT_EQ(hud->comboHit, 0);
    hud->SetComboText();
    EXPECT_TRUE(ui.IsShown(kPanel, "playerComboText"));
    EXPECT_EQ(ui.TextOf(kPanel, "comboText"), "1");
}

// --- transformation ---

TEST_F(GameUIControllerTest, TransformationShowsTheSuperAvatarAndTheHerosLight) {
    OpenHud();
    const struct {
        Hero hero;
        const char* light;  // empty: none
    } cases[] = {
        {Hero::GomuSS, "gokuSayan"},
        {Hero::Polo, "poloSayan"},
        {Hero::Late, "poloSayan"},
        {Hero::Kell, "poloSayan"},
        {Hero::Cyras, "cyrasSayan"},
        {Hero::Fize, "cyrasSayan"},
        {Hero::Gomu, ""},
        {Hero::Geta, ""},
    };
    // One light element serves all the heroes; the panel chooses which animation it plays, and a
    // hero without one must leave it hidden.
    auto* light = Get<SuperSayanLight>("superSayanLight");
    ASSERT_NE(light, nullptr);
    for (const auto& c : cases) {
        // Clears the light of the previous hero. Without this, Gomu and Geta at the end of the
        // list would still find the one started for Fize.
        light->Stop();
        // StartSuperSayan takes the avatar and the light from the hero assigned at that moment, so
        // the panel need not be opened again for each case.
        GameManager::AssignHero(c.hero);
        ASSERT_NE(GameManager::playerCharacter, nullptr);
        hud->StartSuperSayan();
        EXPECT_EQ(SpriteOf("playerAvatar"), GameManager::playerCharacter->sayanAva)
            << ToString(c.hero);
        EXPECT_EQ(ui.IsShown(kPanel, "superSayanLight"), *c.light != '\0') << ToString(c.hero);
        EXPECT_EQ(light->Current(), c.light) << ToString(c.hero);
        if (*c.light) {
            EXPECT_TRUE(light->IsLooping());
            EXPECT_EQ(SpriteOf("superSayanLight"), std::string("UI/SuperLight/") + c.light);
        }
    }
}

TEST_F(GameUIControllerTest, DisabledTransformationIsHiddenAndItsKeyDoesNothing) {
    OpenHud();
    StepToGameStart();
    hud->DisableSuperSayanButton();
    EXPECT_FALSE(ui.IsShown(kPanel, "toSuperSayanFormButton"));
    fighters.calls.clear();
    // Hiding the button stops taps, but a key does not go through the element, so the panel has to
    // refuse a hidden control itself.
    hud->ButtonDown(B::SuperSayan);
    EXPECT_TRUE(fighters.calls.empty());
}

// --- the control buttons ---

TEST_F(GameUIControllerTest, EveryControlAndItsKeyReachTheirPlayerOperation) {
    OpenHud();
    StepToGameStart();
    const struct {
        ControlButton button;
        const char* element;
        // The calls expected from one full press and release. Only block and charge add a call on
        // release; the others act on the press alone.
        std::vector<std::string> pressAndRelease;
    } cases[] = {
        {B::Attack, "attackButton", {"attack"}},
        {B::Skill1, "skill1Button", {"skill0"}},
        {B::Skill2, "skill2Button", {"skill1"}},
        {B::Skill3, "skill3Button", {"skill2"}},
        {B::Surf, "surfButton", {"surf"}},
        {B::SuperSayan, "toSuperSayanFormButton", {"superSayan"}},
        {B::Defend, "defendButton", {"startDefend", "cancelDefend"}},
        {B::BuffMana, "buffMana", {"startBuffMana", "cancelBuffMana"}},
    };
    for (const auto& c : cases) {
        fighters.calls.clear();
        EXPECT_TRUE(ui.Click(kPanel, c.element));
        EXPECT_EQ(fighters.calls, c.pressAndRelease) << "tap on " << c.element;
        tw.Step(0.4);  // past the re-press guard

        fighters.calls.clear();
        // The same operation by the key route, through the current MatchControls, which must give
        // the same calls as the tap.
        MatchControls::Current()->ButtonDown(c.button);
        MatchControls::Current()->ButtonUp(c.button);
        EXPECT_EQ(fighters.calls, c.pressAndRelease) << "key " << ControlButtonName(c.button);
        tw.Step(0.4);
    }
}

TEST_F(GameUIControllerTest, BlockAndChargeLastFromPressToRelease) {
    OpenHud();
    StepToGameStart();
    const struct {
        const char* element;
        const char* start;
        const char* cancel;
    } cases[] = {
        {"defendButton", "startDefend", "cancelDefend"},
        {"buffMana", "startBuffMana", "cancelBuffMana"},
    };
    for (const auto& c : cases) {
        fighters.calls.clear();
        Pointers().PointerDown(3, Centre(c.element));
        tw.Step(1.0);
        // A full second of holding yields a single start: it is not repeated from frame to frame,
        // and no cancel comes before the release.
        EXPECT_EQ(fighters.calls, (std::vector<std::string>{c.start})) << c.element;
        // Lifted anywhere: the hold ends.
        Pointers().PointerUp(3, {640, 360});
        EXPECT_EQ(fighters.calls, (std::vector<std::string>{c.start, c.cancel})) << c.element;
        tw.Step(0.4);

        // A hold whose button goes away ends too.
        fighters.calls.clear();
        Pointers().PointerDown(3, Centre(c.element));
        // The element names are compared as strings, since comparing two char pointers would
        // compare addresses.
        hud->SetButtonShown(c.element == std::string("defendButton") ? B::Defend : B::BuffMana,
                            false);
        // The cancel is expected before the pointer lifts, so it comes from hiding the button and
        // not from the release.
        EXPECT_EQ(fighters.calls, (std::vector<std::string>{c.start, c.cancel})) << c.element;
        // Lifts the pointer that is still down, so that the next case can press with the same id.
        Pointers().PointerUp(3, {640, 360});
        tw.Step(0.4);
    }
}

TEST_F(GameUIControllerTest, BlockAndChargeStartAtMostOncePerRepressGuard) {
    OpenHud();
    StepToGameStart();
    const struct {
        ControlButton button;
        const char* start;
        const char* cancel;
    } cases[] = {
        {B::Defend, "startDefend", "cancelDefend"},
        {B::BuffMana, "startBuffMana", "cancelBuffMana"},
    };
    for (const auto& c : cases) {
        fighters.calls.clear();
        // Each round takes 6 frames, 4 held and 2 released, so the presses fall on frames 0, 6 and
        // 12 and the loop ends at frame 18.
        for (int press = 0; press < 3; ++press) {  // three presses within 0.35 s
            hud->ButtonDown(c.button);
            tw.StepFrames(4);
            hud->ButtonUp(c.button);
            tw.StepFrames(2);
        }
        // Only the press on frame 0 starts anything; the ones on frames 6 and 12 fall inside the
        // guard.
        EXPECT_EQ(fighters.Count(c.start), 1);
        EXPECT_EQ(fighters.Count(c.cancel), 3);  // releasing always cancels

        tw.StepFrames(2);  // 20 frames (0.33 s) since the first press
        hud->ButtonDown(c.button);
        EXPECT_EQ(fighters.Count(c.start), 1) << "still inside the guard";
        tw.StepFrames(2);  // past 0.35 s
        // Frame 22 is about 0.37 s after the accepted press but only 10 frames after the refused
        // one on frame 12. It succeeds, so refused presses do not restart the guard. No release
        // comes between the last two presses, so a start does not depend on one.
        hud->ButtonDown(c.button);
        EXPECT_EQ(fighters.Count(c.start), 2);
        hud->ButtonUp(c.button);
        tw.Step(0.4);
    }
}

TEST_F(GameUIControllerTest, PressesBeforeTheFightStartsDoNothing) {
    OpenHud();
    // The taps do land on the buttons, so Click returns true; it is the missing wiring that keeps
    // them from the fighters.
    for (const char* element : kFighterButtons)
        EXPECT_TRUE(ui.Click(kPanel, element)) << element;
    for (ControlButton b : {B::Attack, B::Defend, B::BuffMana, B::Surf, B::Skill1, B::Skill2,
                            B::Skill3, B::SuperSayan}) {
        hud->ButtonDown(b);
        hud->ButtonUp(b);
    }
    EXPECT_TRUE(fighters.calls.empty());
    EXPECT_FALSE(hud->AreControlsWired());

    StepToGameStart();
    // The exact list shows that the early presses were dropped, not stored and replayed when the
    // controls were wired.
    EXPECT_EQ(fighters.calls, (std::vector<std::string>{"move:1", "enemyStartAttack"}));
    EXPECT_TRUE(ui.Click(kPanel, "attackButton"));
    EXPECT_EQ(fighters.calls.back(), "attack");
}

TEST_F(GameUIControllerTest, WithoutAnAttackButtonNothingIsWiredAndThePlayerCannotWalk) {
    OpenHud();
    tw.World().Destroy(*Element("attackButton"));
    // The frame lets the destroyed button go before GameStart looks for it.
    tw.StepFrames(1);
    eng::LogCapture log;
    // Called directly instead of through the intro, with the log capture already in place to catch
    // the error.
    hud->GameStart();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "attack null"));
    // The opponent still starts, but "move:1" is absent, so the player is never allowed to walk.
    EXPECT_EQ(fighters.calls, (std::vector<std::string>{"enemyStartAttack"}));
    hud->ButtonDown(B::Skill1);
    // The first skill's button still exists, yet its key is dead: wiring is all or nothing.
    EXPECT_EQ(fighters.Count("skill0"), 0);
}

TEST_F(GameUIControllerTest, EachModeShowsItsButtonsAndHiddenOnesIgnoreTheirKeys) {
    CreateModeData(tw.World());
    // Each case lists the buttons it hides. On the first story map, levels 1 to 3 hide three, two
    // and one skill buttons, and level 4 hides none; the tutorial hides all eight.
    const std::set<std::string> none;
    const std::set<std::string> all(std::begin(kFighterButtons), std::end(kFighterButtons));
    const struct {
        GamePlayMode mode;
        int map, level;
        std::set<std::string> hidden;
    } cases[] = {
        {GamePlayMode::Versus, 0, 0, none},
        {GamePlayMode::Trainning, 0, 0, none},
        {GamePlayMode::Survival, 0, 0, none},
        {GamePlayMode::FirstBattle, 0, 0, none},
        {GamePlayMode::Tutorial, 0, 0, all},
        {GamePlayMode::Story, 1, 1, {"skill1Button", "skill2Button", "skill3Button"}},
        {GamePlayMode::Story, 1, 2, {"skill2Button", "skill3Button"}},
        {GamePlayMode::Story, 1, 3, {"skill3Button"}},
        {GamePlayMode::Story, 1, 4, none},
        {GamePlayMode::Story, 2, 1, none},
    };
    const std::pair<const char*, ControlButton> keys[] = {
        {"attackButton", B::Attack}, {"skill1Button", B::Skill1},
        {"skill2Button", B::Skill2}, {"skill3Button", B::Skill3},
        {"surfButton", B::Surf},     {"defendButton", B::Defend},
        {"buffMana", B::BuffMana},   {"toSuperSayanFormButton", B::SuperSayan},
    };
    for (const auto& c : cases) {
        // Level and mode are chosen before the panel opens, because its buttons are checked with
        // no further call to refresh them.
        if (c.mode == GamePlayMode::Story)
            StoryModeData::Play(c.map, c.level);
        GameManager::gameMode = c.mode;
        OpenHud();
        tw.StepFrames(1);  // the previous case's panel goes
        const std::string label = std::string(ToString(c.mode)) + " " + std::to_string(c.map) +
                                  "-" + std::to_string(c.level);
        for (const char* element : kFighterButtons)
            EXPECT_EQ(ui.IsShown(kPanel, element), !c.hidden.count(element)) << label << element;
        EXPECT_TRUE(ui.IsShown(kPanel, "pauseButton")) << label;
        EXPECT_TRUE(ui.IsShown(kPanel, "joystick")) << label;

        // Wires the controls directly, so that the keys can be tried in each mode without stepping
        // through its intro.
        hud->WireControls();
        for (const auto& [element, button] : keys) {
            fighters.calls.clear();
            hud->ButtonDown(button);
            // Checked before the release, so that a cancel from block or charge cannot be taken
            // for a working press.
            EXPECT_EQ(fighters.calls.empty(), c.hidden.count(element) > 0) << label << element;
            hud->ButtonUp(button);
        }
        tw.Step(0.4);
    }
}

// --- pause ---

TEST_F(GameUIControllerTest, PauseWorksFromTheIntroAndStopsWorkingOnceTheMatchEnds) {
    OpenHud();
    EXPECT_TRUE(ui.Click(kPanel, "pauseButton"));  // still in the intro
    // Pausing is a time scale of 0, and it works before the fight starts, unlike the fighter
    // controls.
    EXPECT_EQ(tw.Time().TimeScale(), 0);
    EXPECT_TRUE(hud->IsPaused());
    EXPECT_TRUE(ui.IsShown(PanelNames::PAUSE_POPUP, "resumeButton")) << "a pause always shows";
    tw.Step(0.6);               // the popup opens in real time
    hud->ButtonDown(B::Pause);  // the key again: the popup's resume
    tw.Step(0.6);               // its closing animation, in real time
    EXPECT_EQ(tw.Time().TimeScale(), 1);
    EXPECT_FALSE(ui.IsShown(PanelNames::PAUSE_POPUP, "resumeButton"));

    StepToGameStart();
    hud->StopDecreaseTime();  // a fighter is dying
    EXPECT_TRUE(ui.Click(kPanel, "pauseButton"));
    // The tap lands but time keeps running: after StopDecreaseTime neither the button nor going to
    // the background may pause.
    EXPECT_EQ(tw.Time().TimeScale(), 1);
    hud->OnApplicationPause(true);
    EXPECT_EQ(tw.Time().TimeScale(), 1);
    EXPECT_FALSE(ui.IsShown(PanelNames::PAUSE_POPUP, "resumeButton"));
}

TEST_F(GameUIControllerTest, TutorialAndFirstBattleCannotBePaused) {
    // Both ways into a pause are tried, the button and the application going to the background,
    // and neither may stop time.
    for (GamePlayMode mode : {GamePlayMode::Tutorial, GamePlayMode::FirstBattle}) {
        GameManager::gameMode = mode;
        OpenHud();
        tw.StepFrames(1);
        EXPECT_TRUE(ui.Click(kPanel, "pauseButton")) << ToString(mode);
        hud->OnApplicationPause(true);
        EXPECT_EQ(tw.Time().TimeScale(), 1) << ToString(mode);
    }
}

TEST_F(GameUIControllerTest, GoingToTheBackgroundPausesAndComingBackDoesNot) {
    OpenHud();
    StepToGameStart();
    hud->OnApplicationPause(true);
    EXPECT_EQ(tw.Time().TimeScale(), 0);
    EXPECT_TRUE(ui.IsShown(PanelNames::PAUSE_POPUP, "resumeButton"));
    hud->OnApplicationPause(false);
    // A second goes by after the return to show that nothing resumes later by itself; only the
    // popup's button does.
    tw.Step(1.0);
    EXPECT_EQ(tw.Time().TimeScale(), 0);
    EXPECT_TRUE(ui.Click(PanelNames::PAUSE_POPUP, "resumeButton"));
    tw.Step(0.6);
    EXPECT_EQ(tw.Time().TimeScale(), 1);
}

// --- the clock ---

TEST_F(GameUIControllerTest, ClockRunsOnlyInTheModesThatHaveOne) {
    // An empty text means the mode has no clock, and it must still be empty a second later. Versus
    // and story count down from 210, survival from 180.
    const struct {
        GamePlayMode mode;
        const char* atStart;
        const char* secondLater;
    } cases[] = {
        {GamePlayMode::Versus, "210", "209"},   {GamePlayMode::Story, "210", "209"},
        {GamePlayMode::Survival, "180", "179"}, {GamePlayMode::Trainning, "", ""},
        {GamePlayMode::FirstBattle, "", ""},
    };
    for (const auto& c : cases) {
        GameManager::gameMode = c.mode;
        OpenHud();
        StepToGameStart();
        EXPECT_EQ(ui.TextOf(kPanel, "timeText"), c.atStart) << ToString(c.mode);
        tw.Step(1.0);
        EXPECT_EQ(ui.TextOf(kPanel, "timeText"), c.secondLater) << ToString(c.mode);
    }
}

TEST_F(GameUIControllerTest, TimeUpFreezesTheStageUnlessAFighterIsAlreadyDown) {
    for (bool enemyDown : {false, true}) {
        // Running out of time in the first case leaves the scale at 0, so it is set back before
        // the next intro is stepped through.
        tw.Time().SetTimeScale(1);
        // Set before the clock runs out, because the panel must find the fighter already down when
        // it reaches 0.
        fighters.enemyDead = enemyDown;
        OpenHud();
        StepToGameStart();
        // Shortens the wait: one second on, the clock reads 5 and the large digit appears; five
        // more bring it to 0.
        hud->time_ = 6;
        tw.Step(1.0);
        EXPECT_TRUE(ui.IsShown(kPanel, "countDownTime")) << "five seconds left";
        EXPECT_EQ(SpriteOf("countDownTime"), "UI/Digit/5");
        tw.Step(5.0);
        EXPECT_EQ(ui.TextOf(kPanel, "timeText"), "0");
        if (enemyDown) {
            EXPECT_EQ(tw.Time().TimeScale(), 1) << "the knockout has the match";
            EXPECT_EQ(hud->MatchEnding(), GameUIController::Ending::None);
        } else {
            EXPECT_EQ(tw.Time().TimeScale(), 0);
            EXPECT_EQ(hud->MatchEnding(), GameUIController::Ending::TimeUp);
            // Running out of time does not count as a win for the player.
            EXPECT_FALSE(hud->PlayerWon());
            EXPECT_TRUE(ui.IsShown(kPanel, "timesUp"));
            EXPECT_FALSE(hud->isAbleToPause);
        }
    }
}

// --- survival signs ---

TEST_F(GameUIControllerTest, NewSurvivalOpponentShowsItsStageAndTheDangerOnItsSide) {
    GameManager::gameMode = GamePlayMode::Survival;
    OpenHud();
    StepToGameStart();
    std::vector<bool> spawned;
    // Replaces the spawning step with a recorder, so the test sees which side was asked for
    // without building an opponent.
    hud->spawnSurvivalEnemy = [&](bool isRight) { spawned.push_back(isRight); };
    const struct {
        int stage;
        bool isRight;
        // The stage is shown as two digits with a leading zero: 7 gives 0 and 7, 12 gives 1 and 2.
        const char* first;
        const char* second;
    } cases[] = {{7, true, "UI/Digit/0", "UI/Digit/7"}, {12, false, "UI/Digit/1", "UI/Digit/2"}};
    for (const auto& c : cases) {
        spawned.clear();
        hud->currentSurvivalStage = c.stage;
        hud->NewEnemyAppear(c.isRight);
        EXPECT_TRUE(ui.IsShown(kPanel, "stageStart"));
        EXPECT_EQ(SpriteOf("numberFirst"), c.first);
        EXPECT_EQ(SpriteOf("numberSecond"), c.second);
        EXPECT_TRUE(ui.IsShown(kPanel, c.isRight ? "dangerRight" : "dangerLeft"));
        EXPECT_FALSE(ui.IsShown(kPanel, c.isRight ? "dangerLeft" : "dangerRight"));
        // One entry means one spawn, asked for within the call itself, as no frame has been
        // stepped yet.
        EXPECT_EQ(spawned, (std::vector<bool>{c.isRight}));
        // The signs must be gone after 2.5 s. The second case relies on this too, since it expects
        // the right-hand sign of the first to be hidden.
        tw.Step(2.5);
        EXPECT_FALSE(ui.IsShown(kPanel, "stageStart"));
        EXPECT_FALSE(ui.IsShown(kPanel, c.isRight ? "dangerRight" : "dangerLeft"));
    }
}

}  // namespace
}  // namespace hud_test

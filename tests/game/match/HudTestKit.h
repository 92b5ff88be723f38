// HUD test kit: a fight scene's panel manager with the in-match panel opened over the game's own
// records, a recording stand-in for the fighters, and pointer helpers for held controls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/match/FighterCommands.h"
#include "game/match/GameManager.h"
#include "game/match/GameUIController.h"
#include "game/match/StoryModeData.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UICanvasManager.h"
#include "game/ui/UILinks.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputAxes.h"
#include "platform/ui/UI.h"
#include "support/TestWorld.h"
#include "support/UITestDriver.h"

namespace hud_test {

inline constexpr std::string_view kPanel = PanelNames::GAME_PLAY_UI;

// Every call the panel makes on the fighters, in order ("attack", "skill0", "startDefend",
// "move:1", "enemyStartAttack", ...).
class RecordingFighters : public FighterCommands {
public:
    std::vector<std::string> calls;
    bool playerDead = false;
    bool enemyDead = false;
    float playerHealth = 1;
    bool playerFacingRight = true;
    eng::Transform* playerTransform = nullptr;

    int Count(std::string_view call) const {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }

    void PlayerAttackButton() override { calls.emplace_back("attack"); }
    void PlayerUseSkillButton(int index) override {
        calls.push_back("skill" + std::to_string(index));
    }
    void PlayerSurfButton() override { calls.emplace_back("surf"); }
    void PlayerSuperSayan() override { calls.emplace_back("superSayan"); }
    void PlayerStartDefend() override { calls.emplace_back("startDefend"); }
    void PlayerCancelDefend() override { calls.emplace_back("cancelDefend"); }
    void PlayerStartBuffMana() override { calls.emplace_back("startBuffMana"); }
    void PlayerCancelBuffMana() override { calls.emplace_back("cancelBuffMana"); }
    void SetPlayerAbleToMove(bool value) override { calls.push_back(value ? "move:1" : "move:0"); }
    void EnemyStartAttack() override { calls.emplace_back("enemyStartAttack"); }
    bool IsPlayerDead() const override { return playerDead; }
    bool IsEnemyDead() const override { return enemyDead; }
    float PlayerHealthFraction() const override { return playerHealth; }
    void PlayerRevive() override { calls.emplace_back("revive"); }
    eng::Transform* PlayerTransform() const override { return playerTransform; }
    bool IsPlayerFacingRight() const override { return playerFacingRight; }
};

// A versus match of Gomu against Geta set up in GameManager, over the project's assets.
class HudFixture : public ::testing::Test {
protected:
    HudFixture() : ui(tw.World()) {
        GameManager::ResetForTests();
        UILinks::Reset();
        GameManager::Bind(tw.Resources());
        GameManager::AssignHero(Hero::Gomu);
        GameManager::ChooseDifficultyVersus(VersusDifficult::Normal);
        GameManager::SetEnemyHeroVersusMode(Hero::Geta);
    }
    ~HudFixture() override {
        GameManager::ResetForTests();
        UILinks::Reset();
    }

    // A new panel manager with the panel opened on it (a newer one replaces the older panel),
    // its controls reaching `fighters` unless `live`.
    GameUIController& OpenHud(bool live = false) {
        tw.World().Instantiate(
            [&](eng::GameObject& o) { manager = &o.AddComponent<UICanvasManager>(); }, "Canvas");
        hud = GameUIController::Open(*manager);
        EXPECT_NE(hud, nullptr) << "the in-match panel did not open";
        if (hud && !live)
            hud->SetFighterCommands(&fighters);
        return *hud;
    }
    // Steps until the intro has handed over to the fight (at most 10 s).
    void StepToGameStart() {
        for (int i = 0; i < 600 && hud && !hud->IsGameStarted(); ++i)
            tw.StepFrames(1);
        ASSERT_TRUE(hud && hud->IsGameStarted()) << "the intro never started the fight";
    }

    eng::GameObject* Element(std::string_view name) const { return ui.Find(kPanel, name); }
    template <class T>
    T* Get(std::string_view name) const {
        eng::GameObject* o = Element(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    eng::Vector2 Centre(std::string_view name) const {
        eng::GameObject* o = Element(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<eng::ui::RectTransform>()->CanvasRect().Center()
                 : eng::Vector2{};
    }
    eng::ui::UIEventSystem& Pointers() { return eng::ui::UISystem::Of(tw.World()).Events(); }
    float Axis() { return eng::Axes(tw.World()).GetAxis("Horizontal"); }

    // The drawn fill of an image element, or -1 when it is not drawn.
    float DrawnFill(std::string_view name) {
        const eng::GameObject* o = Element(name);
        for (const eng::ui::DrawCommand& c : eng::ui::UISystem::Of(tw.World()).DrawList()) {
            if (c.object == o && c.kind == eng::ui::DrawCommand::Kind::Image)
                return c.fillAmount;
        }
        return -1;
    }

    TestWorld tw;
    UITestDriver ui;
    RecordingFighters fighters;
    UICanvasManager* manager = nullptr;
    GameUIController* hud = nullptr;
};

}  // namespace hud_test

// SurvivalPanel: "SurvivalPanel" — the current hero's card, the chances left today with the
// fight (or buy more) button, the leaderboard with the player's own row, the reward tiers, the
// info and the social login button.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/match/LeaderboardEntry.h"
#include "game/ui/UISingleton.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector.h"

namespace eng {
class GameObject;
class SkeletonGraphic;
}  // namespace eng
namespace eng::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace eng::ui

// Opened with [top entries: Leaderboard, entries around the player: Leaderboard] from the home
// screen, or without parameters (back from the hero selection: the list shown before stays).
// The rows are built once, for the first list: min(entries, 100) rows 55 units apart; a later,
// shorter list hides the rows it does not fill. An empty list shows `emptyText`. The social
// button links a name and picture to the account (BackendManager::SocialLogin) or, once linked,
// asks whether to unlink; without account information it keeps its look ("NULL USER INFO").
class SurvivalPanel : public UISingleton<SurvivalPanel> {
public:
    static constexpr std::string_view kPanelClass = "SurvivalPanel";
    static constexpr int kMaxRows = 100;
    static constexpr float kRowHeight = 55;

    eng::Ref<eng::ui::Button> closeButton;
    eng::Ref<eng::ui::Button> infoButton;
    eng::Ref<eng::ui::Text> charName;
    eng::Ref<eng::ui::Text> charHP;
    eng::Ref<eng::ui::Text> charAttack;
    eng::Ref<eng::ui::Text> charMP;
    eng::Ref<eng::ui::Text> charCrit;
    eng::Ref<eng::ui::Image> heroAva;
    eng::Ref<eng::SkeletonGraphic> heroAnim;  // may be absent
    eng::Ref<eng::ui::Button> changeHeroButton;
    eng::Ref<eng::ui::Button> fightButton;
    eng::Ref<eng::ui::Text> fightText;
    eng::Ref<eng::ui::Text> chanceRemainText;
    eng::Ref<eng::ui::Button> rewardButton;
    eng::Ref<eng::ui::RectTransform> contentView;
    eng::Ref<eng::GameObject> playerRow;
    eng::Ref<eng::ui::Text> emptyText;
    eng::Ref<eng::ui::Button> socialButton;
    eng::Ref<eng::GameObject> tickImage;
    eng::Ref<eng::ui::Text> logginText;
    std::string rankingRowTemplate = "UI/Survival/RankingRow";
    std::string haveChanceSprite = "UI/ButtonGreen";
    std::string noChanceSprite = "UI/ButtonOrange";
    std::string defaultFightText = "FIGHT";
    std::string outOfChanceFightText = "BUY MORE";
    std::string defaultChanceRemainText = "REMAIN CHANCES: ";
    eng::Color disableColor{1, 1, 1, 150 / 255.0f};
    // Rank backgrounds: first, second, third; below them grey in the player's row and near-black
    // in the list.
    static constexpr std::array<eng::Color, 3> kPodiumColors{
        eng::Color{247 / 255.0f, 162 / 255.0f, 25 / 255.0f, 1},
        eng::Color{81 / 255.0f, 170 / 255.0f, 18 / 255.0f, 1},
        eng::Color{22 / 255.0f, 181 / 255.0f, 254 / 255.0f, 1}};
    static constexpr eng::Color playerRankColor{144 / 255.0f, 149 / 255.0f, 153 / 255.0f, 1};
    static constexpr eng::Color listRankColor{17 / 255.0f, 21 / 255.0f, 24 / 255.0f, 1};

    Leaderboard leaderBoard;
    std::vector<eng::Ref<eng::GameObject>> rankingRowList;
    const std::optional<LeaderboardEntry>& PlayerEntry() const { return playerEntry_; }

    void BindLayout(eng::ui::LayoutBinder& binder) override;
    void Init(const API::UI::UIParams& parameters) override;

    void SetFightButtonText();
    // The entry row `index` shows, or none past the list.
    std::optional<LeaderboardEntry> GetLeaderboardData(int index) const;
    // The social button's look: dimmed with "LOGOUT" and the tick when linked, else "LOGGIN".
    void CheckSocialStatus();
    // After the unlink question's yes, once the unlink has come back.
    void StartCheckSocialStatus();

protected:
    void SingletonAwake() override;

private:
    void BuildRows();
    void FillRows();
    // `otherRanks`: the rank background below the third place.
    static void FillRow(eng::GameObject& row, const std::optional<LeaderboardEntry>& entry,
                        eng::Color otherRanks);
    void ShowHero();
    void OnFightClick();
    void OnSocialClick();

    std::optional<LeaderboardEntry> playerEntry_;
};

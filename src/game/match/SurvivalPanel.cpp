/*
 * Shows the survival screen: hero card, remaining chances, leaderboard and account link. Clicks
 * are wired once on waking, while Init runs on opening and refreshes each part from its source.
 * The leaderboard, its rows and the player's entry stay in members between openings, so an opening
 * without parameters shows them again. The account link is answered later through a callback,
 * which refreshes only the social button.
 */
#include "game/match/SurvivalPanel.h"

#include <algorithm>

#include "game/app/LoadingController.h"
#include "game/match/GameManager.h"
#include "game/match/ModePanelParts.h"
#include "game/match/ModeScenes.h"
#include "game/match/SurvivalModeData.h"
#include "game/online/BackendManager.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UILinks.h"
#include "game/ui/YesOrNoQuestion.h"
#include "platform/animation/SkeletonGraphic.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
using P = ModePanelParts;
constexpr std::string_view kPanel = "SurvivalPanel";
}  // namespace

// The avatar, the animated figure and the empty-list text are bound as optional, so a layout may
// leave them out; code using them has to cope with an empty reference.
void SurvivalPanel::BindLayout(eng::ui::LayoutBinder& binder) {
    UISingleton::BindLayout(binder);
    binder.Bind("closeButton", closeButton);
    binder.Bind("infoButton", infoButton);
    binder.Bind("charName", charName);
    binder.Bind("charHP", charHP);
    binder.Bind("charAttack", charAttack);
    binder.Bind("charMP", charMP);
    binder.Bind("charCrit", charCrit);
    binder.BindOptional("heroAva", heroAva);
    binder.BindOptional("heroAnim", heroAnim);
    binder.Bind("changeHeroButton", changeHeroButton);
    binder.Bind("fightButton", fightButton);
    binder.Bind("fightText", fightText);
    binder.Bind("chanceRemainText", chanceRemainText);
    binder.Bind("rewardButton", rewardButton);
    binder.Bind("contentView", contentView);
    binder.Bind("playerRow", playerRow);
    binder.BindOptional("emptyText", emptyText);
    binder.Bind("socialButton", socialButton);
    binder.Bind("tickImage", tickImage);
    binder.Bind("logginText", logginText);
    // Each name passes its present value as the fallback, so a layout that does not set it keeps
    // the default from the header.
    eng::RecordReader& r = binder.Fields();
    r.Optional("rankingRowTemplate", rankingRowTemplate, rankingRowTemplate);
    r.Optional("haveChanceSprite", haveChanceSprite, haveChanceSprite);
    r.Optional("noChanceSprite", noChanceSprite, noChanceSprite);
}

void SurvivalPanel::SingletonAwake() {
    P::OnClick(closeButton, [this] { P::CloseAndOpen(*this, PanelNames::HOME_PANEL); });
    P::OnClick(infoButton, [] {
        UILinks::PlayClickSound();
        P::Open(PanelNames::SURVIVAL_INFO_POPUP);
    });
    // Passes this panel's own name along, so the hero selection knows where it was opened from.
    P::OnClick(changeHeroButton, [this] {
        P::CloseAndOpen(*this, PanelNames::SELECT_HERO_PANEL,
                        {std::string(PanelNames::SURVIVAL_PANEL)});
    });
    P::OnClick(fightButton, [this] { OnFightClick(); });
    P::OnClick(rewardButton, [] {
        UILinks::PlayClickSound();
        P::Open(PanelNames::SURVIVAL_REWARD_POPUP);
    });
    P::OnClick(socialButton, [this] { OnSocialClick(); });
}

// Takes one of three ways: without account information it only logs, a linked account gets the
// logout question, and an unlinked one starts the login. Nothing is unlinked here, since that
// waits for the answer in the popup.
void SurvivalPanel::OnSocialClick() {
    // No click sound: a link answers with its own change of look.
    BackendManager* backend = BackendManager::Ins();
    if (!backend || !backend->CurrentUserInfo()) {
        eng::Log::Error("SurvivalPanel: the account is not there yet; no link");
        return;
    }
    if (backend->CurrentUserInfo()->linked) {
        P::Open(PanelNames::YES_OR_NO_POPUP, {YesOrNoQuestion::SocialLogout});
        return;
    }
    // The answer may arrive after this panel is gone, so the callback holds a Ref and checks it
    // instead of capturing the raw pointer.
    const eng::Ref<SurvivalPanel> self(this);
    backend->SocialLogin([self](bool ok) {
        if (!ok) {
            eng::Log::Error("NotConnected");
            return;
        }
        eng::Log::Info("Connected");
        if (SurvivalPanel* panel = self.Get())
            panel->CheckSocialStatus();
    });
}

void SurvivalPanel::StartCheckSocialStatus() {
    // Called once the unlink's own account read has come back, so the account is fresh now.
    CheckSocialStatus();
}

// The order matters: the new leaderboard is stored before the rows are built and filled from it,
// and the player's entry is settled before its row is drawn. The hero, fight button and social
// button are refreshed even when no parameters came, because hero, chances or account may have
// changed since the last opening.
void SurvivalPanel::Init(const API::UI::UIParams& parameters) {
    UISingleton::Init(parameters);
    GameManager::gameMode = GamePlayMode::Survival;
    Leaderboard top;
    if (API::UI::ReadParam(parameters, 0, top, kPanel)) {
        leaderBoard = std::move(top);
        // Rows are built while there are none yet, so an empty first leaderboard leaves this open
        // for the next one that has entries.
        if (rankingRowList.empty())
            BuildRows();
        FillRows();
    }
    Leaderboard around;
    // A missing or empty second list keeps the entry known from before. Otherwise only its first
    // element is used, so the player's own entry is expected at the front.
    if (API::UI::ReadParam(parameters, 1, around, kPanel) && !around.empty()) {
        playerEntry_ = around.front();
    }
    if (eng::GameObject* row = playerRow.Get())
        FillRow(*row, playerEntry_, playerRankColor);
    P::Show(emptyText, leaderBoard.empty());
    // The fresh leaderboard is on show now, so the request to reopen this panel is done; left set,
    // it would still ask for another opening.
    if (SurvivalModeData* data = SurvivalModeData::Ins())
        data->IsSyncDataComplete = false;
    // Held up by the home screen (or the home scene) while it read the leaderboard.
    if (LoadingController* loading = LoadingController::Ins())
        P::Show(loading->MainLoading(), false);
    ShowHero();
    SetFightButtonText();
    CheckSocialStatus();
}

// Needs leaderBoard filled first, since its size decides the number of rows. Without a content
// view, nothing is built.
void SurvivalPanel::BuildRows() {
    eng::ui::RectTransform* content = contentView.Get();
    if (!content)
        return;
    const int n = std::min(static_cast<int>(leaderBoard.size()), kMaxRows);
    // Sizes the scrolled area to hold all the rows: 100 entries make it 100 * 55 = 5500 units
    // high.
    content->sizeDelta.y = kRowHeight * static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        eng::GameObject* row =
            P::Spawn(GetWorld(), rankingRowTemplate, content->gameObject().transform());
        if (!row)
            break;
        eng::ui::RectTransform& rect = eng::ui::RectTransform::Of(*row);
        // Anchor and pivot both sit at the top centre, so a row's offset is measured down from the
        // top edge: row 0 lies at 0 and row 2 at -110.
        rect.anchorMin = rect.anchorMax = {0.5f, 1};
        rect.pivot = {0.5f, 1};
        rect.anchoredPosition = {0, -kRowHeight * static_cast<float>(i)};
        rankingRowList.push_back(row);
    }
}

void SurvivalPanel::FillRows() {
    for (std::size_t i = 0; i < rankingRowList.size(); ++i) {
        if (eng::GameObject* row = rankingRowList[i].Get()) {
            // Rows past the end of the list get no entry and are hidden, but stay in
            // rankingRowList so that a longer list can use them again.
            const auto entry = GetLeaderboardData(static_cast<int>(i));
            row->SetActive(entry.has_value());
            FillRow(*row, entry, listRankColor);
        }
    }
}

// Serves both the list and the player's own row. Each child is looked up by name and skipped if
// absent, and a missing entry gives "-", "NOT RANKED YET" and "0".
void SurvivalPanel::FillRow(eng::GameObject& row, const std::optional<LeaderboardEntry>& entry,
                            eng::Color otherRanks) {
    if (auto* background = P::Find<eng::ui::Image>(row, "indexBackground")) {
        // Positions count from 0, so 0 to 2 pick a podium colour and are shown as "#1" to "#3".
        // The -1 for a missing entry fails the range check and takes otherRanks.
        const int position = entry ? entry->position : -1;
        background->color = position >= 0 && position < static_cast<int>(kPodiumColors.size())
                                ? kPodiumColors[static_cast<std::size_t>(position)]
                                : otherRanks;
    }
    if (auto* rank = P::Find<eng::ui::Text>(row, "rankText"))
        rank->text = entry ? "#" + std::to_string(entry->position + 1) : "-";
    if (auto* name = P::Find<eng::ui::Text>(row, "nameText"))
        name->text = !entry                       ? "NOT RANKED YET"
                     : entry->displayName.empty() ? entry->playerId
                                                  : entry->displayName;
    if (auto* score = P::Find<eng::ui::Text>(row, "scoreText"))
        score->text = entry ? std::to_string(entry->score) : "0";
}

// Returns a copy, so the result stays valid when the leaderboard is replaced.
std::optional<LeaderboardEntry> SurvivalPanel::GetLeaderboardData(int index) const {
    if (index < 0 || index >= static_cast<int>(leaderBoard.size()))
        return std::nullopt;
    return leaderBoard[static_cast<std::size_t>(index)];
}

void SurvivalPanel::ShowHero() {
    eng::Resources* resources = GetWorld().GetServices().resources.get();
    const Hero hero = ModeScenes::CurrentHero();
    const auto look = resources ? P::LookOf(*resources, hero) : std::nullopt;
    // Without resources or a look for the hero, the card keeps what it showed before. Past this
    // point resources cannot be null, because look is only set when they exist.
    if (!look)
        return;
    P::SetText(charName, look->name);
    P::SetText(charHP, std::to_string(look->health));
    P::SetText(charAttack, std::to_string(look->attack));
    P::SetText(charMP, std::to_string(look->mana));
    P::SetText(charCrit, std::to_string(look->crit));
    P::SetSprite(heroAva, look->avatar);
    // The still avatar stands in whenever the figure cannot be shown, so just one of the two is
    // visible.
    const bool animated = P::ShowFigure(heroAnim.Get(), *resources, hero);
    P::Show(heroAnim, animated);
    P::Show(heroAva, !animated);
}

void SurvivalPanel::SetFightButtonText() {
    const SurvivalModeData* data = SurvivalModeData::Ins();
    // Missing survival data counts as 0 chances, so the button offers buying more, which matches
    // the popup OnFightClick opens in that case.
    const int chances = data ? data->SurvivalChanceUseRemain() : 0;
    P::SetText(fightText, chances >= 1 ? defaultFightText : outOfChanceFightText);
    P::SetText(chanceRemainText, defaultChanceRemainText + std::to_string(chances));
    if (eng::ui::Button* button = fightButton.Get()) {
        if (auto* image = button->TargetImage())
            image->sprite = chances > 0 ? haveChanceSprite : noChanceSprite;
    }
}

// Called on each opening and again after a login or unlink comes back. Without account information
// it returns before touching the button, so the earlier look stays.
void SurvivalPanel::CheckSocialStatus() {
    const BackendManager* backend = BackendManager::Ins();
    if (!backend || !backend->CurrentUserInfo()) {
        eng::Log::Error("NULL USER INFO");
        return;
    }
    const bool linked = backend->CurrentUserInfo()->linked;
    if (eng::ui::Button* button = socialButton.Get()) {
        if (auto* image = button->TargetImage())
            image->color = linked ? disableColor : eng::Color{1, 1, 1, 1};
    }
    P::SetText(logginText, linked ? "LOGOUT" : "LOGGIN");
    P::Show(tickImage.Get(), linked);
}

// Reads the count again at the click instead of relying on the label, which may be older. It uses
// the same limit as SetFightButtonText: at least 1 chance leads to the boost popup, and otherwise
// the popup for buying opens. No chance is deducted here.
void SurvivalPanel::OnFightClick() {
    UILinks::PlayClickSound();
    const SurvivalModeData* data = SurvivalModeData::Ins();
    if (!data || data->SurvivalChanceUseRemain() <= 0)
        P::Open(PanelNames::SURVIVAL_BUY_MORE_CHANCE_POPUP);
    else
        P::Open(PanelNames::SURVIVAL_BOOST_POPUP);
}

/*
 * Fills two quest sections with cards built from a layout template and switches between them with
 * tabs. Binding supplies the paths, containers and sprites, the first Init builds the cards, and
 * later ones only refresh them. Progress and claim state live in GameDataManager; a card merely
 * shows them, so a section redraws a card after a claim and all its cards whenever the panel opens
 * again. Taps reach a section through listeners that hold the card by Ref.
 */
#include "game/progress/AchievementPanel.h"

#include <array>

#include "game/progress/EconomyUI.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/ObjectPoolType.h"
#include "game/progress/QuestCard.h"
#include "game/progress/RewardEffect.h"
#include "game/ui/UICanvasManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/UISystem.h"

namespace {

constexpr std::string_view kPanel = "AchievementPanel";

constexpr std::array<eng::EnumName<QuestType>, 2> kQuestTypes{{
    {"Achievement", QuestType::Achievement},
    {"DailyQuest", QuestType::DailyQuest},
}};

// The current value of `out` doubles as the default, so a layout may omit the field and keep the
// sprites set in the class. Fewer than two is a binding failure because later code indexes entries
// 0 and 1 without checking.
void ReadPair(eng::ui::LayoutBinder& binder, std::string_view field,
              std::vector<std::string>& out) {
    binder.Fields().Optional(field, out, out);
    if (out.size() < 2)
        binder.Fail(field, "needs two sprites");
}

}  // namespace

// --- a section ---

void MainQuest::BindLayout(eng::ui::LayoutBinder& binder) {
    binder.Fields().Field("questData", questDataPath);
    binder.Fields().Optional("questCardTemplate", questCardTemplate, questCardTemplate);
    binder.Bind("cardsContainer", cardsContainer);
    ReadPair(binder, "ClaimButtonSprites", ClaimButtonSprites);
    ReadPair(binder, "CardSprites", CardSprites);
    binder.WarnUnknownFields(
        {"questData", "questCardTemplate", "cardsContainer", "ClaimButtonSprites", "CardSprites"});
}

void MainQuest::InitQuestCard() {
    // The section keeps the shared record, so Quests() stays usable after the cards are built.
    questDatas_ = GetWorld().GetServices().resources->Load<QuestData>(questDataPath);
    eng::GameObject* container = cardsContainer.Get();
    if (!questDatas_ || !container) {
        eng::Log::Error("AchievementPanel: no quests from '{}' or nowhere to show them",
                        questDataPath);
        return;
    }
    eng::ui::LayoutLoader& loader = eng::ui::UISystem::Of(GetWorld()).Loader();
    // Cards are made in the order of the asset's items, and currentQuestCards keeps that order.
    for (const QuestDataItem& item : questDatas_->questItems) {
        const auto built = loader.Open(questCardTemplate, &container->transform());
        QuestCard* card = built ? built->root->GetComponent<QuestCard>() : nullptr;
        if (!card) {
            // Stops the whole list rather than skipping one item, since every card comes from the
            // same template and the next would fail alike.
            eng::Log::Error("AchievementPanel: card template '{}' has no QuestCard",
                            questCardTemplate);
            return;
        }
        card->gameObject().SetActive(true);
        card->SetData(item);
        currentQuestCards.emplace_back(card);
        // The listener holds a Ref, not the reference itself, so a tap on a card that has since
        // been destroyed claims nothing.
        const eng::Ref<QuestCard> ref(card);
        economy::OnClick(card->RewardButton, [this, ref] {
            economy::PlayClick();
            if (QuestCard* c = ref.Get())
                ClaimQuestReward(*c);
        });
    }
    // Placed now, so a tap before the next drawing finds each card where it will show.
    if (auto* grid = container->GetComponent<eng::ui::GridLayout>())
        grid->Apply();
    // Runs last because it walks currentQuestCards, which the loop above has just filled; until
    // then the cards have their item but no progress or button state.
    ResetQuestCardStatus();
}

void MainQuest::ResetQuestCardStatus() {
    for (const auto& ref : currentQuestCards) {
        if (QuestCard* card = ref.Get())
            ResetStatus(*card);
    }
}

void MainQuest::ResetStatus(QuestCard& card) {
    const GameDataManager* data = GameDataManager::Ins();
    // Without the data manager the card keeps whatever it showed before.
    if (!data)
        return;
    const int progress = data->GetQuestProgress(card.data.id);
    const bool claimed = data->GetQuestClaimStatus(card.data.id);
    const bool canClaim = IsClaimable(*data, card.data);
    // Index 0 is the claimable look and 1 the other. A quest at 3 of 5 and one already claimed
    // both get 1; the separate `claimed` flag lets the card tell them apart.
    const std::size_t look = canClaim ? 0 : 1;
    card.SetStatus(progress, ClaimButtonSprites[look], CardSprites[look], canClaim, claimed);
}

void MainQuest::ClaimQuestReward(QuestCard& card) {
    GameDataManager* data = GameDataManager::Ins();
    // Asked again at the moment of the tap, not taken from how the button looks, so a second tap
    // on a claimed card stops here before any payout.
    if (!data || !IsClaimable(*data, card.data))
        return;
    data->ClaimQuest(card.data.id);
    const RewardItem& reward = card.data.rewardItem;
    if (reward.type == ItemRewardType::ruby_free) {
        data->AddRuby(reward.value);
        PlayRewardEffectOrFinish(ObjectPoolType::Ruby, {});
    } else if (reward.type == ItemRewardType::gold_free) {
        data->AddGold(reward.value);
        PlayRewardEffectOrFinish(ObjectPoolType::Gold, {});
    }
    // The quest is now marked claimed, so this switches the card to its non-claimable sprites
    // straight away.
    ResetStatus(card);
}

// --- a tab ---

void SelectQuestButton::Active(bool isActive) {
    // The tab's image is optional: without one the section is still shown or hidden. Sprite 0 is
    // the active look, 1 the inactive.
    if (auto* image = gameObject().GetComponent<eng::ui::Image>())
        image->sprite = buttonSprites[isActive ? 0 : 1];
    economy::Show(mainQuest, isActive);
}

void SelectQuestButton::BindLayout(eng::ui::LayoutBinder& binder) {
    // The text in the layout must match one of the names in kQuestTypes.
    binder.Fields().Field("questType", type, kQuestTypes);
    binder.Bind("mainQuest", mainQuest);
    ReadPair(binder, "buttonSprites", buttonSprites);
    binder.WarnUnknownFields({"questType", "mainQuest", "buttonSprites"});
}

// --- the panel ---

void AchievementPanel::BindLayout(eng::ui::LayoutBinder& binder) {
    // The base class binds its own part of the layout first, then the panel adds its elements.
    BaseUIMenu::BindLayout(binder);
    binder.Bind("dailyQuest", dailyQuest);
    binder.Bind("achievementQuest", achievementQuest);
    binder.Bind("BackButton", BackButton);
    binder.BindList("listSelectButton", listSelectButton);
}

void AchievementPanel::Awake() {
    economy::OnClick(BackButton, [this] { OnBack(); });
    for (const auto& ref : listSelectButton) {
        SelectQuestButton* tab = ref.Get();
        if (!tab)
            continue;
        if (auto* button = tab->gameObject().GetComponent<eng::ui::Button>()) {
            // Copied by value, so the listener needs only the panel and not the tab it was made
            // for.
            const QuestType type = tab->type;
            button->onClick.AddListener([this, type] {
                economy::PlayClick();
                SelectQuest(type);
            });
        }
    }
}

void AchievementPanel::Init(const API::UI::UIParams& parameters) {
    BaseUIMenu::Init(parameters);
    // InitQuestCard appends to currentQuestCards, so running it at each opening would double the
    // cards. Later openings only re-read progress and claims, which may have changed while the
    // panel was closed.
    if (!isInit) {
        for (const auto* section : {&dailyQuest, &achievementQuest}) {
            if (MainQuest* s = section->Get())
                s->InitQuestCard();
        }
        isInit = true;
    } else {
        for (const auto* section : {&dailyQuest, &achievementQuest}) {
            if (MainQuest* s = section->Get())
                s->ResetQuestCardStatus();
        }
    }
    API::UI::ReadParam(parameters, 0, prevPanelName, kPanel);
    // The daily tab is the starting value, to be replaced by the second parameter when the opener
    // passes one.
    QuestType tab = QuestType::DailyQuest;
    API::UI::ReadParam(parameters, 1, tab, kPanel);
    SelectQuest(tab);
}

// Works in two passes: every tab and its section is switched off, then the first tab of the wanted
// type is switched on. In a single pass, a later tab sharing the same section could hide it again.
// When no tab has the type, all sections stay hidden.
void AchievementPanel::SelectQuest(QuestType type) {
    for (const auto& ref : listSelectButton) {
        if (SelectQuestButton* tab = ref.Get())
            tab->Active(false);
    }
    for (const auto& ref : listSelectButton) {
        if (SelectQuestButton* tab = ref.Get(); tab && tab->type == type) {
            tab->Active(true);
            return;
        }
    }
}

void AchievementPanel::OnBack() {
    economy::PlayClick();
    UICanvasManager* manager = economy::Panels("close the quests");
    if (!manager)
        return;
    // This panel closes before the previous one opens, and with no previous name it just closes.
    manager->CloseUI(*this);
    if (!prevPanelName.empty())
        manager->OpenUI(prevPanelName);
}

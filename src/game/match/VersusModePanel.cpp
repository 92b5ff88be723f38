/*
 * Runs the screen where the player picks a fighter, then an opponent, sets the difficulty and goes
 * on to the fight. SingletonAwake wires the buttons and spawns the hero boxes; Init restarts the
 * picking and redraws. Choices go to `picks`, which knows whose turn it is, and ShowSide, ShowTurn
 * and MoveFrame draw the result, while OnPickClick passes confirmed heroes to GameManager. A
 * locked hero takes the way through the unlock popup, remembered in openingHero_. Update watches
 * the free-trial countdown and has the boxes redrawn when the trial opens or closes.
 */
#include "game/match/VersusModePanel.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/app/AppManager.h"
#include "game/combat/StaticStrings.h"
#include "game/match/GameManager.h"
#include "game/match/ModeLinks.h"
#include "game/match/ModePanelParts.h"
#include "game/match/ModeScenes.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/HeroesData.h"
#include "game/progress/ItemRewardType.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UILinks.h"
#include "game/ui/YesOrNoQuestion.h"
#include "platform/animation/SkeletonGraphic.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/text/AsciiCase.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using P = ModePanelParts;

// Paired by index with the selectDifficulties buttons, so the layout has to list those from Easy
// to Extreme.
constexpr VersusDifficult kDifficulties[] = {VersusDifficult::Easy, VersusDifficult::Normal,
                                             VersusDifficult::Hard, VersusDifficult::Extreme};

}  // namespace

void VersusModePanel::BindLayout(eng::ui::LayoutBinder& binder) {
    UISingleton::BindLayout(binder);
    binder.Bind("closeButton", closeButton);
    binder.Bind("heroBoxesHolder", heroBoxesHolder);
    binder.Bind("randomBox", randomBox);
    binder.Bind("pickButton", pickButton);
    binder.Bind("pickButtonText", pickButtonText);
    binder.Bind("fightButton", fightButton);
    binder.Bind("infoButton", infoButton);
    binder.Bind("freeTrialHolder", freeTrialHolder);
    binder.Bind("freeTrialTimer", freeTrialTimer);
    binder.Bind("changeVersusSettingButton", changeVersusSettingButton);
    binder.Bind("currentVersusDifficultText", currentVersusDifficultText);
    binder.Bind("difficultyHolder", difficultyHolder);
    binder.BindList("selectDifficulties", selectDifficulties);
    // Both sides share one set of element names behind a prefix: "player" and "HP" give
    // "playerHP". The skeleton and the light are optional, so their references may stay empty. The
    // select frames are bound separately below because the opponent's is called "enemySelect", not
    // "compSelect".
    for (auto [prefix, side] : {std::pair{"player", &player}, std::pair{"comp", &comp}}) {
        const std::string p(prefix);
        binder.Bind(p + "Name", side->name);
        binder.Bind(p + "HP", side->hp);
        binder.Bind(p + "Atk", side->atk);
        binder.Bind(p + "MP", side->mp);
        binder.Bind(p + "Crit", side->crit);
        binder.Bind(p + "Figure", side->figure);
        binder.BindOptional(p + "Anim", side->anim);
        binder.Bind(p + "Ava", side->ava);
        binder.Bind(p + "QuestionMark", side->questionMark);
        binder.Bind(p + "HighLight", side->highLight);
        binder.BindOptional(p + "Light", side->light);
    }
    binder.Bind("playerSelect", player.select);
    binder.Bind("enemySelect", comp.select);
    binder.Fields().Optional("heroBoxLayout", heroBoxLayout, heroBoxLayout);
}

void VersusModePanel::SingletonAwake() {
    // The picks are given the ownership test, whereas the boxes ask IsHeroAvailable to decide
    // between selecting and unlocking. Keep the two apart when changing either.
    picks = VersusPicks([](Hero h) { return ModeLinks::IsHeroOwned(h); });
    P::OnClick(closeButton, [this] {
        UILinks::PlayClickSound();
        // OnPickClick may have assigned the hero picked for this mode, so leaving assigns the one
        // from ModeScenes again.
        GameManager::AssignHero(ModeScenes::CurrentHero());
        if (HeroesData* roster = HeroesData::Ins())
            roster->DoneTrialHero();
        P::Close(*this);
        P::Open(PanelNames::HOME_PANEL);
    });
    P::OnClick(pickButton, [this] { OnPickClick(); });
    P::OnClick(fightButton, [] {
        UILinks::PlayClickSound();
        P::Open(PanelNames::VERSUS_BOOST_POPUP);
    });
    P::OnClick(infoButton, [] {
        UILinks::PlayClickSound();
        P::Open(PanelNames::VERSUS_INFO_POPUP, {GameManager::versusDifficulty});
    });
    P::OnClick(changeVersusSettingButton, [this] {
        UILinks::PlayClickSound();
        eng::GameObject* list = difficultyHolder.Get();
        if (!list)
            return;
        // The button works as a toggle: a second press closes the list without choosing.
        if (list->ActiveSelf()) {
            list->SetActive(false);
            return;
        }
        // The marks are set just before the list opens, which is enough because SelectDifficulty
        // closes it again. The double bound copes with a layout that has fewer or more buttons
        // than there are difficulties.
        for (std::size_t i = 0; i < selectDifficulties.size() && i < std::size(kDifficulties);
             ++i) {
            if (eng::ui::Button* b = selectDifficulties[i].Get()) {
                P::Show(eng::ui::FindDescendant(b->gameObject(), "notice"),
                        kDifficulties[i] == GameManager::versusDifficulty);
            }
        }
        list->SetActive(true);
    });
    for (std::size_t i = 0; i < selectDifficulties.size() && i < std::size(kDifficulties); ++i) {
        // Copied for the lambda to capture by value, as it runs long after the loop index is gone.
        const VersusDifficult d = kDifficulties[i];
        P::OnClick(selectDifficulties[i], [this, d] {
            UILinks::PlayClickSound();
            SelectDifficulty(d);
        });
    }
    if (auto* random = randomBox ? randomBox->GetComponent<eng::ui::Button>() : nullptr) {
        random->onClick.AddListener([this] {
            UILinks::PlayClickSound();
            SetSelectedRandomCharacter();
        });
    }
    // The boxes have to exist before Init runs, because RefreshBoxes and MoveFrame look them up in
    // heroBoxes.
    BuildGrid();
    CheckFreeTrial();
}

// Spawns a box for each hero under the holder and keeps references to its parts in heroBoxes, so
// later redraws need no search by name. Locks, prices and the final order are left to
// RefreshBoxes.
void VersusModePanel::BuildGrid() {
    eng::ui::RectTransform* holder = heroBoxesHolder.Get();
    if (!holder)
        return;
    for (Hero hero : AllHeroes()) {
        eng::GameObject* root =
            P::Spawn(GetWorld(), heroBoxLayout, holder->gameObject().transform());
        // Every box comes from the same layout, so one failed spawn ends the loop. Heroes without
        // a box are skipped by the lookups in RefreshBoxes and MoveFrame.
        if (!root)
            return;
        HeroBox box;
        box.hero = hero;
        box.root = root;
        box.ava = P::Find<eng::ui::Image>(*root, "ava");
        box.lockCover = eng::ui::FindDescendant(*root, "lockCover");
        box.priceIcon = P::Find<eng::ui::Image>(*root, "priceIcon");
        box.outline = P::Find<eng::ui::Image>(*root, "outline");
        box.trialBadge = eng::ui::FindDescendant(*root, "trialBadge");
        if (auto* b = root->GetComponent<eng::ui::Button>())
            b->onClick.AddListener([this, hero] { OnBoxClick(hero); });
        if (eng::Resources* resources = GetWorld().GetServices().resources.get()) {
            if (auto look = P::LookOf(*resources, hero))
                P::SetSprite(box.ava, look->avatar);
        }
        heroBoxes[hero] = box;
    }
}

// InitVersus puts the select frame inside a box, and RefreshBoxes then reorders the boxes; the
// frame moves along as a child of its box.
void VersusModePanel::Init(const API::UI::UIParams& parameters) {
    UISingleton::Init(parameters);
    P::Show(difficultyHolder.Get(), false);
    ShowDifficulty();
    InitVersus();
    RefreshBoxes();
}

// Looks at the countdown once per second of real time: after a check at 12.3 the next comes at
// 13.3 or later. The boxes are redrawn only when the trial opens or closes, since the seconds
// appear in freeTrialTimer alone.
void VersusModePanel::Update() {
    const float now = static_cast<float>(GetWorld().GetTime().RealTime());
    if (now < nextTrialCheck_)
        return;
    nextTrialCheck_ = now + 1;
    const bool was = isFreeTrialTime_;
    CheckFreeTrial();
    if (isFreeTrialTime_ != was)
        RefreshBoxes();
}

// Returns the seconds left and updates isFreeTrialTime_ and the timer. Without game data or a
// clock the result stays -1, which counts as an open trial. The text has no hours: 754 seconds
// show as 12:34 and 3700 as 61:40.
int VersusModePanel::CheckFreeTrial() {
    const GameDataManager* data = GameDataManager::Ins();
    const eng::WallClock* clock = GetWorld().GetServices().clock.get();
    int left = -1;
    if (data && clock) {
        left = GameDataManager::SecondsLeft(clock->Now(), data->TimeGetFreeTrial(),
                                            kFreeTrialCooldown);
    }
    isFreeTrialTime_ = left <= 0;
    P::Show(freeTrialHolder.Get(), !isFreeTrialTime_);
    if (!isFreeTrialTime_)
        P::SetText(freeTrialTimer, fmt::format("{:02}:{:02}", left / 60, left % 60));
    return left;
}

// Two passes put the available heroes first and keep the AllHeroes order within each group. With
// A, B and C where B is locked, the row reads random, A, C, B at places 0 to 3.
void VersusModePanel::RefreshBoxes() {
    std::vector<Hero> order;
    for (Hero hero : AllHeroes()) {
        if (ModeLinks::IsHeroAvailable(hero))
            order.push_back(hero);
    }
    for (Hero hero : AllHeroes()) {
        if (!ModeLinks::IsHeroAvailable(hero))
            order.push_back(hero);
    }
    if (randomBox)
        randomBox->transform().SetSiblingIndex(0);
    int place = 1;
    for (Hero hero : order) {
        auto it = heroBoxes.find(hero);
        if (it == heroBoxes.end())
            continue;
        HeroBox& box = it->second;
        box.locked = !ModeLinks::IsHeroAvailable(hero);
        P::Show(box.lockCover.Get(), box.locked);
        P::Show(box.trialBadge.Get(), box.locked && isFreeTrialTime_);
        const std::optional<HeroesData::HeroPrice> price = HeroesData::PriceOf(hero);
        // Coin stands in when the hero has no price. The icon is then hidden, but a locked hero
        // without a price still gets the gold outline below.
        const BuyType kind = price ? price->heroBuyType : BuyType::Coin;
        P::Show(box.priceIcon, box.locked && price.has_value());
        P::SetSprite(box.priceIcon, kind == BuyType::Coin      ? goldIcon
                                    : kind == BuyType::Diamond ? diamondIcon
                                                               : adsIcon);
        if (eng::ui::Image* outline = box.outline.Get()) {
            outline->color = !box.locked                ? eng::Color{1, 1, 1, 0.25f}
                             : kind == BuyType::Coin    ? eng::Color{0.98f, 0.79f, 0.04f, 1}
                             : kind == BuyType::Diamond ? eng::Color{0.31f, 0.82f, 0.76f, 1}
                                                        : eng::Color{0.9f, 0.3f, 0.9f, 1};
        }
        // The place advances only for heroes that have a box, so the sibling indices stay without
        // gaps.
        if (box.root)
            box.root->transform().SetSiblingIndex(place++);
    }
}

void VersusModePanel::OnBoxClick(Hero hero) {
    UILinks::PlayClickSound();
    if (ModeLinks::IsHeroAvailable(hero)) {
        SetSelectedCharacter(hero);
        return;
    }
    // Has to be set before the popup opens, because UnlockHero takes no argument and reads the
    // hero from here. The current pick stays as it was.
    openingHero_ = hero;
    P::Open(PanelNames::VERSUS_UNLOCK_CHARACTER_POPUP, {hero});
}

// The empty frame makes ShowSide draw both sides as "RANDOM", whatever hero is passed. ShowTurn
// comes last, since it decides whether each portrait or its question mark is visible; ShowSide
// only sets the portrait's sprite.
void VersusModePanel::InitVersus() {
    picks.Init();
    ShowSide(player, std::nullopt, picks.PlayerHero());
    ShowSide(comp, std::nullopt, picks.EnemyHero());
    ShowTurn();
}

void VersusModePanel::SetSelectedCharacter(Hero hero) {
    // Read before the selection, so the side drawn is the one whose turn it was. When Select
    // refuses the hero, the screen stays as it is.
    const VersusTurn turn = picks.Turn();
    if (!picks.Select(hero))
        return;
    Side& side = turn == VersusTurn::Player ? player : comp;
    ShowSide(side, hero, hero);
    MoveFrame(side, hero);
}

void VersusModePanel::SetSelectedRandomCharacter() {
    const VersusTurn turn = picks.Turn();
    if (!picks.SelectRandom())
        return;
    Side& side = turn == VersusTurn::Player ? player : comp;
    // The hero here is only a filler, as ShowSide returns before using it when the frame is empty.
    // The hero behind the random choice is not shown; OnPickClick takes it from `picks`.
    ShowSide(side, std::nullopt, Hero::Gomu);
    MoveFrame(side, std::nullopt);
}

void VersusModePanel::OnPickClick() {
    UILinks::PlayClickSound();
    // The result tells which side this press confirmed, and that side's hero goes to GameManager.
    // None means both were already picked and the button read "REPICK": the question opens and
    // nothing is redrawn.
    switch (picks.Pick()) {
        case VersusTurn::Player:
            // The menus have no particle effects of their own yet.
            eng::Log::Warning("No player choose particle");
            GameManager::AssignHero(picks.PlayerHero());
            break;
        case VersusTurn::Enemy:
            eng::Log::Warning("No enemy choose particle");
            GameManager::SetEnemyHeroVersusMode(picks.EnemyHero());
            break;
        case VersusTurn::None:
            P::Open(PanelNames::YES_OR_NO_POPUP, {YesOrNoQuestion::VersusRepick});
            return;
    }
    ShowTurn();
}

// Draws one of three states. On the player's turn both portraits are hidden behind question marks;
// on the enemy's turn the player's portrait shows and the opponent side is highlighted; with None
// both portraits show, no frame is visible and the fight button can be pressed.
void VersusModePanel::ShowTurn() {
    const VersusTurn turn = picks.Turn();
    const bool both = turn == VersusTurn::None;
    const auto look = [](Side& side, bool selecting, bool selected) {
        P::Show(side.ava.Get() ? &side.ava->gameObject() : nullptr, selected);
        P::Show(side.questionMark.Get(), !selected);
        P::Show(side.highLight.Get(), selecting);
        P::Show(side.select.Get(), selecting);
        P::Show(side.light.Get(), selecting);
    };
    look(player, turn == VersusTurn::Player, turn != VersusTurn::Player);
    look(comp, turn == VersusTurn::Enemy, both);
    // With both sides picked, the select frames were just hidden, so there is none to move.
    if (!both)
        MoveFrame(turn == VersusTurn::Player ? player : comp, picks.TurnFrame());
    if (eng::ui::Button* b = pickButton.Get()) {
        if (eng::ui::Image* image = b->TargetImage())
            image->sprite = both ? blackButton : blueButton;
    }
    P::SetText(pickButtonText, both ? "REPICK" : "PICK");
    if (eng::ui::Button* b = fightButton.Get()) {
        b->interactable = both;
        if (eng::ui::Image* image = b->TargetImage())
            image->sprite = both ? yellowButton : blackButton;
    }
}

// An empty frame means the random box. A hero without a box leaves the select frame where it was.
void VersusModePanel::MoveFrame(Side& side, const VersusPicks::Frame& frame) {
    eng::GameObject* select = side.select.Get();
    eng::GameObject* target = nullptr;
    if (!frame) {
        target = randomBox.Get();
    } else if (auto it = heroBoxes.find(*frame); it != heroBoxes.end()) {
        target = it->second.root.Get();
    }
    if (!select || !target)
        return;
    select->transform().SetParent(&target->transform(), false);
    // Last among the box's children, so it is drawn over the portrait and the lock cover.
    select->transform().SetAsLastSibling();
    eng::ui::RectTransform& rect = eng::ui::RectTransform::Of(*select);
    rect.StretchToParent();
    // Set after the stretch, when it counts as extra size over the parent: a box 100 wide gets a
    // frame 112 wide.
    rect.sizeDelta = {12, 12};
}

// The frame only tells whether the hero may be shown; the values come from `hero`. When its look
// cannot be loaded, the side keeps what it displayed before.
void VersusModePanel::ShowSide(Side& side, const VersusPicks::Frame& frame, Hero hero) {
    if (!frame) {
        P::SetText(side.name, "RANDOM");
        for (auto* t : {&side.hp, &side.atk, &side.mp, &side.crit})
            P::SetText(*t, "??");
        P::SetSprite(side.ava, randomAva);
        P::SetSprite(side.figure, randomAva);
        P::Show(side.figure, true);
        P::Show(side.anim, false);
        return;
    }
    eng::Resources* resources = GetWorld().GetServices().resources.get();
    // Missing resources also give an empty look, so the return below guards the dereference of
    // `resources` in ShowFigure.
    const auto look = resources ? P::LookOf(*resources, hero) : std::nullopt;
    if (!look)
        return;
    P::SetText(side.name, look->name);
    P::SetText(side.hp, std::to_string(look->health));
    P::SetText(side.atk, std::to_string(look->attack));
    P::SetText(side.mp, std::to_string(look->mana));
    P::SetText(side.crit, std::to_string(look->crit));
    P::SetSprite(side.ava, look->avatar);
    P::SetSprite(side.figure, look->avatar);
    // The hero itself when its skeleton shows, else its portrait.
    const bool animated = P::ShowFigure(side.anim.Get(), *resources, hero);
    P::Show(side.anim, animated);
    P::Show(side.figure, !animated);
}

void VersusModePanel::ShowDifficulty() {
    P::SetText(currentVersusDifficultText,
               eng::ToUpperAscii(ToString(GameManager::versusDifficulty)));
}

void VersusModePanel::SelectDifficulty(VersusDifficult difficulty) {
    // Stored first, because ShowDifficulty reads the value back from GameManager.
    GameManager::ChooseDifficultyVersus(difficulty);
    ShowDifficulty();
    P::Show(difficultyHolder.Get(), false);
}

// Stamping the current time starts the cooldown, which CheckFreeTrial then shows. The boxes are
// refreshed here explicitly: isFreeTrialTime_ has already changed by the next Update, which would
// see no difference and leave the trial badges on. Without a clock no time is stamped.
void VersusModePanel::OnFreeTrial(Hero hero) {
    if (GameDataManager* data = GameDataManager::Ins()) {
        if (const eng::WallClock* clock = GetWorld().GetServices().clock.get())
            data->SetTimeGetFreeTrial(clock->Now());
    }
    CheckFreeTrial();
    SetSelectedCharacter(hero);
    RefreshBoxes();
}

// Unlocks the hero remembered by OnBoxClick and redraws, which moves its box up among the
// available ones once it counts as such. It does not select the hero; that takes another click.
void VersusModePanel::UnlockHero() {
    if (HeroesData* roster = HeroesData::Ins())
        roster->UnlockHero(openingHero_);
    RefreshBoxes();
    if (AppManager* app = AppManager::Ins())
        app->SetHeroReward(std::string(ToString(openingHero_)));
    P::Open(PanelNames::REWARD_POPUP, {ItemRewardType::character});
}

/*
 * Wraps the UI calls shared by the mode panels so that a missing element, button or manager is
 * tolerated instead of dereferenced. The element setters do nothing on an empty reference, while
 * the opening and building calls return null for the caller to check. The hero functions load
 * records by hero and choose between the normal and super form by the same flag, so a card's
 * numbers and its figure agree.
 */
#include "game/match/ModePanelParts.h"

#include "game/combat/CharacterInformation.h"
#include "game/combat/PlayerStats.h"
#include "game/match/GameManager.h"
#include "game/ui/BaseUIMenu.h"
#include "game/ui/UICanvasManager.h"
#include "game/ui/UILinks.h"
#include "platform/animation/SkeletonData.h"
#include "platform/animation/SkeletonGraphic.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

void ModePanelParts::Show(eng::GameObject* element, bool shown) {
    if (element)
        element->SetActive(shown);
}

void ModePanelParts::SetText(const eng::Ref<eng::ui::Text>& text, std::string value) {
    if (eng::ui::Text* t = text.Get())
        t->text = std::move(value);
}

void ModePanelParts::SetSprite(const eng::Ref<eng::ui::Image>& image, std::string sprite) {
    if (eng::ui::Image* i = image.Get())
        i->sprite = std::move(sprite);
}

// Adds a listener without removing earlier ones, so wiring the same button twice runs both actions
// on a click.
void ModePanelParts::OnClick(const eng::Ref<eng::ui::Button>& button,
                             std::function<void()> action) {
    if (eng::ui::Button* b = button.Get())
        b->onClick.AddListener(std::move(action));
}

void ModePanelParts::SetInteractable(const eng::Ref<eng::ui::Button>& button, bool interactable) {
    if (eng::ui::Button* b = button.Get())
        b->interactable = interactable;
}

eng::GameObject* ModePanelParts::Spawn(eng::World& world, std::string_view path,
                                       eng::Transform& parent) {
    auto built = eng::ui::UISystem::Of(world).Loader().Open(path, &parent);
    return built ? built->root.Get() : nullptr;
}

API::UI::BaseUIMenu* ModePanelParts::Open(std::string_view name, const API::UI::UIParams& params) {
    UICanvasManager* manager = UICanvasManager::Ins();
    if (!manager) {
        eng::Log::Warning("Modes: no panel manager to open '{}'", name);
        return nullptr;
    }
    return manager->OpenUI(name, params);
}

// Without a manager the panel closes itself, so it can still be dismissed.
void ModePanelParts::Close(API::UI::BaseUIMenu& panel) {
    if (UICanvasManager* manager = UICanvasManager::Ins())
        manager->CloseUI(panel);
    else
        panel.Close();
}

// The next panel opens only after this one has closed, so `next` and `params` must not refer to
// storage that closing frees. If Open fails, the old panel stays closed.
void ModePanelParts::CloseAndOpen(API::UI::BaseUIMenu& panel, std::string_view next,
                                  const API::UI::UIParams& params) {
    UILinks::PlayClickSound();
    Close(panel);
    Open(next, params);
}

std::optional<ModePanelParts::HeroLook> ModePanelParts::LookOf(eng::Resources& resources,
                                                               Hero hero) {
    const auto info = resources.Load<CharacterInformation>(GameManager::PlayerCharacterPath(hero));
    const auto stats = resources.Load<PlayerStats>(GameManager::PlayerStatsPath(hero));
    if (!info || !stats)
        return std::nullopt;
    // One flag picks every number, the avatar and the skin together, so a card never mixes forms;
    // the skeleton is the same for both.
    const bool super = info->haveSuperSayan;
    HeroLook look;
    look.name = info->charName;
    look.avatar = super ? info->sayanAva : info->normalAva;
    look.skin = super ? "super" : "normal";
    look.skeleton = info->characterDataAsset;
    look.health = super ? stats->superSayanHealth : stats->normalHealth;
    look.attack = super ? stats->superSayanAttackDamage : stats->normalAttackDamage;
    look.mana = super ? stats->superSayanMana : stats->normalMana;
    look.crit = super ? stats->superSayanCritRate : stats->normalCritRate;
    return look;
}

bool ModePanelParts::ShowFigure(eng::SkeletonGraphic* figure, eng::Resources& resources,
                                Hero hero) {
    if (!figure)
        return false;
    // Both records are loaded before the figure is touched, so a missing one leaves it showing
    // what it had. A failed Initialize comes later, when the new data is already set.
    const auto info = resources.Load<CharacterInformation>(GameManager::PlayerCharacterPath(hero));
    const auto data = info ? resources.Load<eng::SkeletonData>(info->characterDataAsset) : nullptr;
    if (!data)
        return false;
    figure->SetSkeletonData(data);
    if (!figure->Initialize(true))
        return false;
    eng::Skeleton& skeleton = *figure->GetSkeleton();
    const bool super = info->haveSuperSayan;
    SetHeroSkin(skeleton, *info, super ? "super" : "normal");
    // The slots are reset after the skin change so that they take their attachments from the new
    // skin, and the palette is applied once that reset is done.
    skeleton.SetSlotsToSetupPose();
    ApplyHeroPalette(skeleton, *info, super);
    figure->State().SetAnimation(0, info->idleAnim, true);
    return true;
}

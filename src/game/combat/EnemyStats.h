// EnemyStats: one opponent's numbers and look — the hero record it fights with, the skin on that
// hero's skeleton, its avatar, health, attack, mana, crit and skill damage.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "game/combat/CharacterInformation.h"
#include "platform/resources/RecordReader.h"
#include "platform/resources/Resources.h"

class EnemyStats {
public:
    // Record path of the hero whose skeleton, animations and skills the opponent uses, as the
    // record names it in "character" (e.g. "Player/Character/Kell").
    std::string characterPath;
    // That hero record. Set by Load(); null in a record read on its own (Read does not load).
    std::shared_ptr<const CharacterInformation> character;
    // Skin on the hero's skeleton: "normal", "super" (fights with the super-form skills) or a
    // soldier skin "cr1".."cr4"; required, but may be empty.
    std::string skinName;
    std::string skinAva;  // sprite id of the opponent's avatar
    int health = 0;
    int attackDamage = 0;  // total of a full basic combo
    int mana = 0;          // maximum; a match starts with half
    int critRate = 0;      // percent
    std::array<int, 3> skillDamage{};

    // Reads the fields (the hero record stays unresolved). Fails (reader error on the field) for
    // an empty "character", a health or mana below 1, a negative damage, a crit rate outside
    // 0..100 or a skill damage list that does not hold exactly three values.
    bool Read(eng::RecordReader& r);

    // The record at `path` with `character` resolved through `resources`: null, with one logged
    // error naming the file and the field, when either record fails, or when the skin is "super"
    // on a hero without a super form. Each call returns its own shared copy; the underlying
    // records are cached by `resources`.
    static std::shared_ptr<const EnemyStats> Load(eng::Resources& resources, std::string_view path);

    // The hero's name as menus and the match panel show it: " SOLDIER n" added for the soldier
    // skins "cr1" to "cr4"; empty while `character` is unresolved.
    std::string DisplayName() const;
};

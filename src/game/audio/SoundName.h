// SoundName: every sound of the game. MenuMusic and GameMusic are music, the rest effects; the
// value is fixed so saved settings and content tables keep meaning the same sound.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/resources/RecordReader.h"

enum class SoundName : int {
    MenuMusic = 0,
    GameMusic = 1,
    Fight = 2,
    KO = 3,
    Win = 4,
    Lose = 5,
    ButtonClick = 6,
    Attack1 = 7,
    Attack2 = 8,
    Attack3 = 9,
    Hit1 = 10,
    Hit2 = 11,
    Hit3 = 12,
    HitFinal1 = 13,
    HitFinal2 = 14,
    Block = 15,
    Surf = 16,
    BuffMana = 17,
    NotEnoughMana = 18,
    SuperSayan = 19,
    EnemyDead = 20,
    PlayerDead = 21,
    CannonHit = 22,
    BombThrow = 23,
    SkillPush = 24,
    KamePrepare = 25,
    CannonShot = 26,
    KameShot = 27,
    KameHit = 28,
    BombHit = 29,
    BombPrepare = 30,
    ClaimReward = 31,
    CollectCoin = 32,
    TimeIsUp = 33,
};

// The name table for record fields and save keys that name a SoundName value.
std::span<const eng::EnumName<SoundName>> SoundNameNames();
// The enumerator name; empty for a value outside the enumeration.
std::string_view ToString(SoundName value);
// The value with exactly that enumerator name (case matters), or nullopt.
std::optional<SoundName> SoundNameFromString(std::string_view name);

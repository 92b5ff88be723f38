// The sound dictionary: which Sound entry plays each SoundName, and whether the name is music
// (looked up in the music entries) or an effect.
#pragma once

#include <array>
#include <string_view>

#include "game/audio/SoundName.h"

struct SoundDictEntry {
    SoundName sound;
    std::string_view entry;  // the Sound entry's `name`
    bool music;
};

// One row per SoundName, in enumeration order. Entry names are scene data and differ from the
// enumerator names in places ("ButtonClicked", "NPCDead", "PrepareKame").
inline constexpr std::array<SoundDictEntry, 34> kSoundDict{{
    {SoundName::MenuMusic, "MenuBackground", true},
    {SoundName::GameMusic, "GameBackground", true},
    {SoundName::Fight, "Fight", false},
    {SoundName::KO, "KO", false},
    {SoundName::Win, "Win", false},
    {SoundName::Lose, "Lose", false},
    {SoundName::ButtonClick, "ButtonClicked", false},
    {SoundName::Attack1, "Attack1", false},
    {SoundName::Attack2, "Attack2", false},
    {SoundName::Attack3, "Attack3", false},
    {SoundName::Hit1, "Hit1", false},
    {SoundName::Hit2, "Hit2", false},
    {SoundName::Hit3, "Hit3", false},
    {SoundName::HitFinal1, "HitBack1", false},
    {SoundName::HitFinal2, "HitBack2", false},
    {SoundName::Block, "Block", false},
    {SoundName::Surf, "Surf", false},
    {SoundName::BuffMana, "BuffMana", false},
    {SoundName::NotEnoughMana, "NotEnoughMana", false},
    {SoundName::SuperSayan, "SuperSayan", false},
    {SoundName::EnemyDead, "NPCDead", false},
    {SoundName::PlayerDead, "PlayerDead", false},
    {SoundName::CannonHit, "CannonHit", false},
    {SoundName::BombThrow, "BombThrow", false},
    {SoundName::SkillPush, "SkillPush", false},
    {SoundName::KamePrepare, "PrepareKame", false},
    {SoundName::CannonShot, "CannonShot", false},
    {SoundName::KameShot, "KameShot", false},
    {SoundName::KameHit, "KameHit", false},
    {SoundName::BombHit, "BombHit", false},
    {SoundName::BombPrepare, "PrepareBomb", false},
    {SoundName::ClaimReward, "ClaimReward", false},
    {SoundName::CollectCoin, "CollectCoin", false},
    {SoundName::TimeIsUp, "TimeIsUp", false},
}};

// The entry name of `sound`; empty for a value outside the enumeration.
constexpr std::string_view SoundEntryName(SoundName sound) {
    for (const SoundDictEntry& row : kSoundDict) {
        if (row.sound == sound)
            return row.entry;
    }
    return {};
}

// True for MenuMusic and GameMusic.
constexpr bool IsMusic(SoundName sound) {
    for (const SoundDictEntry& row : kSoundDict) {
        if (row.sound == sound)
            return row.music;
    }
    return false;
}

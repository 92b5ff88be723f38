// Particle: the hit and aura effects a fighter plays on itself (block spark, hits by kind, the
// transformation burst, the revive aura).
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/resources/RecordReader.h"

enum class Particle : int {
    Defend = 0,
    Hit = 1,
    KameHit = 2,
    SuperSayan = 3,
    ElectricHit = 4,
    YellowElectricHit = 5,
    FireHit = 6,
    IceHit = 7,
    SwordHit = 8,
    PhysicHit = 9,
    Revive = 10,
};

// The name table for record fields and save keys that name a Particle value.
std::span<const eng::EnumName<Particle>> ParticleNames();
// The enumerator name; empty for a value outside the enumeration.
std::string_view ToString(Particle value);
// The value with exactly that enumerator name (case matters), or nullopt.
std::optional<Particle> ParticleFromString(std::string_view name);

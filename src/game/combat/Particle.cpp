/*
 * Maps effect values to names and back by scanning one constant table in both directions. Neither
 * lookup uses the value as an index, so row order does not matter to them.
 */
#include "game/combat/Particle.h"

#include <array>

namespace {

// A new enumerator needs a row here and a larger array size; without a row, ToString returns an
// empty name for it.
constexpr std::array<eng::EnumName<Particle>, 11> kNames{{
    {"Defend", Particle::Defend},
    {"Hit", Particle::Hit},
    {"KameHit", Particle::KameHit},
    {"SuperSayan", Particle::SuperSayan},
    {"ElectricHit", Particle::ElectricHit},
    {"YellowElectricHit", Particle::YellowElectricHit},
    {"FireHit", Particle::FireHit},
    {"IceHit", Particle::IceHit},
    {"SwordHit", Particle::SwordHit},
    {"PhysicHit", Particle::PhysicHit},
    {"Revive", Particle::Revive},
}};

}  // namespace

std::span<const eng::EnumName<Particle>> ParticleNames() {
    return kNames;
}

std::string_view ToString(Particle value) {
    for (const eng::EnumName<Particle>& row : kNames) {
        if (row.value == value)
            return row.name;
    }
    return {};
}

std::optional<Particle> ParticleFromString(std::string_view name) {
    for (const eng::EnumName<Particle>& row : kNames) {
        if (row.name == name)
            return row.value;
    }
    return std::nullopt;
}

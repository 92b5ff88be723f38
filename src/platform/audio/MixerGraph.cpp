/*
 * Keeps the groups in a flat vector where each entry names its parent by index and Master sits at
 * 0. AddGroup appends only once the parent is found, so an added group's parent has a lower index
 * and Gain can climb to the root without looping. Volumes stay in decibels until Gain converts
 * them.
 */
#include "platform/audio/MixerGraph.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Decibels.h"
#include "platform/log/Log.h"

namespace eng {

MixerGraph::MixerGraph() {
    groups_.push_back({std::string(kMaster), 0, 0.0f});
}

std::optional<std::size_t> MixerGraph::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].name == name)
            return i;
    }
    return std::nullopt;
}

bool MixerGraph::AddGroup(std::string_view name, std::string_view parent) {
    if (name.empty()) {
        Log::Error("Mixer: a group needs a name");
        return false;
    }
    if (IndexOf(name)) {
        Log::Error("Mixer: group '{}' already exists", name);
        return false;
    }
    const auto parentIndex = IndexOf(parent);
    if (!parentIndex) {
        Log::Error("Mixer: group '{}' names unknown parent '{}'", name, parent);
        return false;
    }
    // The stored index stays good because groups are only ever appended, never removed or
    // reordered.
    groups_.push_back({std::string(name), *parentIndex, 0.0f});
    return true;
}

bool MixerGraph::HasGroup(std::string_view name) const {
    return IndexOf(name).has_value();
}

bool MixerGraph::SetVolumeDb(std::string_view group, float db) {
    const auto index = IndexOf(group);
    if (!index) {
        Log::Error("Mixer: no group '{}'", group);
        return false;
    }
    // Needed before the clamp, which would let NaN through.
    if (std::isnan(db)) {
        Log::Error("Mixer: group '{}' refused a NaN volume", group);
        return false;
    }
    groups_[*index].db = std::clamp(db, kSilentDb, kMaxDb);
    return true;
}

std::optional<float> MixerGraph::VolumeDb(std::string_view group) const {
    const auto index = IndexOf(group);
    if (!index)
        return std::nullopt;
    return groups_[*index].db;
}

std::optional<std::string> MixerGraph::Parent(std::string_view group) const {
    const auto index = IndexOf(group);
    if (!index)
        return std::nullopt;
    // Master is its own parent in the vector, so the lookup below would return "Master" instead of
    // an empty name.
    if (*index == 0)
        return std::string();
    return groups_[groups_[*index].parent].name;
}

std::optional<float> MixerGraph::Gain(std::string_view group) const {
    auto index = IndexOf(group);
    if (!index)
        return std::nullopt;
    float gain = 1.0f;
    std::size_t i = *index;
    while (true) {
        // Multiplying before the root test counts Master's own volume. Two levels at -6 dB give
        // about 0.501 * 0.501 = 0.251.
        gain *= DbToLinear(groups_[i].db);
        if (i == 0)
            break;
        i = groups_[i].parent;
    }
    return gain;
}

std::vector<std::string> MixerGraph::Groups() const {
    std::vector<std::string> names;
    names.reserve(groups_.size());
    for (const Group& g : groups_)
        names.push_back(g.name);
    return names;
}

}  // namespace eng

// The mixer's groups: a tree under "Master", each with a volume in decibels. Devices keep one and
// scale every source by the product of its group's gains up to the root.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class MixerGraph {
public:
    static constexpr std::string_view kMaster = "Master";

    // Holds "Master" at 0 dB.
    MixerGraph();

    // A new group at 0 dB under an existing `parent`. False (logged) for an empty or taken name
    // or an unknown parent. Groups are never re-parented, so the tree cannot grow a cycle.
    bool AddGroup(std::string_view name, std::string_view parent = kMaster);
    bool HasGroup(std::string_view name) const;

    // Clamped to [kSilentDb, kMaxDb]. False (logged) for an unknown group or NaN.
    bool SetVolumeDb(std::string_view group, float db);
    // Nullopt for an unknown group (no log: a probe).
    std::optional<float> VolumeDb(std::string_view group) const;
    // The parent's name; empty for Master; nullopt for an unknown group.
    std::optional<std::string> Parent(std::string_view group) const;

    // Linear gain of the group and every ancestor multiplied; 0 as soon as one is at kSilentDb.
    // Nullopt for an unknown group.
    std::optional<float> Gain(std::string_view group) const;

    // Names in the order they were added, Master first.
    std::vector<std::string> Groups() const;

private:
    struct Group {
        std::string name;
        std::size_t parent;  // index into groups_; Master points at itself
        float db = 0;
    };
    std::optional<std::size_t> IndexOf(std::string_view name) const;

    std::vector<Group> groups_;
};

}  // namespace eng

// HeroLook: how a hero differs on the shared humanoid rig — its colours (HeroPalette) and its
// proportions (HeroBuild). Value records nested in CharacterInformation; the rig reads them.
#pragma once

#include <string>

#include "platform/resources/RecordReader.h"

// Colours as "#RRGGBB" strings (checked on read), one per recoloured part of the rig.
struct HeroPalette {
    std::string skin;
    std::string hair;
    std::string cloth1;
    std::string cloth2;
    std::string accent;

    // Fails (reader error on the field) for a colour that is not "#RRGGBB".
    bool Read(eng::RecordReader& r);
};

// Scale of the rig on each axis, 1 = the rig as drawn. Both within [minScale, maxScale]: further
// out the hit areas, which do not scale with the look, stop matching the body.
struct HeroBuild {
    static constexpr float minScale = 0.7f;
    static constexpr float maxScale = 1.4f;

    float height = 1.0f;
    float width = 1.0f;

    bool Read(eng::RecordReader& r);
};

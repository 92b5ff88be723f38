// HeroLook: how a hero differs on the shared humanoid rig — its colours (HeroPalette). The parts
// it wears (build, haircut, headgear, costume) are rig skins named in CharacterInformation.
#pragma once

#include <string>

#include "platform/resources/RecordReader.h"

// Colours as "#RRGGBB" strings (checked on read), one per recoloured part of the rig: cloth1 the
// trousers, top the shirt, cloth2 sleeves, belt and shoes, gear the headgear and costume pieces.
struct HeroPalette {
    std::string skin;
    std::string hair;
    std::string cloth1;
    std::string cloth2;
    std::string accent;
    std::string top;
    std::string gear;

    // Fails (reader error on the field) for a colour that is not "#RRGGBB".
    bool Read(eng::RecordReader& r);
};

// SpriteArt: every sprite id the game names, drawn procedurally — backdrops, projectiles,
// hero avatars and interface sprites — behind one lookup by id.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"
#include "render/AvatarArt.h"
#include "render/Pen.h"

namespace eng {
class Resources;
}

namespace render {

class TextCache;

// Ids are "<Family>/<Name>": "Backdrops/Dojo", "Bullet/SpiritCanon", "Avatars/Gomu/Super",
// "UI/ButtonGreen". Art is drawn into the pen's unit box ([-0.5, 0.5] each way, y up).
class SpriteArt {
public:
    enum class Coverage {
        None,    // nothing would be drawn
        Family,  // an interface sprite drawn from what its name says
        Own,     // art of its own
    };

    // Where avatars find their hero records and the rig; may be null (stock faces). Not owned:
    // set it to the world being drawn before each frame.
    void SetResources(eng::Resources* resources) { resources_ = resources; }
    // Where signs that are words get their letters; may be null (plain plates). Not owned.
    void SetText(TextCache* text) { text_ = text; }

    static Coverage CoverageOf(std::string_view id);
    // `aspect`: width / height of the box on screen, so interface art keeps its corners round.
    // Returns false, drawing nothing, for an id without art (Coverage None).
    bool Draw(std::string_view id, const Pen& pen, float aspect = 1);

    // Art that moves by itself (it reads the pen's time), so a still image of it would be wrong.
    static bool Animated(std::string_view id);
    // Art that paints every pixel of its box (the backdrops).
    static bool Opaque(std::string_view id);
    // A world sprite's size in world units before its transform's scale: backdrops are much
    // wider than any view, everything else is a 1 × 1 box.
    static eng::Vector2 WorldSize(std::string_view id);

    // The fixed ids with art of their own (backdrops, projectiles, the named interface art);
    // avatars are read from the hero records instead.
    static std::vector<std::string> FixedIds();

private:
    eng::Resources* resources_ = nullptr;
    TextCache* text_ = nullptr;
    AvatarArt avatars_;
};

}  // namespace render

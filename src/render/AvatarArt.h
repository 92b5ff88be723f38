// AvatarArt: the heroes' portraits ("Avatars/<Hero>/Normal", "Super", "Unlock", and the soldier
// looks "Soldier1".."Soldier4") — the fighter's own head from the shared rig, in the hero's
// palette and skin, on a badge in its colours.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/SkeletonData.h"
#include "render/Pen.h"
#include "render/SkeletonDrawer.h"

namespace eng {
class Resources;
}

namespace render {

class AvatarArt {
public:
    enum class Kind { Normal, Super, Unlock, Soldier };
    struct Name {
        std::string hero;
        Kind kind = Kind::Normal;
        int soldier = 0;  // 1..4 for Soldier
    };

    // Reads "<Hero>/<Kind>" (the id after "Avatars/"); nothing for an unknown hero or kind.
    static std::optional<Name> Parse(std::string_view name);

    // Draws into the pen's unit box. The hero's record and rig come from `resources` the first
    // time an id is drawn (and stay cached); without them (null, or a record that fails) the
    // badge shows a stock face. False only for a name Parse refuses.
    bool Draw(std::string_view name, const Pen& pen, eng::Resources* resources);

private:
    struct Face {
        std::shared_ptr<const eng::SkeletonData> data;  // keeps the parts' attachments alive
        std::vector<PartPose> parts;
        eng::Affine2D fit;  // skeleton space → the unit box
        Rgba skin, hair, cloth1, cloth2, accent;
    };
    const Face& FaceFor(const std::string& key, const Name& name, eng::Resources* resources);

    std::map<std::string, Face, std::less<>> faces_;
    SkeletonDrawer drawer_;
};

}  // namespace render

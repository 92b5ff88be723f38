// ModeDataBoot: creates the long-lived story and survival data in a World.
#pragma once

namespace eng {
class World;
}

// Both objects go to the persistent scene; a second call finds them there and adds nothing.
void CreateModeData(eng::World& world);

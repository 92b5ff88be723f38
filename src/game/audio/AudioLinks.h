// AudioLinks: connects the panels' click sound and rate button to the audio and store services.
#pragma once

namespace eng {
class World;
}

// Installs the UILinks hooks the generic popups use for the click sound and the rate button.
// The hooks look the global AudioController up each time they run, so they never outlive it;
// `world` must outlive the hooks (the boot calls this once for the game's world).
void LinkAudioToUI(eng::World& world);

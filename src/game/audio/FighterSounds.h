// FighterSounds: the game's fighter template, whose sound player is a real AudioController.
#pragma once

#include "game/combat/FighterTemplate.h"

// The template the game scenes build fighters from: the shared rig's hit areas, the particle
// child and an AudioController on the fighter's own object playing the synthesised game sounds
// (so the saved sound switch applies to it like to the global controller).
FighterTemplate GameFighterTemplate(bool isPlayer);

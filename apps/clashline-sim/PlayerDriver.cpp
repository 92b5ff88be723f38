/*
 * Drives the player's fighter through its button methods and the horizontal axis, in two ways. The
 * bot first releases holds that are due and stops at striking range, then, when its next thought
 * is due, takes the first action whose conditions and dice roll pass. The script is checked and
 * sorted by time when parsed, then played forward through a cursor. Both expect t not to run
 * backwards, and an axis value they set stays until they set another.
 */
#include "PlayerDriver.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "game/combat/CharacterControls.h"
#include "game/combat/PlayerControls.h"
#include "platform/input/InputAxes.h"
#include "platform/log/Log.h"
#include "platform/resources/BoundedFile.h"

namespace {

constexpr const char* kAxis = "Horizontal";
// The gap at which the bot stops walking in and swings.
constexpr float kStrikeRange = 4.5f;

bool Swinging(const CharacterControls& c) {
    return c.currentAnimation.rfind("Attack", 0) == 0;
}

}  // namespace

void PlayerBot::Tick(PlayerControls& player, const CharacterControls& opponent,
                     eng::InputAxes& axes, double t) {
    // A negative release time means nothing is held. Releasing comes before the thinking gate
    // below, which stays shut while a guard is held.
    if (releaseDefendAt_ >= 0 && t >= releaseDefendAt_) {
        player.PlayerCancelDefend();
        releaseDefendAt_ = -1;
    }
    // Full mana ends the charge early, since holding on would gain nothing.
    if (releaseChargeAt_ >= 0 &&
        (t >= releaseChargeAt_ || player.currentCharacterMana >= player.characterMana)) {
        player.PlayerCancelBuffMana();
        releaseChargeAt_ = -1;
    }
    // Walking in is watched every frame, as a person watches the gap close: the bot stops at
    // striking range instead of walking through the opponent before its next thought.
    const float dxNow = opponent.transform().Position().x - player.transform().Position().x;
    if (const float axis = axes.GetAxis(kAxis);
        axis != 0 && (axis > 0) == (dxNow > 0) && std::abs(dxNow) <= kStrikeRange) {
        axes.SetAxis(kAxis, 0);
    }
    if (t < nextThink_ || releaseDefendAt_ >= 0)
        return;
    // A careless player thinks less often and reacts late.
    nextThink_ = t + (0.08 + 0.25 * (1 - skill_)) * (0.75 + 0.5 * rng_.Value());

    const float dx = opponent.transform().Position().x - player.transform().Position().x;
    const float gap = std::abs(dx);
    const int mana = player.currentCharacterMana;
    const auto roll = [this](float p) { return rng_.Value() < p; };

    // The chance to guard runs from 0.15 at skill 0 to 0.85 at skill 1. The roll stands last, so a
    // number is drawn only when the other conditions hold; reordering them would change the bot's
    // later choices for the same seed.
    if (!opponent.IsDead() && gap < 7 && (Swinging(opponent) || opponent.IsUsingSkill()) &&
        roll(0.15f + 0.7f * skill_)) {
        axes.SetAxis(kAxis, 0);
        player.PlayerStartDefend();
        releaseDefendAt_ = t + 0.35 + 0.3 * rng_.Value();
        return;
    }
    if (player.isAbleToSuperSayan && mana >= player.characterMana && roll(0.8f)) {
        player.PlayerSuperSayan();
        return;
    }
    // The highest slot is tried first, each affordable one with its own roll. From skill 0 to 1
    // the chance falls from 0.40 to 0.15 for slot 0 and rises from 0.35 to 0.75 for the others.
    for (int i = 2; i >= 0; --i) {
        const int cost = player.skills[static_cast<std::size_t>(i)].skillMana;
        // A patient player saves for the big skills; a careless one spends what it has.
        const float keen = i == 0 ? 0.15f + 0.25f * (1 - skill_) : 0.35f + 0.4f * skill_;
        if (cost > 0 && mana >= cost && roll(keen)) {
            axes.SetAxis(kAxis, 0);
            player.PlayerUseSkillButton(i);
            return;
        }
    }
    if (gap > 12 && mana < player.characterMana / 3 && roll(0.2f + 0.4f * skill_)) {
        axes.SetAxis(kAxis, 0);
        player.PlayerStartBuffMana();
        releaseChargeAt_ = t + 0.6 + rng_.Value();
        return;
    }
    // The axis is left set on return, so the fighter walks on between thoughts until the range
    // check at the top clears it.
    if (gap > kStrikeRange) {
        axes.SetAxis(kAxis, dx > 0 ? 1.0f : -1.0f);
        if (gap > 16 && mana >= player.manaToSurf + 60 && roll(0.2f))
            player.PlayerSurfButton();
        return;
    }
    axes.SetAxis(kAxis, 0);
    player.PlayerAttackButton();
}

std::unique_ptr<InputScript> InputScript::Load(const std::filesystem::path& file) {
    const auto text = eng::ReadBoundedFile(file, eng::kInputFileLimit, "Input script");
    return text ? Parse(*text, file.string()) : nullptr;
}

std::unique_ptr<InputScript> InputScript::Parse(const std::string& json,
                                                const std::string& source) {
    // With exceptions off, malformed JSON comes back as a discarded value, which the next test
    // catches.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        eng::Log::Error("Input script {}: expected a JSON array of steps", source);
        return nullptr;
    }
    auto script = std::make_unique<InputScript>();
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const auto& e = doc[i];
        // One bad step rejects the whole script; the index logged counts from 0 in file order,
        // before sorting.
        const auto fail = [&](const char* why) {
            eng::Log::Error("Input script {}: step {}: {}", source, i, why);
            return nullptr;
        };
        if (!e.is_object() || !e.contains("t") || !e["t"].is_number())
            return fail("needs a number 't' (seconds)");
        Step s;
        s.t = e["t"].get<double>();
        if (!std::isfinite(s.t) || s.t < 0)
            return fail("'t' must be a time from 0 on");
        if (e.contains("axis") && e["axis"].is_number()) {
            s.kind = "axis";
            s.value = std::clamp(e["axis"].get<float>(), -1.0f, 1.0f);
        } else {
            // The last matching kind wins: a step with both "press" and "up" is taken as "up". A
            // numeric "axis" has already won over all three.
            for (const char* kind : {"press", "down", "up"}) {
                if (e.contains(kind) && e[kind].is_string()) {
                    s.kind = kind;
                    s.what = e[kind].get<std::string>();
                }
            }
            static const char* const kPresses[] = {"attack", "surf",   "skill1",
                                                   "skill2", "skill3", "transform"};
            const bool hold = s.what == "block" || s.what == "charge";
            const bool press =
                std::find(std::begin(kPresses), std::end(kPresses), s.what) != std::end(kPresses);
            // Tick relies on this pairing: its final branches take whatever name is left without
            // checking it.
            if (s.kind.empty() || (s.kind == "press" ? !press : !hold))
                return fail(
                    "needs 'axis' (number), 'press' (attack, surf, skill1-3, transform) "
                    "or 'down'/'up' (block, charge)");
        }
        script->steps_.push_back(s);
    }
    // Tick stops at the first step still to come, so times must ascend. A stable sort keeps steps
    // with equal times in file order.
    std::stable_sort(script->steps_.begin(), script->steps_.end(),
                     [](const Step& a, const Step& b) { return a.t < b.t; });
    return script;
}

void InputScript::Tick(PlayerControls& player, const CharacterControls&, eng::InputAxes& axes,
                       double t) {
    // Runs each step that has come due, so several falling between two frames all fire in order.
    // The cursor never rewinds, so one object plays its timeline once.
    for (; next_ < steps_.size() && steps_[next_].t <= t; ++next_) {
        const Step& s = steps_[next_];
        if (s.kind == "axis") {
            axes.SetAxis(kAxis, s.value);
        } else if (s.kind == "press") {
            // Only skill1 to skill3 reach the last branch, where the final digit gives the slot:
            // "skill3" becomes '3' - '1' = 2.
            if (s.what == "attack")
                player.PlayerAttackButton();
            else if (s.what == "surf")
                player.PlayerSurfButton();
            else if (s.what == "transform")
                player.PlayerSuperSayan();
            else
                player.PlayerUseSkillButton(s.what.back() - '1');
        } else if (s.what == "block") {
            s.kind == "down" ? player.PlayerStartDefend() : player.PlayerCancelDefend();
        } else {
            s.kind == "down" ? player.PlayerStartBuffMana() : player.PlayerCancelBuffMana();
        }
    }
}

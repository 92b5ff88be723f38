/*
 * Runs a text script of taps, keys, waits and screenshots against a live world. Parse turns the
 * whole text into steps first and refuses it at the first bad line, so Run can index the arguments
 * without counting them. Tick then carries out steps in order until one has to wait, keeping its
 * place in next_ and the frames left in waitFrames_. The first failure stores a message and stops
 * the script for good. A bot switched on by the script acts through DriveFight, which keeps a
 * fight clock of its own.
 */
#include "SessionScript.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "FixedStep.h"
#include "PlayerDriver.h"
#include "game/app/HomeManager.h"
#include "game/combat/PlayerControls.h"
#include "game/match/GameManager.h"
#include "game/match/GameUIController.h"
#include "game/match/MatchControls.h"
#include "game/ui/PanelElements.h"
#include "platform/input/InputAxes.h"
#include "platform/input/InputDevices.h"
#include "platform/log/Log.h"
#include "platform/ui/UISystem.h"

namespace {

// A condition nobody meets ends the script after this long, unless the line gives its own.
constexpr double kDefaultTimeout = 60;
// Taps use pointer 0 and presses are numbered from 1, so a tap made while something is held does
// not reuse the held pointer.
constexpr int kTapPointer = 0;

struct VerbArity {
    const char* verb;
    int minArgs;
    int maxArgs;
};
// Parse checks each line's argument count against this table, which is what lets Run read args[0]
// and args[1] directly. The optional last argument of the three condition waits is a timeout. A
// verb listed here without a branch in Run would fall through to the waiting code there.
constexpr VerbArity kVerbs[] = {
    {"returning-player", 0, 0},
    {"tap", 2, 2},
    {"tap-if", 2, 2},
    {"press", 2, 2},
    {"release", 2, 2},
    {"key", 1, 1},
    {"key-down", 1, 1},
    {"key-up", 1, 1},
    {"walk", 1, 1},
    {"wait", 1, 1},
    {"wait-panel", 1, 2},
    {"wait-closed", 1, 2},
    {"wait-shown", 2, 3},
    {"bot", 1, 1},
    {"screenshot", 1, 1},
};

// from_chars stops at the first character it cannot use, so the end check is what refuses
// leftovers: "1.5" gives 1.5, "1.5x" gives nothing. A leading space or plus sign is refused too.
std::optional<double> Number(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "30" frames, "2.5s" seconds.
bool ReadDuration(std::string_view text, double& number, bool& seconds) {
    // "2.5s" is cut to "2.5" before it is read; a bare "s" leaves an empty text, which Number
    // refuses.
    seconds = !text.empty() && text.back() == 's';
    if (seconds)
        text.remove_suffix(1);
    const auto value = Number(text);
    if (!value || *value < 0)
        return false;
    number = *value;
    return true;
}

// Seconds are rounded to the nearest frame, plain frame counts are cut to whole ones: at 1/60 s a
// step, 2.5 seconds become 150.5 and then 150, while 30.9 frames become 30.
int FramesOf(double number, bool seconds) {
    return static_cast<int>(seconds ? number / FixedStep::kStep + 0.5 : number);
}

// Alternatives of a wait: "GamePlay/WinPopup|GamePlay/LosePopup".
std::vector<std::string> Alternatives(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, '|');) {
        if (!part.empty())
            out.push_back(part);
    }
    return out;
}

}  // namespace

SessionScript::SessionScript() = default;
// Defined here, where PlayerDriver.h is included: the header only declares PlayerDriver, and the
// unique_ptr in bot_ needs the complete type to delete it.
SessionScript::~SessionScript() = default;

std::unique_ptr<SessionScript> SessionScript::Load(const std::filesystem::path& file,
                                                   std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "session script '" + file.string() + "' cannot be read";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string(), error);
}

std::unique_ptr<SessionScript> SessionScript::Parse(const std::string& text,
                                                    const std::string& source, std::string& error) {
    auto script = std::make_unique<SessionScript>();
    std::stringstream lines(text);
    int lineNo = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNo;
        // A '#' cuts the line wherever it stands, even inside an argument. Lines left blank are
        // skipped below but still counted, so messages give the line's real number in the file.
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::stringstream words(line);
        Step step;
        if (!(words >> step.verb))
            continue;
        for (std::string w; words >> w;)
            step.args.push_back(w);
        step.line = lineNo;
        step.text = step.verb;
        for (const std::string& a : step.args)
            step.text += " " + a;
        const auto where = [&] { return source + ":" + std::to_string(lineNo) + ": "; };
        const VerbArity* known = nullptr;
        for (const VerbArity& v : kVerbs) {
            if (step.verb == v.verb)
                known = &v;
        }
        if (!known) {
            error = where() + "unknown step '" + step.verb + "'";
            return nullptr;
        }
        const int n = static_cast<int>(step.args.size());
        if (n < known->minArgs || n > known->maxArgs) {
            error =
                where() + "'" + step.verb + "' takes " + std::to_string(known->minArgs) +
                (known->maxArgs > known->minArgs ? " to " + std::to_string(known->maxArgs) : "") +
                " argument(s), got " + std::to_string(n);
            return nullptr;
        }
        if (step.verb == "returning-player") {
            // This line is a setting and stays out of steps_, so the step numbers in error
            // messages do not count it. Only blank lines, comments or the same line again may come
            // before it.
            if (!script->steps_.empty()) {
                error = where() + "'returning-player' must come before every step";
                return nullptr;
            }
            script->returningPlayer_ = true;
            continue;
        }
        bool durationOk = true;
        if (step.verb == "wait") {
            durationOk = ReadDuration(step.args[0], step.number, step.seconds);
        } else if (step.verb == "wait-panel" || step.verb == "wait-closed" ||
                   step.verb == "wait-shown") {
            // The timeout comes after the panel names, and for wait-shown after the element name
            // as well. "wait-panel HomePanel 90s" waits up to 90 seconds, the same line with "90"
            // up to 90 frames.
            const std::size_t timeoutAt = step.verb == "wait-shown" ? 2 : 1;
            step.number = kDefaultTimeout;
            step.seconds = true;
            if (step.args.size() > timeoutAt)
                durationOk = ReadDuration(step.args[timeoutAt], step.number, step.seconds);
        } else if (step.verb == "walk") {
            const auto v = Number(step.args[0]);
            durationOk = v && *v >= -1 && *v <= 1;
            step.number = v.value_or(0);
        } else if (step.verb == "bot" && step.args[0] != "off") {
            const auto v = Number(step.args[0]);
            durationOk = v && *v >= 0 && *v <= 1;
            step.number = v.value_or(0);
        } else if (step.verb == "key" || step.verb == "key-down" || step.verb == "key-up") {
            // "back" is let through separately because Key handles it itself and does not look it
            // up as a button name.
            if (step.args[0] != "back" && !ControlButtonFromName(step.args[0])) {
                error = where() + "unknown key '" + step.args[0] +
                        "' (back, attack, block, charge, surf, skill1, skill2, skill3, "
                        "transform, pause)";
                return nullptr;
            }
        }
        if (!durationOk) {
            error = where() + "'" + step.text + "': bad number";
            return nullptr;
        }
        script->steps_.push_back(std::move(step));
    }
    return script;
}

void SessionScript::Fail(const std::string& why) {
    // Reads the step at next_, so it has to run before next_ moves on. The message numbers steps
    // from 1.
    const Step& step = steps_[next_];
    failed_ = true;
    error_ = "step " + std::to_string(next_ + 1) + " (line " + std::to_string(step.line) + ": " +
             step.text + "): " + why;
    eng::Log::Error("Session script: {}", error_);
}

bool SessionScript::Tick(eng::World& world) {
    // Steps that finish at once all run in the same call: a tap, a key and a screenshot in a row
    // have no simulation step between them.
    while (!failed_ && next_ < steps_.size()) {
        std::string why;
        const Outcome outcome = Run(steps_[next_], world, why);
        if (outcome == Outcome::Fail) {
            Fail(why);
            return false;
        }
        if (outcome == Outcome::Wait)
            return true;
        // Disarms the counter; otherwise the next wait would start from whatever this one left.
        waitFrames_ = -1;
        ++next_;
    }
    return false;
}

SessionScript::Outcome SessionScript::Run(const Step& step, eng::World& world, std::string& why) {
    const std::string& verb = step.verb;
    // A script's taps stand in for a finger, its keys and walks for the keyboard.
    if (verb == "tap-if" || verb == "tap" || verb == "press")
        eng::Devices(world).Used(eng::InputKind::Pointer);
    if (verb == "key" || verb == "key-down" || verb == "walk")
        eng::Devices(world).Used(eng::InputKind::Keyboard);
    if (verb == "tap-if") {
        eng::Vector2 centre;
        // WhyNotReachable returns a reason or, when there is none, leaves the point to tap in
        // `centre`. Unlike "tap", an element out of reach is simply passed over and the step still
        // counts as done.
        if (!PanelElements::WhyNotReachable(world, step.args[0], step.args[1], centre)) {
            auto& events = eng::ui::UISystem::Of(world).Events();
            events.PointerDown(kTapPointer, centre);
            events.PointerUp(kTapPointer, centre);
        }
        return Outcome::Done;
    }
    if (verb == "tap" || verb == "press" || verb == "release")
        return Pointer(step, world, why);
    if (verb == "key" || verb == "key-down" || verb == "key-up")
        return Key(step, world, why);
    if (verb == "walk") {
        eng::Axes(world).SetAxis("Horizontal", static_cast<float>(step.number));
        return Outcome::Done;
    }
    if (verb == "bot") {
        if (step.args[0] == "off")
            bot_.reset();
        else
            bot_ = std::make_unique<PlayerBot>(7919, static_cast<float>(step.number));
        return Outcome::Done;
    }
    if (verb == "screenshot") {
        if (!takeScreenshot) {
            eng::Log::Info("Session script: no screen to take '{}' from; skipped", step.args[0]);
            return Outcome::Done;
        }
        if (!takeScreenshot(step.args[0])) {
            why = "the screenshot '" + step.args[0] + "' could not be written";
            return Outcome::Fail;
        }
        shots_.push_back(step.args[0]);
        return Outcome::Done;
    }
    // The waits: the first frame of a wait arms its counter.
    if (waitFrames_ < 0)
        waitFrames_ = FramesOf(step.number, step.seconds);
    if (verb == "wait") {
        // "wait 3" answers Wait on three ticks and is done on the fourth, so three simulation
        // steps pass; "wait 0" is done at once.
        if (waitFrames_ == 0)
            return Outcome::Done;
        --waitFrames_;
        return Outcome::Wait;
    }
    bool met = false;
    const std::vector<std::string> panels = Alternatives(step.args[0]);
    if (verb == "wait-panel") {
        for (const std::string& p : panels)
            met = met || PanelElements::IsOpen(p);
    } else if (verb == "wait-closed") {
        // Starts true because every panel listed has to be closed, while the other two waits are
        // content with one match.
        met = true;
        for (const std::string& p : panels)
            met = met && !PanelElements::IsOpen(p);
    } else if (verb == "wait-shown") {
        for (const std::string& p : panels) {
            const eng::GameObject* e = PanelElements::Find(p, step.args[1]);
            met = met || (e && e->ActiveInHierarchy());
        }
    }
    if (met)
        return Outcome::Done;
    // Tested after the condition, so one that comes true on the last frame still passes. The
    // message cuts the time to whole seconds: a limit of 90 frames reads as 1 s.
    if (waitFrames_ == 0) {
        why = "still not so after " +
              std::to_string(
                  static_cast<int>(FramesOf(step.number, step.seconds) * FixedStep::kStep)) +
              " s";
        return Outcome::Fail;
    }
    --waitFrames_;
    return Outcome::Wait;
}

SessionScript::Outcome SessionScript::Pointer(const Step& step, eng::World& world,
                                              std::string& why) {
    const std::string key = step.args[0] + " " + step.args[1];
    auto& events = eng::ui::UISystem::Of(world).Events();
    if (step.verb == "release") {
        for (auto it = held_.begin(); it != held_.end(); ++it) {
            if (it->first == key) {
                eng::Vector2 centre;
                const auto problem =
                    PanelElements::WhyNotReachable(world, step.args[0], step.args[1], centre);
                // The pointer is lifted even when the element can no longer be reached, at (-1,
                // -1) instead of the centre, so that the press does not stay down.
                events.PointerUp(it->second, problem ? eng::Vector2{-1, -1} : centre);
                held_.erase(it);
                return Outcome::Done;
            }
        }
        why = "'" + key + "' is not pressed";
        return Outcome::Fail;
    }
    eng::Vector2 centre;
    if (auto problem = PanelElements::WhyNotReachable(world, step.args[0], step.args[1], centre)) {
        why = *problem;
        return Outcome::Fail;
    }
    if (step.verb == "tap") {
        events.PointerDown(kTapPointer, centre);
        events.PointerUp(kTapPointer, centre);
        return Outcome::Done;
    }
    const int pointer = static_cast<int>(held_.size()) + 1;
    events.PointerDown(pointer, centre);
    held_.emplace_back(key, pointer);
    return Outcome::Done;
}

SessionScript::Outcome SessionScript::Key(const Step& step, eng::World& world, std::string& why) {
    const std::string& name = step.args[0];
    // HomeManager gets a plain "key back" first, and if it declines, the key acts as the match's
    // Pause button. "key-down back" and "key-up back" go to Pause directly.
    if (name == "back" && step.verb == "key" && HomeManager::OnBackPressed(world))
        return Outcome::Done;
    const std::optional<ControlButton> button =
        name == "back" ? ControlButton::Pause : ControlButtonFromName(name);
    MatchControls* controls = MatchControls::Current();
    if (!controls || !button) {
        why = "no match is running to take '" + name + "'";
        return Outcome::Fail;
    }
    // "key" passes both tests, so its press and release reach the controls within the same tick;
    // the other two verbs send one half each.
    if (step.verb != "key-up")
        controls->ButtonDown(*button);
    if (step.verb != "key-down")
        controls->ButtonUp(*button);
    return Outcome::Done;
}

void SessionScript::DriveFight(eng::World& world) {
    const GameUIController* panel = GameUIController::Ins();
    auto* player = dynamic_cast<PlayerControls*>(GameManager::playerController.Get());
    const CharacterControls* enemy = GameManager::enemyController.Get();
    if (!bot_ || !panel || !panel->IsGameStarted() || !player || !enemy) {
        // A frame without a bot, a started match or both fighters puts the clock back, so the bot
        // counts from 0 when it next takes over.
        fightSeconds_ = 0;
        return;
    }
    bot_->Tick(*player, *enemy, eng::Axes(world), fightSeconds_);
    // Follows the world's time scale: at 0.5, sixty calls add half a second, and at 0 the clock
    // stands still.
    fightSeconds_ += FixedStep::kStep * world.GetTime().TimeScale();
}

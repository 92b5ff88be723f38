// SessionScript: drives a whole game session by element name, as a player would — taps and
// presses on named panel elements, keys, waits, "wait until this panel is open", screenshots at
// named moments, and the simulator's bot for the fights. The format: docs/session-scripts.md.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PlayerDriver;
namespace eng {
class GameObject;
class World;
}  // namespace eng

class SessionScript {
public:
    struct Step {
        int line = 0;
        std::string text;  // the line as written, for messages
        std::string verb;
        std::vector<std::string> args;
        double number = 0;  // frames or seconds, by verb
        bool seconds = false;
    };

    SessionScript();
    ~SessionScript();
    SessionScript(const SessionScript&) = delete;
    SessionScript& operator=(const SessionScript&) = delete;

    // Null, with the reason (file, line, what is wrong) in `error`, for a file that cannot be
    // read or a line that does not parse; nothing runs then.
    static std::unique_ptr<SessionScript> Load(const std::filesystem::path& file,
                                               std::string& error);
    static std::unique_ptr<SessionScript> Parse(const std::string& text, const std::string& source,
                                                std::string& error);

    // The "returning-player" line: start as a player who has played before (no tutorial).
    bool ReturningPlayer() const { return returningPlayer_; }

    // Writes the screenshot named by a "screenshot" line; false when it could not be written.
    // Absent: screenshots are skipped with a note in the log.
    std::function<bool(const std::string& name)> takeScreenshot;

    // Runs the steps due before the next frame; call once before every simulation step. False
    // once the script has finished or failed.
    bool Tick(eng::World& world);
    // The player's side while a fight runs (after Tick, before the step), when the script turned
    // the bot on.
    void DriveFight(eng::World& world);
    bool Finished() const { return next_ >= steps_.size() && !failed_; }
    bool Failed() const { return failed_; }
    // "step 4 (line 9: tap HomePanel versusModeButton): no element 'versusModeButton' in panel
    // 'HomePanel'".
    const std::string& Error() const { return error_; }
    const std::vector<Step>& Steps() const { return steps_; }
    // The screenshots written so far.
    const std::vector<std::string>& Shots() const { return shots_; }

private:
    enum class Outcome { Done, Wait, Fail };
    Outcome Run(const Step& step, eng::World& world, std::string& why);
    Outcome Pointer(const Step& step, eng::World& world, std::string& why);
    Outcome Key(const Step& step, eng::World& world, std::string& why);
    void Fail(const std::string& why);

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool failed_ = false;
    std::string error_;
    bool returningPlayer_ = false;
    std::vector<std::string> shots_;
    std::vector<std::pair<std::string, int>> held_;  // "panel element", pointer id
    // The running wait: frames left, or the frame a wait for a condition gives up on.
    int waitFrames_ = -1;
    std::unique_ptr<PlayerDriver> bot_;
    double fightSeconds_ = 0;
};

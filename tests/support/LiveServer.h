// LiveServer: the leaderboard server's own binary run by a test — on a free loopback port over
// a database the test names, stopped (and reaped) whatever way the test ends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

class LiveServer {
public:
    // Starts `binary --database DATABASE --port 0 EXTRA...` (a SQLite file or a postgresql://
    // address) and waits until it prints its port and answers on it, at most `patience`;
    // Running() says whether it came up.
    LiveServer(const std::filesystem::path& binary, const std::string& database,
               const std::vector<std::string>& extra = {},
               std::chrono::milliseconds patience = std::chrono::seconds(20));
    // Stop().
    ~LiveServer();
    LiveServer(const LiveServer&) = delete;
    LiveServer& operator=(const LiveServer&) = delete;

    bool Running() const { return pid_ > 0 && port_ > 0; }
    int Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    pid_t Pid() const { return pid_; }
    // SIGTERM, SIGKILL after two seconds; then reaped. Nothing when it already ended.
    void Stop();
    // SIGKILL at once, reaped.
    void Kill();

    // Runs `binary ARGS...` to its end, at most `patience` (then killed); its exit code, or -1
    // when it could not be run or was killed.
    static int RunToEnd(const std::filesystem::path& binary, const std::vector<std::string>& args,
                        std::chrono::milliseconds patience = std::chrono::seconds(30));

private:
    pid_t pid_ = -1;
    int port_ = -1;
};

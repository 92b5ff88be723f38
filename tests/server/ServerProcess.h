// ServerProcess: the server binary run as its own process on any free port, as a deployment runs
// it — for the cases about processes: killed mid-write, several sharing one database.
#pragma once

#include <string>
#include <vector>

#include "support/LiveServer.h"

class ServerProcess {
public:
    // Starts the binary on `database` with no rate limits and `extra` arguments, and waits until
    // it answers on the port it prints; Port() is -1 when it did not start.
    explicit ServerProcess(const std::string& database, const std::vector<std::string>& extra = {});
    // Ends it with SIGKILL if it still runs.
    ~ServerProcess() { Kill(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return live_.Port(); }
    // SIGKILL, and wait for it to be gone.
    void Kill() { live_.Kill(); }

private:
    static std::vector<std::string> Unlimited(std::vector<std::string> extra);
    LiveServer live_;
};

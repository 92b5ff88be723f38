// ServerProcess: the server binary run as its own process on any free port, as a deployment runs
// it — for the cases about processes: killed mid-write, several sharing one database.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class ServerProcess {
public:
    // Starts the binary on `database` with no rate limits and `extra` arguments, and waits for
    // the port it prints; Port() is -1 when it did not start.
    explicit ServerProcess(const std::string& database, const std::vector<std::string>& extra = {});
    // Ends it with SIGKILL if it still runs.
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int Port() const { return port_; }
    // SIGKILL, and wait for it to be gone.
    void Kill();

private:
    pid_t pid_ = -1;
    int port_ = -1;
};

/*
 * Runs a server binary as a child process, learns its port from the child's stdout through a pipe,
 * and ends and reaps it. The constructor forks through Launch, reads the pipe until the port line
 * arrives, then probes that port until a connection succeeds, all against one deadline. A positive
 * pid_ marks a child still to be reaped, and Stop and Kill reset it to -1, so a later call, the
 * destructor's included, does nothing.
 */
#include "LiveServer.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Forks and execs `argv`; the child's stdout goes to `outFd` (-1: inherited). (No parent-death
// signal: it follows the forking thread, not the process, and tests start servers from threads.)
pid_t Launch(const std::vector<std::string>& args, int outFd) {
    // Built before the fork, because allocating memory in the child is not async-signal-safe. The
    // pointers borrow from `args`, and execv needs the closing null.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // The child: only async-signal-safe calls until exec.
    if (outFd >= 0)
        dup2(outFd, STDOUT_FILENO);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and the stdio buffers the child
    // copied from the parent.
    _exit(127);
}

// Waits for `pid` until `deadline`: its exit code (-1 when signalled), none while it runs on.
std::optional<int> WaitUntil(pid_t pid, Clock::time_point deadline) {
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // No such child to wait for: reported as ended, so callers do not go on to signal the pid.
        if (r < 0)
            return -1;
        if (Clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool Answers(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<std::uint16_t>(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
    close(fd);
    return ok;
}

}  // namespace

LiveServer::LiveServer(const std::filesystem::path& binary, const std::string& database,
                       const std::vector<std::string>& extra, std::chrono::milliseconds patience) {
    int out[2];
    // Close-on-exec keeps both ends out of exec'd programs; the copy dup2 makes on stdout loses
    // the flag and survives.
    if (pipe2(out, O_CLOEXEC) != 0)
        return;
    std::vector<std::string> args{binary.string(), "--database", database, "--port", "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    pid_ = Launch(args, out[1]);
    // While the parent held this end open, a child that died early would never show as end of file
    // below.
    close(out[1]);
    const auto deadline = Clock::now() + patience;
    // "listening on 127.0.0.1:PORT" is its first line on stdout.
    std::string line;
    while (pid_ > 0 && port_ < 0 && Clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // At least 1 ms, since a negative timeout would make poll wait without limit.
        if (poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 1))) <= 0)
            continue;
        char c;
        if (read(out[0], &c, 1) != 1)
            break;  // it ended before saying where it listens
        if (c != '\n') {
            line += c;
            continue;
        }
        if (const auto colon = line.rfind(':');
            line.starts_with("listening on") && colon != std::string::npos)
            port_ = std::stoi(line.substr(colon + 1));
        line.clear();
    }
    close(out[0]);
    while (port_ > 0 && !Answers(port_) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A port that was printed but does not answer counts as not started: Running() turns false and
    // the child is killed below.
    if (port_ > 0 && !Answers(port_))
        port_ = -1;
    if (!Running())
        Kill();
}

LiveServer::~LiveServer() {
    Stop();
}

void LiveServer::Stop() {
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    if (!WaitUntil(pid_, Clock::now() + std::chrono::seconds(2))) {
        kill(pid_, SIGKILL);
        // WaitUntil has reaped a child that ended in time, so this blocking wait is only for one
        // just killed.
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

void LiveServer::Kill() {
    if (pid_ <= 0)
        return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

int LiveServer::RunToEnd(const std::filesystem::path& binary, const std::vector<std::string>& args,
                         std::chrono::milliseconds patience) {
    std::vector<std::string> all{binary.string()};
    all.insert(all.end(), args.begin(), args.end());
    const pid_t pid = Launch(all, -1);
    if (pid <= 0)
        return -1;
    const std::optional<int> code = WaitUntil(pid, Clock::now() + patience);
    if (!code) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return code.value_or(-1);
}

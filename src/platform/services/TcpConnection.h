// TcpConnection: one client TCP connection with a deadline on every step — connect, send all,
// receive some — for the HTTP client and the reachability check.
#pragma once

#include <chrono>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace eng {

struct ServerAddress;

class TcpConnection {
public:
    TcpConnection() = default;
    ~TcpConnection();
    TcpConnection(TcpConnection&& other) noexcept;
    TcpConnection& operator=(TcpConnection&& other) noexcept;
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    // Tries every address the host resolves to, each within `timeout`. Not open on failure;
    // `error` (when given) says why.
    static TcpConnection Connect(const ServerAddress& server, std::chrono::milliseconds timeout,
                                 std::string* error = nullptr);

    bool IsOpen() const { return fd_ >= 0; }
    // All of `bytes`, or false (the connection is then closed).
    bool SendAll(std::string_view bytes, std::chrono::milliseconds timeout);
    // What arrives first, at most `into.size()` bytes: the count, 0 when the peer closed, -1 on
    // an error or the timeout (the connection is then closed).
    long Receive(std::span<char> into, std::chrono::milliseconds timeout);
    void Close();

private:
    explicit TcpConnection(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace eng

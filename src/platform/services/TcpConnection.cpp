/*
 * Wraps one non-blocking socket: each step tries the system call first and waits with poll only if
 * it would block. Connect resolves the host and keeps the first address that accepts, after which
 * SendAll and Receive loop over interruptions and partial progress and close the socket on
 * failure. A descriptor of -1 means closed, and the moves and Close maintain that so each
 * descriptor has one owner.
 */
#include "platform/services/TcpConnection.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/services/TcpReachability.h"

namespace eng {

namespace {

// Waits until `fd` can do `events` or the time is up; retries interrupted waits.
bool WaitFor(int fd, short events, std::chrono::milliseconds timeout) {
    pollfd p{fd, events, 0};
    int r;
    do {
        r = ::poll(&p, 1, static_cast<int>(timeout.count()));
    } while (r < 0 && errno == EINTR);
    // Hang-ups and errors count as ready, so the caller's next system call reports the real cause.
    return r == 1 && (p.revents & (events | POLLHUP | POLLERR)) != 0;
}

// One address: a non-blocking connect, then wait for it to finish within `timeout`.
int ConnectOne(const addrinfo& a, std::chrono::milliseconds timeout, std::string& error) {
    const int fd =
        ::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    bool ok = ::connect(fd, a.ai_addr, a.ai_addrlen) == 0;
    if (!ok && errno == EINPROGRESS) {
        // Stays ETIMEDOUT if the wait runs out. Otherwise SO_ERROR replaces it, because a writable
        // socket only shows that the connect has ended, and the option tells whether it succeeded
        // (0) or why not.
        int err = ETIMEDOUT;
        socklen_t len = sizeof err;
        if (WaitFor(fd, POLLOUT, timeout))
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
        ok = err == 0;
        if (!ok)
            error = std::strerror(err);
    } else if (!ok) {
        error = std::strerror(errno);
    }
    if (!ok) {
        ::close(fd);
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // small JSON requests
    return fd;
}

}  // namespace

TcpConnection::~TcpConnection() {
    Close();
}

// The source is left at -1, so its destructor closes nothing.
TcpConnection::TcpConnection(TcpConnection&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

TcpConnection& TcpConnection::operator=(TcpConnection&& other) noexcept {
    // The old descriptor must be closed or it would leak, but on self-assignment that would close
    // the one being kept.
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

TcpConnection TcpConnection::Connect(const ServerAddress& server, std::chrono::milliseconds timeout,
                                     std::string* error) {
    std::string why = "no address";
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(server.port);
    if (const int r = ::getaddrinfo(server.host.c_str(), port.c_str(), &hints, &found);
        r != 0 || !found) {
        // getaddrinfo returns its own error codes, which strerror does not describe.
        if (error)
            *error = r != 0 ? ::gai_strerror(r) : why;
        return {};
    }
    int fd = -1;
    // The timeout applies per address: two silent addresses at 1500 ms take about 3 seconds, plus
    // the name lookup. `why` ends up holding the last failure.
    for (const addrinfo* a = found; a && fd < 0; a = a->ai_next)
        fd = ConnectOne(*a, timeout, why);
    ::freeaddrinfo(found);
    if (fd < 0 && error)
        *error = why;
    return TcpConnection(fd);
}

bool TcpConnection::SendAll(std::string_view bytes, std::chrono::milliseconds timeout) {
    while (IsOpen() && !bytes.empty()) {
        // MSG_NOSIGNAL makes sending to a closed peer fail with EPIPE; the default SIGPIPE would
        // end the process.
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n > 0) {
            // If 600 of 1000 bytes are accepted, the loop goes on with the other 400, and any
            // further wait gets the full timeout again.
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
                   WaitFor(fd_, POLLOUT, timeout)) {
            continue;
        } else {
            Close();
        }
    }
    return IsOpen();
}

long TcpConnection::Receive(std::span<char> into, std::chrono::milliseconds timeout) {
    while (IsOpen()) {
        const ssize_t n = ::recv(fd_, into.data(), into.size(), 0);
        // On 0 the descriptor stays open, so the caller decides when to Close. An empty `into`
        // would also give 0, which looks the same as the peer closing.
        if (n >= 0)
            return static_cast<long>(n);
        if (errno == EINTR)
            continue;
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd_, POLLIN, timeout))
            continue;
        Close();
    }
    return -1;
}

void TcpConnection::Close() {
    // Resetting to -1 makes a second Close harmless; the number may by then belong to another
    // file.
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
}

}  // namespace eng

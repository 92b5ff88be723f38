// The desktop HTTP client against a bare socket server that answers one request per connection
// and then hangs up without saying so, as a server whose keep-alive timer ran out does.
#include "platform/services/ThreadedHttpClient.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace eng {
namespace {

// Accepts connections on its own thread and numbers them. The number goes into the body it sends,
// so a test can tell which connection an answer came over.
class OneShotServer {
public:
    OneShotServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof at;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&at), len);
        ::listen(fd_, 8);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &len);
        port_ = ntohs(at.sin_port);
        // Started last, because Serve uses the listening socket as soon as it runs.
        thread_ = std::thread([this] { Serve(); });
    }
    // The shutdown wakes the thread out of a blocked accept, which then fails and lets Serve
    // return. Without it the join could wait forever.
    ~OneShotServer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    int Port() const { return port_; }
    int Connections() const { return connections_; }

private:
    void Serve() {
        while (true) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0)
                return;
            ++connections_;
            std::string got;
            char buf[4096];
            // A request may arrive in several pieces, so they are gathered until the blank line
            // that ends the headers.
            while (got.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                // 0 means the client closed and a negative value means an error; either way no
                // more will come.
                if (n <= 0)
                    break;
                got.append(buf, static_cast<std::size_t>(n));
            }
            const std::string body = "{\"n\":" + std::to_string(connections_.load()) + "}";
            // MSG_NOSIGNAL on the send below matters if the client has already gone: the signal
            // raised otherwise would end the whole test process.
            const std::string answer =
                "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                body;
            ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(c);  // no "Connection: close": the client finds out on its next request
        }
    }

    int fd_ = -1;
    int port_ = 0;
    // Raised on the server thread and read from the test thread, hence atomic.
    std::atomic<int> connections_{0};
    std::thread thread_;
};

// Turns the callback style into a plain call: it polls every 2 ms until the callback has run, for
// at most 10 seconds. If none arrives, the caller gets a default-constructed response.
HttpResponse PostAndWait(ThreadedHttpClient& client, const std::string& path) {
    HttpResponse got;
    bool done = false;
    client.Post({path, "{}", ""}, [&](const HttpResponse& r) {
        got = r;
        done = true;
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < until) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return got;
}

TEST(ThreadedHttpClient, AConnectionTheServerDroppedIsReplacedForTheNextRequest) {
    OneShotServer server;
    ThreadedHttpClient client({"127.0.0.1", server.Port()}, std::chrono::seconds(2));
    const HttpResponse first = PostAndWait(client, "/v1/a");
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.body, "{\"n\":1}");
    // The client may still hold the first connection, which the server closed without a word. It
    // has to notice that and connect again instead of reporting a failure; the 2 in the body and
    // the count of 2 show that exactly one new connection was made.
    const HttpResponse second = PostAndWait(client, "/v1/b");
    EXPECT_EQ(second.status, 200) << "sent again on a fresh connection";
    EXPECT_EQ(second.body, "{\"n\":2}");
    EXPECT_EQ(server.Connections(), 2);
}

TEST(ThreadedHttpClient, NoServerAnswersWithStatusZero) {
    int port = 0;
    {
        // Lives only inside this block, to obtain a port that was free a moment ago and has no
        // listener once the block ends.
        OneShotServer gone;
        port = gone.Port();
    }
    ThreadedHttpClient client({"127.0.0.1", port}, std::chrono::milliseconds(500));
    const HttpResponse r = PostAndWait(client, "/v1/a");
    EXPECT_FALSE(r.Reached());
}

}  // namespace
}  // namespace eng

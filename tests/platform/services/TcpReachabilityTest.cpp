/*
 * Checks the reachability probe against real loopback sockets, while the age of its cached answer
 * runs on a number the fixture moves by hand. Check takes a callback and Poll delivers the answer,
 * so the tests poll in a loop as frames would and use Attempts to tell a new connection from a
 * shared or cached result. The address parser is tested last, without sockets.
 */
#include "platform/services/TcpReachability.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A server socket on a free loopback port; closing it leaves the port refusing connections.
class Listener {
public:
    // The zeroed address asks for port 0, which lets the system pick a free one, and getsockname
    // reads it back. If a step fails, the port stays 0. Nothing ever calls accept: the system
    // completes connections into the listen queue, which is enough for a client to connect.
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), len) == 0 && ::listen(fd_, 8) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~Listener() { Close(); }
    void Close() {
        if (fd_ >= 0)
            ::close(fd_);
        // Makes a second Close harmless. The destructor calls it again after a test has closed the
        // server, and by then the number could belong to another descriptor.
        fd_ = -1;
    }
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Polls as the frame loop would until an answer arrives (or a generous bound passes).
std::optional<bool> PollUntilAnswered(eng::TcpReachability& net, std::optional<bool>& answer) {
    // 500 waits of 10 ms bound the loop at about 5 seconds. The answer is held by reference
    // because the caller's callback fills it during Poll; if none comes, the empty optional equals
    // neither true nor false and the comparison fails.
    for (int i = 0; i < 500 && !answer; ++i) {
        net.Poll();
        if (!answer)
            std::this_thread::sleep_for(10ms);
    }
    return answer;
}

struct ReachabilityFixture : ::testing::Test {
    double now = 100;
    Listener server;

    // The clock reads the fixture's now through this, so a test moves the probe's time by changing
    // the member. The fixture must outlive the probe.
    eng::TcpReachability Make(int port) {
        return eng::TcpReachability({"127.0.0.1", port}, 1000ms, 5.0, [this] { return now; });
    }
};

TEST_F(ReachabilityFixture, AnswersOnlyFromPollAndCachesForAFewSeconds) {
    ASSERT_GT(server.Port(), 0);
    eng::TcpReachability net = Make(server.Port());
    std::optional<bool> first;
    net.Check([&](bool ok) { first = ok; });
    EXPECT_FALSE(first) << "the check never answers within the call";
    EXPECT_EQ(PollUntilAnswered(net, first), true);
    EXPECT_EQ(net.Attempts(), 1);

    // Within the cache time: the same answer at the next poll, no new connection.
    server.Close();
    // 4 seconds on, within the 5 of the cache. The server is already closed, so an answer of true
    // can only be the remembered one.
    now += 4;
    std::optional<bool> cached;
    net.Check([&](bool ok) { cached = ok; });
    EXPECT_FALSE(cached);
    net.Poll();
    EXPECT_EQ(cached, true);
    EXPECT_EQ(net.Attempts(), 1);

    // After it: a new attempt, which now finds the port closed.
    now += 2;
    // The clock stands at 106, 6 seconds after the first answer and past the 5 it is kept.
    std::optional<bool> fresh;
    net.Check([&](bool ok) { fresh = ok; });
    EXPECT_EQ(PollUntilAnswered(net, fresh), false);
    EXPECT_EQ(net.Attempts(), 2);
}

TEST_F(ReachabilityFixture, ChecksDuringAnAttemptShareIt) {
    eng::TcpReachability net = Make(server.Port());
    std::vector<bool> answers;
    for (int i = 0; i < 3; ++i)
        net.Check([&](bool ok) { answers.push_back(ok); });
    // Calling an empty std::function would throw, so it must not be kept among the waiting
    // callbacks.
    net.Check({});  // ignored
    std::optional<bool> last;
    net.Check([&](bool ok) { last = ok; });
    PollUntilAnswered(net, last);
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(net.Attempts(), 1);
}

TEST_F(ReachabilityFixture, AnUnknownHostIsUnreachable) {
    // The ending .invalid is reserved for names that never exist, so the lookup cannot find a
    // host.
    eng::TcpReachability net({"no-such-host.invalid", 7460}, 300ms, 5.0, [this] { return now; });
    std::optional<bool> answer;
    net.Check([&](bool ok) { answer = ok; });
    EXPECT_EQ(PollUntilAnswered(net, answer), false);
}

TEST(ServerAddress, ParsesHostAndPortAndRefusesTheRest) {
    struct Case {
        const char* text;
        std::optional<eng::ServerAddress> want;
    };
    // Ports 0 and 65536 lie just outside the valid range of 1 to 65535. The brackets around an
    // IPv6 address set its colons apart from the one before the port and are not part of the host.
    const Case cases[] = {
        {"127.0.0.1:7460", eng::ServerAddress{"127.0.0.1", 7460}},
        {"game.example.org:443", eng::ServerAddress{"game.example.org", 443}},
        {"[::1]:80", eng::ServerAddress{"::1", 80}},
        {"localhost", std::nullopt},
        {":80", std::nullopt},
        {"host:0", std::nullopt},
        {"host:65536", std::nullopt},
        {"host:80x", std::nullopt},
        {"user@host:80", std::nullopt},
        {"a b:80", std::nullopt},
        {"[::1:80", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = eng::ServerAddress::Parse(c.text);
        // Has to stop the test on a mismatch, because the lines below read want whenever got holds
        // a value.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(got->host, c.want->host) << c.text;
            EXPECT_EQ(got->port, c.want->port) << c.text;
            // The text form must parse back to the same host, so ToString has to put the brackets
            // around "::1" again.
            EXPECT_EQ(eng::ServerAddress::Parse(got->ToString())->host, got->host) << c.text;
        }
    }
    EXPECT_TRUE(eng::ServerAddress::Parse(eng::ServerAddress::kDefault));
}

}  // namespace

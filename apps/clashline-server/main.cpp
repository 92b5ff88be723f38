// clashline-server: the stand-in game server on this machine. It only accepts connections and
// closes them, which is all the game's network check asks of a server until the backend exists:
// `clashline-server` listens on 127.0.0.1:7460, the game's default.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    CLI::App cli{"Clashline stand-in server: accepts the game's reachability checks"};
    std::string host = "127.0.0.1";
    int port = 7460;
    cli.add_option("--host", host, "IPv4 address to listen on");
    cli.add_option("--port", port, "Port to listen on")->check(CLI::Range(1, 65535));
    CLI11_PARSE(cli, argc, argv);

    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (::inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) {
        std::fprintf(stderr, "not an IPv4 address: %s\n", host.c_str());
        return 2;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd, 16) != 0) {
        std::perror("clashline-server");
        return 1;
    }
    std::printf("clashline-server: listening on %s:%d\n", host.c_str(), port);
    std::fflush(stdout);
    for (;;) {
        const int client = ::accept(fd, nullptr, nullptr);
        if (client >= 0)
            ::close(client);
    }
}

/*
 * Runs a real game server on the loopback address over a test database and sends it JSON requests
 * over HTTP. The constructor opens the store, then starts the server on it with a clock the
 * harness controls; Login and PostScore build on the same posting path.
 */
#include "ServerHarness.h"

ServerHarness::ServerHarness(Backend backend, server::ServerConfig config)
    : database_(backend), store_(database_.Open()) {
    config.host = "127.0.0.1";
    // Port 0 lets the system pick a free port, which Start returns.
    config.port = 0;
    config.clock = [this] { return now_.load(); };
    server_ = std::make_unique<server::GameServer>(config, *store_);
    port_ = server_->Start();
    EXPECT_GT(port_, 0);
}

ServerHarness::~ServerHarness() {
    // The server was built on a reference to the store, so it must go first.
    server_.reset();
    store_.reset();
}

ServerReply PostTo(int port, const std::string& path, const std::string& body,
                   const std::string& token) {
    httplib::Client client("127.0.0.1", port);
    httplib::Headers headers;
    if (!token.empty())
        headers.emplace("Authorization", "Bearer " + token);
    auto res = client.Post(path.c_str(), headers, body, "application/json");
    // No reply at all gives status 0, which no HTTP answer has.
    if (!res)
        return {};
    // With exceptions off, a body that isn't JSON becomes a discarded value instead of throwing.
    return {res->status, nlohmann::json::parse(res->body, nullptr, false)};
}

std::string ServerHarness::Login(const std::string& device, const std::string& secret) {
    const ServerReply r = Post("/v1/login", {{"deviceId", device}, {"deviceSecret", secret}});
    return r.status == 200 ? r.body.value("sessionToken", "") : "";
}

ServerReply ServerHarness::PostScore(const std::string& token, std::int64_t score,
                                     const std::string& function) {
    return Post("/v1/function", {{"name", function}, {"params", {{"Score", score}}}}, token);
}

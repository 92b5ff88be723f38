// ThreadedHttpClient: the desktop's HttpClient — one worker thread with a keep-alive connection to
// the game server (plain HTTP/1.1, HttpWire), requests in the order posted.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/services/HttpClient.h"
#include "platform/services/TcpConnection.h"
#include "platform/services/TcpReachability.h"

namespace eng {

class ThreadedHttpClient final : public HttpClient {
public:
    explicit ThreadedHttpClient(ServerAddress server,
                                std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Stops after the request being sent (at most `timeout`); the rest are dropped.
    ~ThreadedHttpClient() override;
    ThreadedHttpClient(const ThreadedHttpClient&) = delete;
    ThreadedHttpClient& operator=(const ThreadedHttpClient&) = delete;

    void Post(HttpRequest request, Done done) override;
    void Poll() override;
    bool WaitForAnswers(std::chrono::milliseconds most) override;

private:
    void Work();
    HttpResponse Send(TcpConnection& connection, const HttpRequest& request);

    ServerAddress server_;
    std::chrono::milliseconds timeout_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable answeredSignal_;  // a request has been answered
    bool sending_ = false;                    // the worker has one out
    std::deque<std::pair<HttpRequest, Done>> queue_;
    std::deque<std::pair<HttpResponse, Done>> answered_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace eng

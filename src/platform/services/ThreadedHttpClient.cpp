#include "platform/services/ThreadedHttpClient.h"

#include <httplib.h>

#include "platform/log/Log.h"

namespace eng {

ThreadedHttpClient::ThreadedHttpClient(ServerAddress server, std::chrono::milliseconds timeout)
    : server_(std::move(server)), timeout_(timeout), worker_([this] { Work(); }) {}

ThreadedHttpClient::~ThreadedHttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void ThreadedHttpClient::Post(HttpRequest request, Done done) {
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(std::move(request), std::move(done));
    }
    wake_.notify_all();
}

void ThreadedHttpClient::Poll() {
    std::deque<std::pair<HttpResponse, Done>> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(answered_);
    }
    for (auto& [response, done] : ready) {
        if (done)
            done(response);
    }
}

bool ThreadedHttpClient::WaitForAnswers(std::chrono::milliseconds most) {
    std::unique_lock lock(mutex_);
    return answeredSignal_.wait_for(lock, most, [this] { return queue_.empty() && !sending_; });
}

void ThreadedHttpClient::Work() {
    httplib::Client client(server_.host, server_.port);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout_);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(timeout_ - seconds);
    client.set_connection_timeout(seconds.count(), micros.count());
    client.set_read_timeout(seconds.count(), micros.count());
    client.set_write_timeout(seconds.count(), micros.count());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            return;
        auto [request, done] = std::move(queue_.front());
        queue_.pop_front();
        sending_ = true;
        lock.unlock();
        httplib::Headers headers;
        if (!request.bearerToken.empty())
            headers.emplace("Authorization", "Bearer " + request.bearerToken);
        HttpResponse response;
        if (auto res =
                client.Post(request.path.c_str(), headers, request.body, "application/json")) {
            response.status = res->status;
            response.body = std::move(res->body);
        } else {
            Log::Warning("Http: {} on {} failed: {}", request.path, server_.ToString(),
                         httplib::to_string(res.error()));
        }
        lock.lock();
        answered_.emplace_back(std::move(response), std::move(done));
        sending_ = false;
        answeredSignal_.notify_all();
    }
}

}  // namespace eng

/*
 * Sends requests one at a time, in the order posted, from a single worker thread that keeps its
 * connection open between them. Post fills queue_, Work takes the front request and runs Send
 * without the lock, and Poll runs the callbacks on its caller's thread. The mutex guards both
 * queues, `stopping_` and `sending_`, while the connection is local to the worker. A failed
 * request is answered too, with a default HttpResponse.
 */
#include "platform/services/ThreadedHttpClient.h"

#include <array>
#include <optional>
#include <string>

#include "platform/log/Log.h"
#include "platform/services/HttpWire.h"

namespace eng {

ThreadedHttpClient::ThreadedHttpClient(ServerAddress server, std::chrono::milliseconds timeout)
    : server_(std::move(server)), timeout_(timeout), worker_([this] { Work(); }) {}

ThreadedHttpClient::~ThreadedHttpClient() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the worker cannot miss the wake-up between testing its condition
        // and going to sleep. Requests not yet started are dropped without a callback; the join
        // waits for one already being sent.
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
        // The callbacks run after the lock is released, so they may call Post without deadlock.
        ready.swap(answered_);
    }
    for (auto& [response, done] : ready) {
        if (done)
            done(response);
    }
}

bool ThreadedHttpClient::WaitForAnswers(std::chrono::milliseconds most) {
    std::unique_lock lock(mutex_);
    // The request being sent is in neither queue, hence the `sending_` test. True means the
    // answers are ready for Poll, not that the callbacks have run.
    return answeredSignal_.wait_for(lock, most, [this] { return queue_.empty() && !sending_; });
}

// One request on the kept connection. A connection the server dropped while it was idle fails
// before any answer byte: that request is sent once more on a fresh one.
HttpResponse ThreadedHttpClient::Send(TcpConnection& connection, const HttpRequest& request) {
    const std::optional<std::string> wire = FormatHttpPost(server_, request);
    if (!wire) {
        Log::Error("Http: refused to send a request to '{}': the path or token is malformed",
                   request.path.substr(0, 64));
        return {};
    }
    std::string why;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Remembered because only a failure on a connection kept from an earlier request allows
        // the second attempt.
        const bool reused = connection.IsOpen();
        if (!reused)
            connection = TcpConnection::Connect(server_, timeout_, &why);
        if (!connection.IsOpen())
            break;
        HttpResponseReader reader;
        HttpResponseReader::Progress progress = HttpResponseReader::Progress::NeedMore;
        if (connection.SendAll(*wire, timeout_)) {
            std::array<char, 16 * 1024> buffer;
            while (progress == HttpResponseReader::Progress::NeedMore) {
                const long n = connection.Receive(buffer, timeout_);
                if (n < 0)
                    break;
                // Zero bytes means the peer closed, and the reader decides whether that completes
                // the response.
                progress = n == 0 ? reader.Finish()
                                  : reader.Feed({buffer.data(), static_cast<std::size_t>(n)});
            }
        }
        if (progress == HttpResponseReader::Progress::Done) {
            if (!reader.KeepAlive())
                connection.Close();
            return {reader.Status(), reader.Body()};
        }
        // Late bytes of a failed exchange could be taken for the next request's answer, so this
        // connection is not kept. Closing it also makes a second attempt connect afresh, with
        // `reused` false.
        connection.Close();
        why = progress == HttpResponseReader::Progress::Bad ? reader.Error() : "no answer in time";
        if (!reused || reader.Started())
            break;
    }
    Log::Warning("Http: {} on {} failed: {}", request.path, server_.ToString(), why);
    return {};
}

void ThreadedHttpClient::Work() {
    TcpConnection connection;
    std::unique_lock lock(mutex_);
    while (true) {
        // The condition is tested before sleeping, so a request posted while the worker was busy
        // is picked up without another signal.
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            return;
        auto [request, done] = std::move(queue_.front());
        queue_.pop_front();
        sending_ = true;
        // Released during the network work, so Post and Poll do not wait for the server.
        lock.unlock();
        HttpResponse response = Send(connection, request);
        lock.lock();
        // The answer is stored and `sending_` cleared under one lock, so WaitForAnswers cannot see
        // the client idle before the answer is there.
        answered_.emplace_back(std::move(response), std::move(done));
        sending_ = false;
        answeredSignal_.notify_all();
    }
}

}  // namespace eng

// HttpWire: HTTP/1.1 as the game's client speaks it — the POST it sends, and a reader for the
// answer (a Content-Length, chunked or read-to-the-close body) with limits on what it keeps.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/HttpClient.h"
#include "platform/services/TcpReachability.h"

namespace eng {

// The request's bytes; nothing when the path or the token could change the request's shape
// (a path must start with "/" and neither may hold spaces, control characters or line breaks).
std::optional<std::string> FormatHttpPost(const ServerAddress& server, const HttpRequest& request);

class HttpResponseReader {
public:
    static constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
    static constexpr std::size_t kMaxBodyBytes = 8 * 1024 * 1024;

    enum class Progress { NeedMore, Done, Bad };

    // Takes the next bytes from the connection.
    Progress Feed(std::string_view bytes);
    // The peer closed the connection: ends a body read to the close, else a cut-off answer.
    Progress Finish();

    bool Started() const { return started_; }
    int Status() const { return status_; }
    const std::string& Body() const { return body_; }
    // The connection can carry the next request.
    bool KeepAlive() const { return keepAlive_; }
    // Why the answer was refused.
    const std::string& Error() const { return error_; }

private:
    enum class Stage { Head, Sized, ChunkSize, ChunkData, ChunkEnd, Trailers, ToClose, Done, Bad };

    Progress Fail(std::string why);
    Progress Now() const;
    bool ParseHead(std::string_view head);
    // Runs the stages over what is buffered.
    Progress Advance();
    // The next line of the buffer without its CRLF; nothing until it is complete.
    std::optional<std::string> TakeLine(std::size_t limit);

    Stage stage_ = Stage::Head;
    std::string buffer_;
    std::string body_;
    std::string error_;
    std::size_t left_ = 0;  // bytes of the body or chunk still to come
    int status_ = 0;
    bool keepAlive_ = true;
    bool started_ = false;
};

}  // namespace eng

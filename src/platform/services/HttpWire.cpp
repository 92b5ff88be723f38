/*
 * Turns a request into the bytes of an HTTP/1.1 POST and reads the answer back piece by piece,
 * however the network cut it up. Feed appends to buffer_ and Advance moves the bytes through the
 * stages: the head decides how the body ends, and the body stages fill body_ until Done. Finish
 * must be called when the peer closes, since a body without a length or chunks ends only there.
 * Done and Bad are final, so each answer needs a fresh reader.
 */
#include "platform/services/HttpWire.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

namespace eng {

namespace {

// True for empty text, so a request without a token passes. Bytes up to the space and 0x7f are
// refused; the cast keeps bytes from 0x80 up from comparing as negative, so UTF-8 passes.
bool SafeToken(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) > ' ' && c != 0x7f; });
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<std::string> FormatHttpPost(const ServerAddress& server, const HttpRequest& request) {
    // The empty test comes first because front() on an empty path is undefined. A line break in
    // the path or token would start a header line of its own.
    if (request.path.empty() || request.path.front() != '/' || !SafeToken(request.path) ||
        !SafeToken(request.bearerToken)) {
        return std::nullopt;
    }
    std::string out = "POST " + request.path + " HTTP/1.1\r\nHost: " + server.ToString() +
                      "\r\nContent-Type: application/json\r\nContent-Length: " +
                      std::to_string(request.body.size()) + "\r\nConnection: keep-alive\r\n";
    if (!request.bearerToken.empty())
        out += "Authorization: Bearer " + request.bearerToken + "\r\n";
    out += "\r\n";
    out += request.body;
    return out;
}

// Returns Bad so that a caller can fail and return in one statement. The connection is given up
// too, since the place where a next answer would start is no longer known.
HttpResponseReader::Progress HttpResponseReader::Fail(std::string why) {
    stage_ = Stage::Bad;
    error_ = std::move(why);
    keepAlive_ = false;
    return Progress::Bad;
}

HttpResponseReader::Progress HttpResponseReader::Now() const {
    switch (stage_) {
        case Stage::Done:
            return Progress::Done;
        case Stage::Bad:
            return Progress::Bad;
        default:
            return Progress::NeedMore;
    }
}

HttpResponseReader::Progress HttpResponseReader::Feed(std::string_view bytes) {
    if (stage_ == Stage::Done || stage_ == Stage::Bad)
        return Now();
    started_ = started_ || !bytes.empty();
    buffer_.append(bytes);
    return Advance();
}

HttpResponseReader::Progress HttpResponseReader::Finish() {
    if (stage_ == Stage::ToClose) {
        stage_ = Stage::Done;
        keepAlive_ = false;
        return Progress::Done;
    }
    if (stage_ == Stage::Done || stage_ == Stage::Bad)
        return Now();
    return Fail(started_ ? "the server closed the connection mid-answer"
                         : "the server closed the connection without an answer");
}

// Returns nothing both for an incomplete line and for one over the limit, where Fail has already
// set Bad; callers tell the two apart by returning Now().
std::optional<std::string> HttpResponseReader::TakeLine(std::size_t limit) {
    const std::size_t end = buffer_.find("\r\n");
    if (end == std::string::npos) {
        if (buffer_.size() > limit)
            Fail("an over-long line in the answer");
        return std::nullopt;
    }
    std::string line = buffer_.substr(0, end);
    buffer_.erase(0, end + 2);
    return line;
}

// Reads the status line and headers, then picks the stage that reads the body. `head` comes
// without its closing blank line, so its last line has no CRLF. False means Fail has already run.
bool HttpResponseReader::ParseHead(std::string_view head) {
    const std::size_t eol = head.find("\r\n");
    const std::string_view statusLine = head.substr(0, eol);
    // "HTTP/1.1 200 OK"
    if (statusLine.size() < 12 || statusLine.substr(0, 7) != "HTTP/1." || statusLine[8] != ' ') {
        Fail("not an HTTP answer");
        return false;
    }
    const bool http10 = statusLine[7] == '0';
    // The status is exactly the three characters at offsets 9 to 11: "20 " stops the parse at
    // offset 11 and is refused, and so is 600.
    const auto [end, ec] = std::from_chars(statusLine.data() + 9, statusLine.data() + 12, status_);
    if (ec != std::errc() || end != statusLine.data() + 12 || status_ < 100 || status_ > 599) {
        Fail("an answer with a broken status");
        return false;
    }
    keepAlive_ = !http10;
    std::optional<std::size_t> length;
    bool chunked = false;
    std::string_view rest = eol == std::string_view::npos ? "" : head.substr(eol + 2);
    while (!rest.empty()) {
        const std::size_t next = rest.find("\r\n");
        const std::string_view line = rest.substr(0, next);
        rest = next == std::string_view::npos ? "" : rest.substr(next + 2);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) {
            Fail("a broken header line in the answer");
            return false;
        }
        const std::string name = Lower(line.substr(0, colon));
        const std::string_view value = Trim(line.substr(colon + 1));
        if (name == "content-length") {
            std::size_t n = 0;
            // Digits must fill the whole value, so an empty, signed or overflowing length fails. A
            // repeated header passes only with the same number: 5 and 5, but not 5 and 6.
            const auto [vend, vec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (vec != std::errc() || vend != value.data() + value.size() ||
                (length && *length != n)) {
                Fail("an answer with a broken length");
                return false;
            }
            length = n;
        } else if (name == "transfer-encoding") {
            chunked = Lower(value).find("chunked") != std::string::npos;
        } else if (name == "connection") {
            const std::string v = Lower(value);
            if (v.find("close") != std::string::npos)
                keepAlive_ = false;
            else if (v.find("keep-alive") != std::string::npos)
                keepAlive_ = true;
        }
    }
    if (status_ < 200) {  // an interim answer: the real one follows
        // Advance goes on to parse the next head, which overwrites status_ and keepAlive_.
        stage_ = Stage::Head;
        return true;
    }
    // These two carry no body whatever their headers say. Below, chunked wins over a length when
    // both are present.
    if (status_ == 204 || status_ == 304) {
        stage_ = Stage::Done;
    } else if (chunked) {
        stage_ = Stage::ChunkSize;
    } else if (length) {
        if (*length > kMaxBodyBytes) {
            Fail("an answer larger than " + std::to_string(kMaxBodyBytes) + " bytes");
            return false;
        }
        left_ = *length;
        stage_ = left_ == 0 ? Stage::Done : Stage::Sized;
    } else {
        // Without a length or chunks the body ends where the connection does, so the connection
        // cannot carry another request.
        keepAlive_ = false;
        stage_ = Stage::ToClose;
    }
    return true;
}

HttpResponseReader::Progress HttpResponseReader::Advance() {
    // A break leaves only the switch, so the loop goes on with the new stage; one Feed holding a
    // whole answer reaches Done in a single call.
    while (true) {
        switch (stage_) {
            case Stage::Head: {
                const std::size_t end = buffer_.find("\r\n\r\n");
                if (end == std::string::npos) {
                    if (buffer_.size() > kMaxHeaderBytes)
                        return Fail("an answer whose headers pass " +
                                    std::to_string(kMaxHeaderBytes) + " bytes");
                    return Progress::NeedMore;
                }
                // Copied out before the erase, because ParseHead works on views into it.
                const std::string head = buffer_.substr(0, end);
                buffer_.erase(0, end + 4);
                if (!ParseHead(head))
                    return Progress::Bad;
                break;
            }
            case Stage::Sized:
            case Stage::ChunkData: {
                // With 10 bytes left and 4 buffered, this takes 4, leaves 6 and asks for more;
                // with 10 left and 15 buffered, the last 5 stay in the buffer.
                const std::size_t n = std::min(left_, buffer_.size());
                body_.append(buffer_, 0, n);
                buffer_.erase(0, n);
                left_ -= n;
                if (left_ > 0)
                    return Progress::NeedMore;
                stage_ = stage_ == Stage::Sized ? Stage::Done : Stage::ChunkEnd;
                break;
            }
            case Stage::ChunkSize: {
                const std::optional<std::string> line = TakeLine(1024);
                if (!line)
                    return Now();
                // Drops a chunk extension: "1a;x=1" gives "1a", which is hexadecimal for 26.
                const std::string_view digits =
                    Trim(std::string_view(*line).substr(0, line->find(';')));
                std::size_t n = 0;
                const auto [end, ec] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), n, 16);
                if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
                    return Fail("a broken chunk size in the answer");
                // body_ never passes the limit, so the subtraction cannot wrap, whereas
                // body_.size() + n could for a huge n.
                if (n > kMaxBodyBytes - body_.size())
                    return Fail("an answer larger than " + std::to_string(kMaxBodyBytes) +
                                " bytes");
                left_ = n;
                stage_ = n == 0 ? Stage::Trailers : Stage::ChunkData;
                break;
            }
            // The CRLF must follow the data at once: with size 3 and data "abcd", the line read
            // here is "d" and the answer fails.
            case Stage::ChunkEnd: {
                const std::optional<std::string> line = TakeLine(2);
                if (!line)
                    return Now();
                if (!line->empty())
                    return Fail("a chunk longer than its size");
                stage_ = Stage::ChunkSize;
                break;
            }
            case Stage::Trailers: {
                const std::optional<std::string> line = TakeLine(kMaxHeaderBytes);
                if (!line)
                    return Now();
                // Trailer lines are read and dropped until the empty one, so a zero chunk followed
                // by a bare CRLF ends the answer.
                if (line->empty())
                    stage_ = Stage::Done;
                break;
            }
            case Stage::ToClose:
                if (body_.size() + buffer_.size() > kMaxBodyBytes)
                    return Fail("an answer larger than " + std::to_string(kMaxBodyBytes) +
                                " bytes");
                body_ += buffer_;
                buffer_.clear();
                return Progress::NeedMore;
            case Stage::Done:
                if (!buffer_.empty())
                    keepAlive_ = false;  // bytes nobody asked for: the connection is not clean
                return Progress::Done;
            case Stage::Bad:
                return Progress::Bad;
        }
    }
}

}  // namespace eng

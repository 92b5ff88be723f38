// The client's HTTP/1.1: the request it writes, and the answers it accepts or refuses, fed whole
// and split at every byte (the network may cut anywhere).
#include "platform/services/HttpWire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

using Progress = HttpResponseReader::Progress;

const ServerAddress kServer{"127.0.0.1", 7460};

TEST(HttpWire, APostCarriesItsBodyLengthAndToken) {
    const auto wire = FormatHttpPost(kServer, {"/v1/login", R"({"a":1})", "tok"});
    ASSERT_TRUE(wire);
    // The length is that of the body in bytes, and {"a":1} has 7.
    EXPECT_EQ(*wire,
              "POST /v1/login HTTP/1.1\r\nHost: 127.0.0.1:7460\r\nContent-Type: "
              "application/json\r\nContent-Length: 7\r\nConnection: keep-alive\r\n"
              "Authorization: Bearer tok\r\n\r\n{\"a\":1}");
    // An empty token leaves the whole header out instead of sending "Bearer" with nothing behind
    // it.
    EXPECT_EQ(FormatHttpPost(kServer, {"/v1/x", "", ""})->find("Authorization"), std::string::npos);
}

TEST(HttpWire, APathOrTokenThatWouldReshapeTheRequestIsRefused) {
    // Path, body and token in turn. A line break in the path or token would start a header of its
    // own, and a space in the path would end the request target early, so "/v1/a b" would be read
    // as "/v1/a" followed by a wrong version. A path must also begin with a slash, which rules out
    // the empty one.
    const std::vector<HttpRequest> bad = {
        {"", "", ""},
        {"v1/login", "", ""},
        {"/v1/login HTTP/1.1\r\nX: y", "", ""},
        {"/v1/a b", "", ""},
        {"/v1/login", "", "tok\r\nX-Evil: 1"},
        {"/v1/login", "", "a b"},
    };
    for (const HttpRequest& r : bad)
        EXPECT_FALSE(FormatHttpPost(kServer, r)) << r.path << " / " << r.bearerToken;
}

// One answer from a server and what the reader should make of it. The status, body and keepAlive
// values are compared only when want is Done; in the other rows they are mere fillers.
struct Answer {
    const char* name;
    std::string bytes;
    bool closeAfter;  // the peer closes once all is sent
    Progress want;
    int status;
    std::string body;
    bool keepAlive;
};

class HttpAnswers : public ::testing::TestWithParam<Answer> {};

// Feeding stops at the first result other than NeedMore, so a refusal halfway is kept and not
// overwritten by later pieces. Finish stands for the peer closing and is called only if the answer
// is still incomplete by then. An answer with no bytes skips the loop, so its piece size of 0
// cannot keep the loop from advancing.
Progress FeedInPieces(HttpResponseReader& reader, const Answer& a, std::size_t piece) {
    Progress p = Progress::NeedMore;
    for (std::size_t at = 0; at < a.bytes.size() && p == Progress::NeedMore; at += piece)
        p = reader.Feed(std::string_view(a.bytes).substr(at, piece));
    if (p == Progress::NeedMore && a.closeAfter)
        p = reader.Finish();
    return p;
}

TEST_P(HttpAnswers, ReadWholeOrSplitAnywhere) {
    const Answer& a = GetParam();
    // The whole answer at once, then a cut after every byte, then pieces of 7 that end in the
    // middle of lines and chunk data. The outcome must be the same for all three, and each round
    // takes a new reader because a reader carries the state of the answer it has begun.
    for (const std::size_t piece : {a.bytes.size(), std::size_t{1}, std::size_t{7}}) {
        HttpResponseReader reader;
        EXPECT_EQ(FeedInPieces(reader, a, piece), a.want) << "pieces of " << piece;
        if (a.want != Progress::Done)
            continue;
        EXPECT_EQ(reader.Status(), a.status);
        EXPECT_EQ(reader.Body(), a.body);
        EXPECT_EQ(reader.KeepAlive(), a.keepAlive);
    }
}

// The good rows cover the ways a body can end: by its length, by the zero chunk, by the close, or
// at once for a 204. In "Chunked" the extension ";x=y" is skipped, 4 bytes "abcd" and 2 bytes "ef"
// join to "abcdef", and the trailer is read past. "TooLarge" is refused on its declared length
// alone, as no body follows. In "ChunkOverrun" the size says 1 but three bytes come before the
// line break. The names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Answers, HttpAnswers,
    ::testing::Values(
        Answer{"Sized", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false, Progress::Done,
               200, "hello", true},
        Answer{"SizedCloses",
               "HTTP/1.1 401 Unauthorized\r\nconnection: Close\r\ncontent-length: 2\r\n\r\n{}",
               false, Progress::Done, 401, "{}", false},
        Answer{"Chunked",
               "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4;x=y\r\nabcd\r\n2\r\nef\r\n0"
               "\r\nTrailer: t\r\n\r\n",
               false, Progress::Done, 200, "abcdef", true},
        Answer{"ToTheClose", "HTTP/1.0 200 OK\r\n\r\nall of it", true, Progress::Done, 200,
               "all of it", false},
        Answer{"NoContent", "HTTP/1.1 204 No Content\r\n\r\n", false, Progress::Done, 204, "",
               true},
        Answer{"InterimThenReal",
               "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nx", false,
               Progress::Done, 200, "x", true},
        Answer{"CutOffBody", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort", true,
               Progress::Bad, 0, "", false},
        Answer{"ClosedWithoutAnswer", "", true, Progress::Bad, 0, "", false},
        Answer{"NotHttp", "SSH-2.0-OpenSSH\r\n\r\n", false, Progress::Bad, 0, "", false},
        Answer{"BrokenStatus", "HTTP/1.1 2x0 OK\r\n\r\n", false, Progress::Bad, 0, "", false},
        Answer{"BrokenLength", "HTTP/1.1 200 OK\r\nContent-Length: 5x\r\n\r\nhello", false,
               Progress::Bad, 0, "", false},
        Answer{"TwoLengths", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
               false, Progress::Bad, 0, "", false},
        Answer{"TooLarge", "HTTP/1.1 200 OK\r\nContent-Length: 999999999\r\n\r\n", false,
               Progress::Bad, 0, "", false},
        Answer{"BrokenChunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false,
               Progress::Bad, 0, "", false},
        Answer{"ChunkOverrun",
               "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nabc\r\n0\r\n\r\n", false,
               Progress::Bad, 0, "", false}),
    [](const ::testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

TEST(HttpWire, BytesPastTheAnswerEndTheConnection) {
    HttpResponseReader reader;
    // The body is the single byte "x", and the four bytes after it belong to no answer. An
    // HTTP/1.1 answer without a Connection header would otherwise keep the connection open.
    EXPECT_EQ(reader.Feed("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nxJUNK"), Progress::Done);
    EXPECT_EQ(reader.Body(), "x");
    EXPECT_FALSE(reader.KeepAlive()) << "the next answer would start with them";
}

TEST(HttpWire, EndlessHeadersAreRefusedAtTheLimit) {
    HttpResponseReader reader;
    const std::string line = "X-Filler: " + std::string(1000, 'a') + "\r\n";
    Progress p = reader.Feed("HTTP/1.1 200 OK\r\n");
    // The blank line that ends the headers never comes, so only the reader's own limit stops this
    // loop. Each pass adds 1012 bytes.
    while (p == Progress::NeedMore)
        p = reader.Feed(line);
    EXPECT_EQ(p, Progress::Bad);
    // The message must speak of headers, so a refusal for some other reason does not pass as the
    // limit.
    EXPECT_NE(reader.Error().find("headers"), std::string::npos) << reader.Error();
}

}  // namespace
}  // namespace eng

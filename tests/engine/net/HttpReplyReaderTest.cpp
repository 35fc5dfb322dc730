#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/HttpReplyReader.h"

namespace engine::net {
namespace {

// Reads a reply whole and byte by byte (then the connection's end when it is not done); the two
// must agree.
struct Read {
    bool done = false;
    int status = 0;
    std::string body;
    std::string error;
    bool keepAlive = false;
    std::size_t taken = 0;
};

Read ReadReply(std::string_view bytes, bool closeAfter, std::size_t maxBody = 0, bool head = false) {
    Read results[2];
    for (int pass = 0; pass < 2; ++pass) {
        HttpReplyReader reader(head);
        reader.maxBodyBytes = maxBody;
        std::size_t taken = 0;
        if (pass == 0) {
            taken = reader.Feed(bytes);
        } else {
            for (std::size_t i = 0; i < bytes.size() && !reader.done() && !reader.failed(); ++i)
                taken += reader.Feed(bytes.substr(i, 1));
        }
        if (closeAfter && !reader.done() && !reader.failed()) reader.End();
        results[pass] = {reader.done(),  reader.status(),    reader.body(),
                         reader.error(), reader.keepAlive(), taken};
    }
    EXPECT_EQ(results[0].done, results[1].done);
    if (results[0].done) {
        EXPECT_EQ(results[0].body, results[1].body);
        EXPECT_EQ(results[0].taken, results[1].taken);
    }
    return results[0];
}

TEST(HttpReplyReaderTest, RepliesAreReadByTheirFramingAndBadOnesFailWithAReason) {
    struct Case {
        const char* what;
        std::string bytes;
        bool closeAfter;
        bool done;
        int status;
        std::string body;
        bool keepAlive;
        std::string errorPart;  // of a failed reply
    };
    const std::string big(70 * 1024, 'x');
    const std::vector<Case> cases = {
        {"content length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloEXTRA", false, true, 200,
         "hello", true, ""},
        {"chunked with extensions and trailers",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: "
         "chunked\r\n\r\n5;x=1\r\nhello\r\nA\r\n0123456789\r\n0\r\nX-T: 1\r\n\r\n",
         false, true, 200, "hello0123456789", true, ""},
        {"to the end of the connection", "HTTP/1.1 200 OK\r\n\r\nall of it", true, true, 200, "all of it",
         false, ""},
        {"interim replies are dropped",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok", false, true, 201,
         "ok", true, ""},
        {"no body for 204", "HTTP/1.1 204 No Content\r\nContent-Length: 9\r\n\r\n", false, true, 204, "",
         true, ""},
        {"bare line feeds", "HTTP/1.1 404 Not Found\nContent-Length: 1\n\nx", false, true, 404, "x", true,
         ""},
        {"close asked for", "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 0\r\n\r\n", false, true,
         200, "", false, ""},
        {"HTTP/1.0 keeps alive only when asked", "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", false, true,
         200, "", false, ""},
        {"repeated equal lengths", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 2\r\n\r\nab",
         false, true, 200, "ab", true, ""},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", true, false, 200, "", false,
         "closed before"},
        {"nothing at all", "", true, false, 0, "", false, "without a reply"},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", false, false, 0, "", false, "status line"},
        {"status not a number", "HTTP/1.1 2x0 OK\r\n\r\n", false, false, 0, "", false, "status"},
        {"lengths that differ", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nabc", false,
         false, 200, "", false, "Content-Length"},
        {"a length that is not a number", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false, false, 200,
         "", false, "Content-Length"},
        {"both framings", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n", false,
         false, 200, "", false, "both"},
        {"another transfer coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n", false, false, 200,
         "", false, "chunked"},
        {"a chunk size that is not hex", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false,
         false, 200, "", false, "chunk size"},
        {"a chunk longer than its size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nab\r\n",
         false, false, 200, "", false, "longer than its size"},
        {"a folded header", "HTTP/1.1 200 OK\r\nX-A: 1\r\n  more\r\n\r\n", false, false, 0, "", false,
         "folded"},
        {"a header without a name", "HTTP/1.1 200 OK\r\n: x\r\n\r\n", false, false, 0, "", false,
         "not a header"},
        {"headers past 64 KiB", "HTTP/1.1 200 OK\r\nX-Big: " + big + "\r\n\r\n", false, false, 0, "", false,
         "64 KiB"},
        {"a switch of protocols", "HTTP/1.1 101 Switching Protocols\r\n\r\n", false, false, 0, "", false,
         "switched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = ReadReply(c.bytes, c.closeAfter);
        EXPECT_EQ(read.done, c.done) << read.error;
        if (c.done) {
            EXPECT_EQ(read.status, c.status);
            EXPECT_EQ(read.body, c.body);
            EXPECT_EQ(read.keepAlive, c.keepAlive);
        } else {
            EXPECT_NE(read.error.find(c.errorPart), std::string::npos) << read.error;
        }
    }
}

TEST(HttpReplyReaderTest, TheBodyLimitHoldsForEveryFramingAndHeadersAreJoined) {
    const std::string chunked =
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n4\r\nefgh\r\n0\r\n\r\n";
    const std::string length = "HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\nabcdefgh";
    const std::string toEnd = "HTTP/1.1 200 OK\r\n\r\nabcdefgh";
    for (const std::string& reply : {chunked, length, toEnd}) {
        SCOPED_TRACE(reply.substr(0, 40));
        EXPECT_TRUE(ReadReply(reply, true, 8).done) << "a body of exactly the limit is whole";
        const Read over = ReadReply(reply, true, 7);
        EXPECT_FALSE(over.done);
        EXPECT_NE(over.error.find("larger than 7 bytes"), std::string::npos) << over.error;
    }
    HttpReplyReader reader(true);  // a reply to HEAD has no body whatever its length says
    reader.Feed("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nSet-Cookie: a\r\nset-cookie: b\r\n\r\n");
    ASSERT_TRUE(reader.done());
    EXPECT_EQ(reader.headers().at("set-cookie"), "a, b");
    EXPECT_EQ(reader.body(), "");
}

}  // namespace
}  // namespace engine::net

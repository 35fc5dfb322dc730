// libFuzzer target over the HTTP replies the client's own transport reads: an input is the bytes a
// server sends on a connection. It is read whole, in pieces of the sizes its first byte picks, and
// byte by byte; the three reads must agree, and a reply read whole keeps to the reader's limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/net/HttpReplyReader.h"

namespace {

using engine::net::HttpReplyReader;

// Reads `bytes` in pieces of at most `piece` bytes (0: whole), then the connection's end.
HttpReplyReader ReadInPieces(std::string_view bytes, std::size_t piece, std::size_t maxBody) {
    HttpReplyReader reader;
    reader.maxBodyBytes = maxBody;
    std::size_t at = 0;
    while (at < bytes.size() && !reader.done() && !reader.failed()) {
        const std::size_t size = piece == 0 ? bytes.size() - at : std::min(piece, bytes.size() - at);
        const std::size_t taken = reader.Feed(bytes.substr(at, size));
        if (taken > size) std::abort();
        if (taken < size && !reader.done() && !reader.failed()) std::abort();
        at += taken;
    }
    if (!reader.done() && !reader.failed()) reader.End();
    return reader;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 17;
    const std::size_t maxBody = data[0] & 0x80 ? 64 : 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const HttpReplyReader whole = ReadInPieces(bytes, 0, maxBody);
    const HttpReplyReader pieces = ReadInPieces(bytes, piece, maxBody);
    const HttpReplyReader single = ReadInPieces(bytes, 1, maxBody);
    for (const HttpReplyReader* other : {&pieces, &single}) {
        if (other->done() != whole.done() || other->failed() != whole.failed()) std::abort();
        if (whole.done() && (other->status() != whole.status() || other->body() != whole.body() ||
                             other->headers() != whole.headers() || other->keepAlive() != whole.keepAlive()))
            std::abort();
    }
    if (whole.done()) {
        if (whole.status() < 200 || whole.status() > 999) std::abort();
        if (maxBody > 0 && whole.body().size() > maxBody) std::abort();
        if (whole.contentLength() && whole.body().size() != *whole.contentLength()) std::abort();
    }
    if (!whole.done() && !whole.failed()) std::abort();
    return 0;
}

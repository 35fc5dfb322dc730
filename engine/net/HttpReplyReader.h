#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

// Reads one HTTP/1.1 reply from the bytes of a connection, as they come, in pieces of any size:
// the status line, the headers, and the body by its Content-Length, in chunks
// ("Transfer-Encoding: chunked", trailers read and dropped) or, with neither, up to the end of the
// connection. Interim replies (1xx) before the final one are read and dropped; a reply to HEAD,
// 204 and 304 have no body.
//
// Limits: the status line and headers together at most kMaxHeadBytes, at most kMaxHeaders
// headers, a chunk-size line at most kMaxLineBytes, and the body at most `maxBodyBytes` when it
// is above 0 (set before or between Feed calls). Anything that breaks the protocol or a limit
// fails the reply with a clear text (error()); nothing after that is read.
//
// Header names are kept in lower case; the values of a repeated header are joined with ", ".
class HttpReplyReader {
public:
    static constexpr std::size_t kMaxHeadBytes = 64 * 1024;
    static constexpr std::size_t kMaxHeaders = 200;
    static constexpr std::size_t kMaxLineBytes = 1024;

    enum class State { Head, Body, Done, Failed };

    explicit HttpReplyReader(bool replyToHead = false) : replyToHead_(replyToHead) {}

    // Reads from `bytes`; returns how many it took. It takes none once the reply is done or
    // failed, so bytes left over belong to whatever follows on the connection.
    std::size_t Feed(std::string_view bytes);
    // The connection ended: a body read up to the end is done; any other unfinished reply fails.
    void End();

    State state() const { return state_; }
    bool done() const { return state_ == State::Done; }
    bool failed() const { return state_ == State::Failed; }
    const std::string& error() const { return error_; }

    // Of the final reply: its status (0 before its status line), its headers, its body so far.
    int status() const { return status_; }
    const std::map<std::string, std::string>& headers() const { return headers_; }
    std::map<std::string, std::string>& headers() { return headers_; }
    std::string& body() { return body_; }
    const std::string& body() const { return body_; }
    // The body's length when the reply states it (Content-Length).
    std::optional<std::uint64_t> contentLength() const { return contentLength_; }
    // Whether the connection may carry another request after this reply (HTTP/1.1 without
    // "Connection: close", a body whose end is known).
    bool keepAlive() const { return keepAlive_; }

    std::size_t maxBodyBytes = 0;

private:
    enum class BodyKind { None, Length, Chunked, ToEnd };
    enum class ChunkPart { Size, Data, DataEnd, Trailer };

    std::size_t FeedHead(std::string_view bytes);
    std::size_t FeedBody(std::string_view bytes);
    bool ReadHead(std::string_view head);
    bool TakeBody(std::string_view bytes);
    void Fail(std::string text);
    void Finish();

    bool replyToHead_ = false;
    State state_ = State::Head;
    std::string error_;
    std::string head_;  // head bytes read so far (of the current reply, interim ones included)
    int status_ = 0;
    std::map<std::string, std::string> headers_;
    std::string body_;
    std::optional<std::uint64_t> contentLength_;
    bool keepAlive_ = false;
    BodyKind bodyKind_ = BodyKind::None;
    std::uint64_t left_ = 0;  // body bytes (Length) or chunk bytes (Chunked) still to come
    ChunkPart chunkPart_ = ChunkPart::Size;
    std::string line_;  // a chunk-size or trailer line being read
    std::size_t trailerBytes_ = 0;
};

}  // namespace engine::net

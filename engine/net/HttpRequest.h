#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine::net {

class HttpClient;

// The error text of a request stopped by Abort, HttpClient::Cancel or the client's destruction.
inline constexpr std::string_view kAbortedError = "aborted";

// One HTTP transfer started by HttpClient::Get or HttpClient::Post.
//
// The client fills the fields below from HttpClient::Poll, on the caller's thread; callers only
// read them (and set onDone). Once `done` is true nothing changes any more.
//
// Outcome:
//   - `error` empty: the server answered; `status` holds its HTTP status, whatever it is (2xx or
//     not — callers decide what a 404 or a 500 means), `response` the body.
//   - `error` not empty: the transfer itself failed (no connection, TLS or certificate failure,
//     timeout, abort). `status` is 0 unless a status line had arrived, `response` is empty.
class HttpRequest {
public:
    using DoneCallback = std::function<void(const HttpRequest&)>;

    HttpRequest() = default;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Stops a pending transfer at once: `done` becomes true, `error` kAbortedError, and onDone is
    // dropped without being called. Does nothing once the request is done.
    void Abort();

    bool done = false;
    std::string error;
    long status = 0;
    std::string response;
    // Share of the body received, 0..1, from Content-Length when the server sends it (stays 0
    // otherwise); 1 once done.
    float progress = 0.0f;
    // Body bytes that arrived, counted even when the transfer failed later.
    std::size_t bytesReceived = 0;
    // Headers of the final response, names in lower case; a repeated header's values are joined
    // with ", ".
    std::map<std::string, std::string> responseHeaders;
    // When above 0, a body longer than this many bytes ends the transfer with an error (set it
    // before the next Poll).
    std::size_t maxResponseBytes = 0;

    // Called once from HttpClient::Poll when the request finishes or fails (never for an abort,
    // never from inside Get/Post). Set it before the next Poll. It is released after the call, so
    // it may hold the request's own shared_ptr.
    DoneCallback onDone;

private:
    friend class HttpClient;
    HttpClient* client_ = nullptr;  // the client running the transfer; null once done
};

}  // namespace engine::net

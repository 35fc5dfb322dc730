#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"

struct pollfd;

namespace engine::net {

// HTTP(S) for a program with one thread and one frame loop.
//
// Get and Post only queue a transfer; Poll, called once a frame, moves every transfer on as far as
// it can without waiting and finishes the ones that are complete. Nothing here ever blocks a
// frame.
//
// https addresses go over the client's own HTTP/1.1 transport: each request on a kept-alive TLS
// connection to its server (OpenSSL, a non-blocking socket read as far as it has data; a server's
// name is looked up on a worker thread), the reply read by HttpReplyReader (Content-Length or
// chunked bodies, its head and body limits). A kept connection the server has closed is left for
// a new one; a request whose kept connection ends before any of its reply came is sent once more
// on a new one. A new connection resumes the server's last TLS session. Anything else (plain
// http) goes over libcurl's multi interface with the same rules.
//
// TLS peer and host verification is always on: the certificate must verify against the CA store
// (the system's unless SetCaFile names a file: local play trusts its own certificate that way)
// and name the host (SSL_set1_host; an IP address among its addresses); a failure reads
// "SSL certificate problem: ...". Connections time out after kConnectTimeout; transfers have no
// overall limit unless the caller passes one (callers usually time out in frame time). POST never
// follows redirects; GET follows up to kMaxRedirects, and a redirect from https may only lead to
// https.
//
// The client keeps every pending request alive, so a caller may drop its shared_ptr: the transfer
// still completes (onDone still runs) and is then freed. Destroying the client aborts all pending
// transfers: their requests read done with kAbortedError and their onDone is not called.
//
// Not thread-safe: use one client from one thread. An onDone callback may start or cancel requests
// but must not destroy the client.
class HttpClient {
public:
    static constexpr std::chrono::milliseconds kConnectTimeout{10000};
    static constexpr long kMaxRedirects = 5;

    using Headers = std::map<std::string, std::string>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process-wide client, made on first use.
    static HttpClient& Global();

    // CA bundle file for requests started from now on; empty restores the system bundle.
    void SetCaFile(std::string path);
    const std::string& CaFile() const { return caFile_; }

    // Queues a request. `timeout` > 0 limits the whole transfer; 0 means no limit. An empty header
    // value sends the header with no value. The result is never null; a request that cannot even
    // be set up is returned done with its error (onDone is then never called).
    std::shared_ptr<HttpRequest> Post(std::string url, Headers headers, std::string body,
                                      std::chrono::milliseconds timeout = std::chrono::milliseconds{0});
    std::shared_ptr<HttpRequest> Get(std::string url, Headers headers = {},
                                     std::chrono::milliseconds timeout = std::chrono::milliseconds{0});

    // Once a frame: drives the transfers without waiting, updates progress, finishes completed
    // requests and then calls their onDone callbacks. A nested call (from onDone) does nothing.
    void Poll();

    // Waits, at most `limit`, until a socket of a pending transfer is ready or libcurl's timer is
    // due, without driving anything (the next Poll does): for a loop that has nothing else to do
    // while a reply is on its way. True when there is something for Poll to do; at once when no
    // transfer is on its way.
    bool Wait(std::chrono::milliseconds limit);

    // Waits, at most `limit`, until every pending transfer is complete, driving them meanwhile;
    // their requests are finished (and their onDone called) by the next Poll, as always. True
    // when nothing is left on its way. For a run that must take each reply in the frame after
    // it was asked for, whatever the peer's or the machine's speed (the game's --clock).
    bool AwaitCompletion(std::chrono::milliseconds limit);

    // Same as request.Abort() for a request of this client.
    void Cancel(HttpRequest& request);

    // Requests started and not yet done.
    std::size_t PendingCount() const;

private:
    struct State;
    struct Transfer;

    std::shared_ptr<HttpRequest> Start(bool isPost, std::string url, Headers headers, std::string body,
                                       std::chrono::milliseconds timeout);
    void Finish(Transfer& transfer, int result);
    // The own transport: the request's bytes; moving a transfer on (true once its outcome is
    // known); giving its connection back to the idle ones or closing it; waiting on its sockets.
    void ComposeRequest(Transfer& transfer);
    bool DriveOwn(Transfer& transfer);
    void ReleaseConnection(Transfer& transfer, bool keep);
    int OwnWaitList(std::vector<::pollfd>& fds, int limitMs) const;
    bool WaitOwnAndCurl(int waitMs);

    std::unique_ptr<State> state_;
    std::string caFile_;
    bool polling_ = false;
};

}  // namespace engine::net

#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct ssl_st;
struct ssl_ctx_st;
struct ssl_session_st;
struct addrinfo;

namespace engine::net {

// The TLS settings every connection of one HTTP client shares: the CA store (a CA file, or the
// system's) with peer verification always on, and the last TLS session of each server, so a new
// connection to it resumes that session instead of a full handshake.
class TlsContext {
public:
    TlsContext();
    ~TlsContext();
    TlsContext(const TlsContext&) = delete;
    TlsContext& operator=(const TlsContext&) = delete;

    // Loads the CA file (empty: the system's store) when it is not the one loaded; the error
    // text, empty when the store is usable.
    std::string Use(const std::string& caFile);
    ssl_ctx_st* context() const { return ctx_; }

    // The kept session of a server ("host:port"), or null; and keeping a new one (taken over).
    ssl_session_st* SessionOf(const std::string& origin) const;
    void KeepSession(const std::string& origin, ssl_session_st* session);

private:
    struct Sessions;
    ssl_ctx_st* ctx_ = nullptr;
    std::string loadedCaFile_;
    bool loaded_ = false;
    std::unique_ptr<Sessions> sessions_;
};

// One TLS connection to a server, on a non-blocking socket, moved on by Drive without ever
// waiting: the host's name is looked up on a worker thread, then the TCP connection and the TLS
// handshake go as far as the socket allows. The server's certificate must verify against the
// context's CA store and name the host (SSL_set1_host; an IP address must be in the certificate's
// addresses); otherwise the connection fails with "SSL certificate problem: ...".
class TlsConnection {
public:
    enum class Step { Working, Ready, Failed };

    TlsConnection(TlsContext& context, std::string host, int port);
    ~TlsConnection();
    TlsConnection(const TlsConnection&) = delete;
    TlsConnection& operator=(const TlsConnection&) = delete;

    // Moves the connection on; Ready once the handshake is done.
    Step Drive();
    const std::string& error() const { return error_; }
    bool ready() const { return step_ == Step::Ready; }
    const std::string& origin() const { return origin_; }

    // Once ready. Write sends what the socket takes (the count, 0 when it takes nothing now, -1
    // on failure). Read reads what has arrived (the count, 0 when nothing has, -1 when the
    // connection ended or failed: closed() tells which).
    long Write(std::string_view bytes);
    long Read(char* buffer, std::size_t size);
    bool closed() const { return closed_; }
    // Whether a kept idle connection is still good to send on: nothing arrived on it and the
    // server has not closed it.
    bool StillOpen();

    // The socket and the events Drive waits for (POLLIN / POLLOUT); -1 while the name is looked up.
    int fd() const { return fd_; }
    short waitEvents() const { return wantWrite_ ? 0x004 : 0x001; }

private:
    Step Fail(std::string text);
    Step StartConnect();
    Step Handshake();
    std::string SslError(int result, const char* doing);

    TlsContext& context_;
    std::string host_;
    int port_ = 0;
    std::string origin_;
    Step step_ = Step::Working;
    std::string error_;
    struct NameLookup;
    std::shared_ptr<NameLookup> lookup_;
    addrinfo* addresses_ = nullptr;
    // The address to try after the one being connected to (null: none left), and why the last
    // one failed.
    const addrinfo* nextAddress_ = nullptr;
    int lastConnectError_ = 0;
    int fd_ = -1;
    bool connecting_ = false;
    bool wantWrite_ = false;
    bool closed_ = false;
    ssl_st* ssl_ = nullptr;

public:
    // What the TLS library's new-session callback finds on the connection (its app data).
    struct SessionOwner {
        TlsContext* context = nullptr;
        const std::string* origin = nullptr;
    };

private:
    SessionOwner sessionOwner_;
};

}  // namespace engine::net

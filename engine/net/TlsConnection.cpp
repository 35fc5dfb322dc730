/*
 * Opens TLS client connections over non-blocking sockets, a step at a time. The constructor starts
 * the name lookup; repeated Drive calls go through lookup, TCP connect and handshake until the
 * step is Ready or Failed, and then Write and Read carry the data. Connections share a TlsContext,
 * which holds the OpenSSL settings and the latest session per origin. New sessions reach it
 * through the KeepNewSession callback, so the context must outlive its connections. SSL_get_error
 * also looks at the thread's error queue, so the code empties that queue as it deals with
 * failures, lest an old entry distort a later result.
 */
#include "engine/net/TlsConnection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace engine::net {

namespace {

// The caller owns the returned list and frees it with freeaddrinfo; null stands for any failure.
// With numericOnly the resolver does no network lookup, so that form can run on the caller's
// thread. AI_ADDRCONFIG leaves out address families this machine has no address for.
addrinfo* LookUp(const std::string& host, int port, bool numericOnly) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = numericOnly ? AI_NUMERICHOST : AI_ADDRCONFIG;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return nullptr;
    return found;
}

bool IsAddressLiteral(const std::string& host) {
    // An in6_addr has 16 bytes, enough for the 4 of an IPv4 address too. "::1" counts as a
    // literal, "[::1]" with brackets does not.
    in6_addr any{};
    return inet_pton(AF_INET, host.c_str(), &any) == 1 || inet_pton(AF_INET6, host.c_str(), &any) == 1;
}

// OpenSSL calls this from inside a handshake, read or peek, since TLS 1.3 tickets come after the
// handshake. Returning 0 leaves the session to OpenSSL, which then drops its reference.
int KeepNewSession(SSL* ssl, SSL_SESSION* session) {
    const auto* owner = static_cast<const TlsConnection::SessionOwner*>(SSL_get_app_data(ssl));
    if (!owner || !owner->context || !owner->origin) return 0;
    owner->context->KeepSession(*owner->origin, session);
    return 1;  // the session is the context's now
}

}  // namespace

// A name looked up on a thread of its own, which a connection that goes away first abandons
// (the thread then frees what it found).
struct TlsConnection::NameLookup {
    // Guards the three fields below, which the worker thread and the connection share. `done` is
    // set together with `result`, so done with a null result means that the lookup failed.
    std::mutex mutex;
    bool done = false;
    bool abandoned = false;
    addrinfo* result = nullptr;
};

struct TlsContext::Sessions {
    // Holds one reference per "host:port" key, given back by Clear or when KeepSession replaces
    // it.
    std::map<std::string, SSL_SESSION*> byOrigin;
    ~Sessions() { Clear(); }
    void Clear() {
        for (auto& [origin, session] : byOrigin)
            SSL_SESSION_free(session);
        byOrigin.clear();
    }
};

TlsContext::TlsContext() : sessions_(std::make_unique<Sessions>()) {
    // A write to a connection the server has closed must fail, not end the program.
    struct sigaction current {};
    // The signal setting belongs to the whole process, so it is changed only from the default; a
    // handler the program has installed stays.
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        std::signal(SIGPIPE, SIG_IGN);
}

TlsContext::~TlsContext() {
    sessions_.reset();
    if (ctx_) SSL_CTX_free(ctx_);
}

// Returns an empty text on success, and at once when the same file is already loaded. Connections
// already open keep the old SSL_CTX alive through their own reference, so it can be replaced under
// them.
std::string TlsContext::Use(const std::string& caFile) {
    if (loaded_ && caFile == loadedCaFile_) return {};
    // A resumed session skips the certificate exchange, so sessions accepted under the previous CA
    // file must not carry over to the new one.
    sessions_->Clear();
    if (ctx_) SSL_CTX_free(ctx_);
    // Cleared before the steps that can fail, so that after a failure the next call tries again
    // even with the same path.
    loaded_ = false;
    ctx_ = SSL_CTX_new(TLS_client_method());
    if (!ctx_) return "TLS could not start";
    SSL_CTX_set_min_proto_version(ctx_, TLS1_2_VERSION);
    SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
    // Partial writes let SSL_write report progress after a part of the data. The moving buffer
    // mode lets a retried write pass the same bytes from another address, which OpenSSL would
    // otherwise reject.
    SSL_CTX_set_mode(ctx_, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // Client caching must be on for the new-session callback to run; the internal store is off
    // because Sessions keeps them.
    SSL_CTX_set_session_cache_mode(ctx_, SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL_STORE);
    SSL_CTX_sess_set_new_cb(ctx_, &KeepNewSession);
    const int loaded = caFile.empty() ? SSL_CTX_set_default_verify_paths(ctx_)
                                      : SSL_CTX_load_verify_locations(ctx_, caFile.c_str(), nullptr);
    if (loaded != 1) {
        ERR_clear_error();
        return caFile.empty() ? "the system's CA store cannot be read"
                              : "SSL certificate problem: the CA file " + caFile + " cannot be read";
    }
    loadedCaFile_ = caFile;
    loaded_ = true;
    return {};
}

// The pointer is only lent: the map keeps its reference, and SSL_set_session takes one of its own.
SSL_SESSION* TlsContext::SessionOf(const std::string& origin) const {
    const auto found = sessions_->byOrigin.find(origin);
    return found == sessions_->byOrigin.end() ? nullptr : found->second;
}

void TlsContext::KeepSession(const std::string& origin, SSL_SESSION* session) {
    // A new origin gets a null entry here, hence the test before freeing. The reference passed in
    // becomes the map's.
    SSL_SESSION*& kept = sessions_->byOrigin[origin];
    if (kept) SSL_SESSION_free(kept);
    kept = session;
}

// An address literal is resolved on the spot, while a name goes to a detached thread. The thread
// captures the shared lookup and copies, not `this`, so the connection may be destroyed while it
// runs. It copies host_ because the parameter has been moved from.
TlsConnection::TlsConnection(TlsContext& context, std::string host, int port)
    : context_(context), host_(std::move(host)), port_(port), origin_(host_ + ":" + std::to_string(port)) {
    if (IsAddressLiteral(host_)) {
        addresses_ = LookUp(host_, port_, true);
        nextAddress_ = addresses_;
        if (!addresses_) Fail("Could not resolve host: " + host_);
        return;
    }
    auto lookup = std::make_shared<NameLookup>();
    lookup_ = lookup;
    std::thread([lookup, host = host_, port] {
        // The slow lookup runs before the lock is taken, so Drive and the destructor do not wait
        // for it.
        addrinfo* found = LookUp(host, port, false);
        const std::lock_guard<std::mutex> lock(lookup->mutex);
        if (lookup->abandoned) {
            if (found) freeaddrinfo(found);
            return;
        }
        lookup->result = found;
        lookup->done = true;
    }).detach();
}

TlsConnection::~TlsConnection() {
    // Under the lock exactly one side frees the addresses: this one if the thread has already
    // stored them, otherwise the thread when it sees `abandoned`.
    if (lookup_) {
        const std::lock_guard<std::mutex> lock(lookup_->mutex);
        lookup_->abandoned = true;
        if (lookup_->result) freeaddrinfo(lookup_->result);
        lookup_->result = nullptr;
    }
    if (ssl_) {
        if (step_ == Step::Ready && !closed_) SSL_shutdown(ssl_);  // one try, never waits
        SSL_free(ssl_);
    }
    // SSL_set_fd leaves the descriptor with its caller, so SSL_free does not close it. It comes
    // last because SSL_shutdown still writes to it.
    if (fd_ >= 0) ::close(fd_);
    if (addresses_) freeaddrinfo(addresses_);
    ERR_clear_error();
}

TlsConnection::Step TlsConnection::Fail(std::string text) {
    step_ = Step::Failed;
    error_ = std::move(text);
    ERR_clear_error();
    return step_;
}

// Meant to be called again and again: it returns Working whenever it would have to wait, and does
// nothing more once the step is Ready or Failed.
TlsConnection::Step TlsConnection::Drive() {
    if (step_ != Step::Working) return step_;
    if (!addresses_ && fd_ < 0) {
        if (!lookup_) return Fail("Could not resolve host: " + host_);
        {
            const std::lock_guard<std::mutex> lock(lookup_->mutex);
            if (!lookup_->done) return step_;
            addresses_ = lookup_->result;
            lookup_->result = nullptr;
        }
        // The lock's block has ended by now; dropping the last reference inside it would destroy a
        // locked mutex.
        lookup_.reset();
        nextAddress_ = addresses_;
        if (!addresses_) return Fail("Could not resolve host: " + host_);
    }
    if (fd_ < 0) return StartConnect();
    if (connecting_) {
        pollfd ready{fd_, POLLOUT, 0};
        // A socket turns writable when its connect ends, well or badly, and SO_ERROR then tells
        // which. The zero timeout makes this a mere look.
        if (::poll(&ready, 1, 0) <= 0) return step_;
        int problem = 0;
        socklen_t size = sizeof problem;
        if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &problem, &size) != 0) problem = errno;
        if (problem != 0) {
            // The next address of the name (its IPv4 one after an IPv6 one nobody answers on).
            ::close(fd_);
            fd_ = -1;
            connecting_ = false;
            lastConnectError_ = problem;
            return StartConnect();
        }
        connecting_ = false;
    }
    return Handshake();
}

TlsConnection::Step TlsConnection::StartConnect() {
    int lastError = lastConnectError_;
    for (const addrinfo* address = nextAddress_; address; address = nextAddress_) {
        // Moved on before the attempt, so a connect that fails in a later Drive call resumes with
        // the following address instead of repeating this one.
        nextAddress_ = address->ai_next;
        const int fd = ::socket(address->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            lastError = errno;
            continue;
        }
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (::connect(fd, address->ai_addr, address->ai_addrlen) == 0) {
            fd_ = fd;
            return Handshake();
        }
        if (errno == EINPROGRESS) {
            fd_ = fd;
            connecting_ = true;
            wantWrite_ = true;
            return step_;
        }
        // Saved before close, which may change errno.
        lastError = errno;
        ::close(fd);
    }
    return Fail("Failed to connect to " + host_ + " port " + std::to_string(port_) + ": " +
                std::strerror(lastError != 0 ? lastError : ECONNREFUSED));
}

// Prefers the queued OpenSSL reason, then errno, then a plain close. The queue is only peeked at
// until the end, so a caller may have asked SSL_get_error for the same result already.
std::string TlsConnection::SslError(int result, const char* doing) {
    const int kind = SSL_get_error(ssl_, result);
    const unsigned long code = ERR_peek_error();
    std::string text = std::string("TLS ") + doing + " failed";
    if (code != 0) {
        char buffer[256] = {};
        ERR_error_string_n(code, buffer, sizeof buffer);
        text += ": ";
        text += buffer;
    } else if (kind == SSL_ERROR_SYSCALL && errno != 0) {
        text += ": ";
        text += std::strerror(errno);
    } else if (kind == SSL_ERROR_SYSCALL || kind == SSL_ERROR_ZERO_RETURN) {
        text += ": the server closed the connection";
    }
    ERR_clear_error();
    return text;
}

TlsConnection::Step TlsConnection::Handshake() {
    // Set up once, on the first call; later calls only continue SSL_do_handshake.
    if (!ssl_) {
        ssl_ = SSL_new(context_.context());
        if (!ssl_ || SSL_set_fd(ssl_, fd_) != 1) return Fail("TLS could not start");
        // OpenSSL keeps the address of this member for KeepNewSession, so the connection must stay
        // at the same place in memory.
        sessionOwner_ = {&context_, &origin_};
        SSL_set_app_data(ssl_, &sessionOwner_);
        // The certificate must name the host: its address for an IP, else its name (also sent
        // as the server name).
        const bool literal = IsAddressLiteral(host_);
        const int named = literal ? X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), host_.c_str())
                                  : SSL_set1_host(ssl_, host_.c_str());
        if (named != 1) return Fail("TLS could not name the host " + host_);
        if (!literal) SSL_set_tlsext_host_name(ssl_, host_.c_str());
        // Only an offer: a server that declines the old session gets a full handshake.
        if (SSL_SESSION* session = context_.SessionOf(origin_)) SSL_set_session(ssl_, session);
        SSL_set_connect_state(ssl_);
    }
    const int result = SSL_do_handshake(ssl_);
    if (result == 1) {
        step_ = Step::Ready;
        wantWrite_ = false;
        return step_;
    }
    const int kind = SSL_get_error(ssl_, result);
    if (kind == SSL_ERROR_WANT_READ || kind == SSL_ERROR_WANT_WRITE) {
        wantWrite_ = kind == SSL_ERROR_WANT_WRITE;
        ERR_clear_error();
        return step_;
    }
    // Looked at first, so a rejected certificate is reported by its own reason and not as a
    // general handshake failure.
    const long verified = SSL_get_verify_result(ssl_);
    if (verified != X509_V_OK)
        return Fail(std::string("SSL certificate problem: ") + X509_verify_cert_error_string(verified));
    return Fail(SslError(result, "handshake"));
}

// Returns the bytes taken, 0 to try again later, or -1 on failure. It may take fewer than given,
// at most 1 MiB, and the caller sends the rest. After a 0 the same bytes must be offered again, as
// OpenSSL may hold a record begun with them.
long TlsConnection::Write(std::string_view bytes) {
    if (step_ != Step::Ready || bytes.empty()) return step_ == Step::Ready ? 0 : -1;
    const int result =
        SSL_write(ssl_, bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20)));
    if (result > 0) {
        wantWrite_ = false;
        return result;
    }
    const int kind = SSL_get_error(ssl_, result);
    if (kind == SSL_ERROR_WANT_WRITE || kind == SSL_ERROR_WANT_READ) {
        wantWrite_ = kind == SSL_ERROR_WANT_WRITE;
        ERR_clear_error();
        return 0;
    }
    // Tells the destructor to skip the close notice and StillOpen to answer false.
    closed_ = kind == SSL_ERROR_ZERO_RETURN || kind == SSL_ERROR_SYSCALL;
    error_ = SslError(result, "write");
    return -1;
}

// Returns the bytes read, 0 when nothing is there yet, or -1 at the end or on an error. Read until
// 0 before waiting on the socket: with a 4 KiB buffer, a 16 KiB record leaves 12 KiB inside
// OpenSSL that poll does not show.
long TlsConnection::Read(char* buffer, std::size_t size) {
    if (step_ != Step::Ready) return -1;
    const int result = SSL_read(ssl_, buffer, static_cast<int>(std::min<std::size_t>(size, 1 << 20)));
    if (result > 0) return result;
    const int kind = SSL_get_error(ssl_, result);
    if (kind == SSL_ERROR_WANT_READ || kind == SSL_ERROR_WANT_WRITE) {
        wantWrite_ = kind == SSL_ERROR_WANT_WRITE;
        ERR_clear_error();
        return 0;
    }
    // The end of the connection, with the server's close notice or without it (a server that
    // shuts its socket; OpenSSL 3 calls that an unexpected end).
    const unsigned long code = ERR_peek_error();
    const bool endedBare =
        (kind == SSL_ERROR_SYSCALL && code == 0) ||
        (kind == SSL_ERROR_SSL && ERR_GET_REASON(code) == SSL_R_UNEXPECTED_EOF_WHILE_READING);
    if (kind == SSL_ERROR_ZERO_RETURN || endedBare) {
        closed_ = true;
        error_ = "the server closed the connection";
        ERR_clear_error();
        return -1;
    }
    error_ = SslError(result, "read");
    return -1;
}

bool TlsConnection::StillOpen() {
    if (step_ != Step::Ready || closed_) return false;
    pollfd readable{fd_, POLLIN, 0};
    const int events = ::poll(&readable, 1, 0);
    // Silence is the good case for an idle connection: no data, no close, no error.
    if (events == 0) return true;
    if (events < 0 || (readable.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return false;
    // Something came: a session ticket is taken in and the connection stays good; data nobody
    // asked for, or the server's close, ends it.
    char byte = 0;
    // Peeking works through the waiting records without taking data out, so a ticket reaches
    // KeepNewSession here. If nothing else was waiting, the result is SSL_ERROR_WANT_READ and the
    // connection can be used again.
    const int peeked = SSL_peek(ssl_, &byte, 1);
    if (peeked > 0) return false;
    const int kind = SSL_get_error(ssl_, peeked);
    ERR_clear_error();
    return kind == SSL_ERROR_WANT_READ;
}

}  // namespace engine::net

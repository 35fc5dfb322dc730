#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <poll.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/io/Log.h"
#include "engine/net/HttpReplyReader.h"
#include "engine/net/TlsConnection.h"

namespace engine::net {

namespace {

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (code != CURLE_OK) Log::Error("HTTP: libcurl did not start: ", curl_easy_strerror(code));
    });
}

// The URL without user info, query or fragment, which may carry secrets.
std::string LogSafeUrl(std::string_view url) {
    const std::size_t cut = url.find_first_of("?#");
    if (cut != std::string_view::npos) url = url.substr(0, cut);
    const std::size_t scheme = url.find("://");
    const std::size_t hostStart = scheme == std::string_view::npos ? 0 : scheme + 3;
    const std::size_t hostEnd = std::min(url.find('/', hostStart), url.size());
    const std::size_t at = url.substr(hostStart, hostEnd - hostStart).rfind('@');
    if (at == std::string_view::npos) return std::string(url);
    std::string safe(url.substr(0, hostStart));
    safe += url.substr(hostStart + at + 1);
    return safe;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && Lower(text.substr(0, prefix.size())) == prefix;
}

// The parts of an https address the own transport needs; none when it is not one it can take.
struct HttpsAddress {
    std::string host;  // a name or an IP address (an IPv6 one without its brackets)
    int port = 443;
    std::string hostHeader;  // as the Host header names it
    std::string target;      // the path and query, "/" at least
    std::string Origin() const { return host + ":" + std::to_string(port); }
};

std::optional<HttpsAddress> ParseHttpsAddress(std::string_view url) {
    if (!StartsWithNoCase(url, "https://")) return std::nullopt;
    url.remove_prefix(8);
    url = url.substr(0, url.find('#'));
    const std::size_t authorityEnd = std::min(url.find_first_of("/?"), url.size());
    std::string_view authority = url.substr(0, authorityEnd);
    std::string_view rest = url.substr(authorityEnd);
    // User info is never sent.
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    HttpsAddress address;
    std::string_view port;
    if (authority.starts_with("[")) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        address.host = std::string(authority.substr(1, close - 1));
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            port = after.substr(1);
        }
    } else {
        const std::size_t colon = authority.find(':');
        address.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    }
    if (address.host.empty() || address.host.find_first_of(" \t\r\n\\") != std::string::npos)
        return std::nullopt;
    if (!port.empty()) {
        if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        address.port = std::stoi(std::string(port));
        if (address.port <= 0 || address.port > 65535) return std::nullopt;
    }
    address.hostHeader = std::string(authority);
    if (rest.find_first_of(" \r\n") != std::string_view::npos) return std::nullopt;
    address.target = rest.empty() ? "/" : rest.starts_with("?") ? "/" + std::string(rest) : std::string(rest);
    return address;
}

// Where a redirect's Location leads from `from`: an absolute address, a path from the root, or a
// path beside the current one.
std::string ResolveLocation(const HttpsAddress& from, std::string_view location) {
    if (location.find("://") != std::string_view::npos) return std::string(location);
    std::string base = "https://" + from.hostHeader;
    if (location.starts_with("//")) return "https:" + std::string(location);
    if (location.starts_with("/")) return base + std::string(location);
    const std::string path = from.target.substr(0, from.target.find('?'));
    return base + path.substr(0, path.rfind('/') + 1) + std::string(location);
}

}  // namespace

// Idle easy handles kept for the next requests, configured: a handle keeps the options every
// transfer shares (callbacks, TLS verification, CA file, share, time-outs) and a request sets
// only its own, so a request neither builds a handle from nothing nor sets it up again.
constexpr std::size_t kMaxIdleHandles = 4;

// Up to one day; the store is also rebuilt when the CA file setting names another file.
constexpr long kCaCacheSeconds = 24L * 60 * 60;

// Idle kept-alive connections of the own transport, per server.
constexpr std::size_t kMaxIdleConnections = 4;
// An idle connection kept longer than this is looked at before it carries a request (the server
// may have closed it meanwhile); one kept shorter is sent on at once, and should the server have
// closed it after all, the request goes once more on a new one.
constexpr std::chrono::milliseconds kLookAtIdleAfter{250};
// A read of the own transport takes at most this much at a time.
constexpr std::size_t kReadChunk = 16 * 1024;

struct HttpClient::State {
    // The own transport (https): its TLS context, and idle connections by server ("host:port").
    // The context outlives every connection (declared first, destroyed last).
    TlsContext tls;
    std::string tlsCaFile;
    bool tlsReady = false;
    struct IdleConnection {
        std::unique_ptr<TlsConnection> connection;
        std::chrono::steady_clock::time_point since;
    };
    std::map<std::string, std::vector<IdleConnection>> idleConnections;

    CURLM* multi = nullptr;
    // TLS sessions and resolved names, shared by every transfer of this client, so a new
    // connection (after the server closed an idle one) resumes the TLS session instead of
    // running a full handshake. Live connections are kept by `multi`.
    CURLSH* share = nullptr;
    std::vector<CURL*> idle;
    // The CA file each live handle was configured for (the shared options are set again, after a
    // reset, when the client's CA file changed).
    std::unordered_map<CURL*, std::string> configuredFor;
    std::unordered_map<HttpRequest*, std::unique_ptr<Transfer>> transfers;
    std::uint64_t started = 0;  // transfers started so far

    CURL* TakeHandle() {
        if (idle.empty()) return curl_easy_init();
        CURL* easy = idle.back();
        idle.pop_back();
        return easy;
    }
    void GiveBack(CURL* easy) {
        if (idle.size() < kMaxIdleHandles) {
            idle.push_back(easy);
        } else {
            configuredFor.erase(easy);
            curl_easy_cleanup(easy);
        }
    }
    // Whether libcurl has anything to do: its timer is due or a socket a transfer waits on is
    // ready. Waits at most `waitMs` for that (0: a look).
    bool Due(int waitMs) {
        long timerMs = -1;
        if (curl_multi_timeout(multi, &timerMs) != CURLM_OK || timerMs == 0) return true;
        const int wait = timerMs < 0 ? waitMs : static_cast<int>(std::min<long>(timerMs, waitMs));
        int ready = 0;
        if (curl_multi_wait(multi, nullptr, 0, wait, &ready) != CURLM_OK || ready > 0) return true;
        // The time waited may have brought the timer due.
        return wait > 0 && curl_multi_timeout(multi, &timerMs) == CURLM_OK && timerMs == 0;
    }
};

struct HttpClient::Transfer {
    std::shared_ptr<HttpRequest> request;
    State* state = nullptr;
    CURL* easy = nullptr;
    bool added = false;       // easy is part of multi
    std::uint64_t order = 0;  // the how-manieth transfer of the client this is
    curl_slist* headerList = nullptr;
    std::string body;
    const char* method = "GET";
    std::string logUrl;
    std::string setupError;  // set when the transfer could not start; reported by the next Poll
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The own transport (https addresses): HTTP/1.1 on a kept TLS connection.
    bool own = false;
    bool isPost = false;
    HttpsAddress address;
    std::string requestBytes;
    std::size_t sent = 0;
    std::unique_ptr<TlsConnection> connection;
    bool reused = false;   // the connection carried a reply before
    bool retried = false;  // sent again once on a new connection
    std::optional<HttpReplyReader> reply;
    std::chrono::steady_clock::time_point deadline{};  // the whole transfer's, when limited
    std::chrono::steady_clock::time_point connectDeadline{};
    bool limited = false;
    std::chrono::milliseconds timeout{0};
    std::chrono::steady_clock::time_point startedAt{};
    int redirects = 0;
    Headers headers;
    bool complete = false;  // the outcome is known; the next Poll finishes the request
    std::string ownError;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (added) curl_multi_remove_handle(state->multi, easy);
        if (easy != nullptr) state->GiveBack(easy);
        curl_slist_free_all(headerList);
    }
};

namespace {

// libcurl callbacks: no exception may cross back into C, so a failure returns a short count,
// which makes libcurl end the transfer with an error.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* request = static_cast<HttpRequest*>(user);
    const std::size_t bytes = size * count;
    if (request->maxResponseBytes > 0 && request->response.size() + bytes > request->maxResponseBytes)
        return 0;
    try {
        request->response.append(data, bytes);
    } catch (const std::exception&) {
        return 0;
    }
    request->bytesReceived += bytes;
    return bytes;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* request = static_cast<HttpRequest*>(user);
    const std::size_t bytes = size * count;
    const std::string_view line(data, bytes);
    try {
        if (line.starts_with("HTTP/")) {
            // A new response begins (after an interim 1xx or a followed redirect).
            request->responseHeaders.clear();
            return bytes;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) return bytes;
        const std::string name = Lower(Trim(line.substr(0, colon)));
        const std::string_view value = Trim(line.substr(colon + 1));
        auto [it, inserted] = request->responseHeaders.try_emplace(name, value);
        if (!inserted) {
            it->second += ", ";
            it->second += value;
        }
    } catch (const std::exception&) {
        return 0;
    }
    return bytes;
}

void MarkAborted(HttpRequest& request) {
    request.done = true;
    request.error = kAbortedError;
    request.response.clear();
    request.progress = 1.0f;
    request.onDone = nullptr;
}

}  // namespace

HttpClient::HttpClient() : state_(std::make_unique<State>()) {
    InitCurlOnce();
    state_->multi = curl_multi_init();
    if (state_->multi == nullptr) Log::Error("HTTP: could not create the transfer set");
    state_->share = curl_share_init();
    if (state_->share != nullptr) {
        curl_share_setopt(state_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        curl_share_setopt(state_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    }
}

HttpClient::~HttpClient() {
    for (auto& [request, transfer] : state_->transfers) {
        request->client_ = nullptr;
        MarkAborted(*request);
    }
    state_->transfers.clear();  // removes every easy handle from the set
    for (CURL* easy : state_->idle)
        curl_easy_cleanup(easy);
    state_->idle.clear();
    state_->configuredFor.clear();
    if (state_->multi != nullptr) curl_multi_cleanup(state_->multi);
    if (state_->share != nullptr) curl_share_cleanup(state_->share);
}

HttpClient& HttpClient::Global() {
    static HttpClient client;
    return client;
}

void HttpClient::SetCaFile(std::string path) {
    caFile_ = std::move(path);
}

std::size_t HttpClient::PendingCount() const {
    return state_->transfers.size();
}

std::shared_ptr<HttpRequest> HttpClient::Post(std::string url, Headers headers, std::string body,
                                              std::chrono::milliseconds timeout) {
    return Start(true, std::move(url), std::move(headers), std::move(body), timeout);
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url, Headers headers,
                                             std::chrono::milliseconds timeout) {
    return Start(false, std::move(url), std::move(headers), {}, timeout);
}

std::shared_ptr<HttpRequest> HttpClient::Start(bool isPost, std::string url, Headers headers,
                                               std::string body, std::chrono::milliseconds timeout) {
    auto request = std::make_shared<HttpRequest>();
    request->client_ = this;
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->state = state_.get();
    transfer->order = ++state_->started;
    transfer->method = isPost ? "POST" : "GET";
    transfer->logUrl = LogSafeUrl(url);
    transfer->body = std::move(body);

    if (std::optional<HttpsAddress> address = ParseHttpsAddress(url)) {
        // https goes over the client's own HTTP/1.1 transport on kept TLS connections.
        transfer->own = true;
        transfer->isPost = isPost;
        transfer->address = std::move(*address);
        transfer->headers = std::move(headers);
        transfer->timeout = timeout;
        transfer->startedAt = std::chrono::steady_clock::now();
        transfer->limited = timeout.count() > 0;
        if (transfer->limited) transfer->deadline = transfer->startedAt + timeout;
        ComposeRequest(*transfer);
        Log::Debug("HTTP ", transfer->method, " ", transfer->logUrl);
        // On its way at once (a kept connection takes the request now, a new one starts
        // connecting); the outcome is reported by Poll, never from here.
        DriveOwn(*transfer);
        state_->transfers.emplace(request.get(), std::move(transfer));
        return request;
    }

    CURL* easy = state_->multi != nullptr ? state_->TakeHandle() : nullptr;
    if (easy == nullptr) {
        transfer->setupError = "could not create the transfer";
    } else {
        transfer->easy = easy;
        auto configured = state_->configuredFor.find(easy);
        if (configured == state_->configuredFor.end() || configured->second != caFile_) {
            if (configured != state_->configuredFor.end()) curl_easy_reset(easy);
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            if (state_->share != nullptr) curl_easy_setopt(easy, CURLOPT_SHARE, state_->share);
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
            curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
            if (!caFile_.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile_.c_str());
            // The parsed CA store is kept in the transfer set, not read again for every connection.
            curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, kCaCacheSeconds);
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(kConnectTimeout.count()));
            state_->configuredFor[easy] = caFile_;
        }
        // What every request sets for itself.
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                         static_cast<long>(std::max<long long>(0, timeout.count())));

        bool hasExpect = false;
        for (const auto& [name, value] : headers) {
            if (name.empty() || name.find_first_of(":\r\n") != std::string::npos ||
                value.find_first_of("\r\n") != std::string::npos) {
                Log::Warning("HTTP ", transfer->method, " ", transfer->logUrl, ": header '",
                             name.substr(0, name.find_first_of("\r\n")), "' left out (line break or colon)");
                continue;
            }
            if (Lower(name) == "expect") hasExpect = true;
            // "Name:" would remove the header; "Name;" sends it with no value.
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            curl_slist* grown = curl_slist_append(transfer->headerList, line.c_str());
            if (grown == nullptr) {
                transfer->setupError = "out of memory for request headers";
                break;
            }
            transfer->headerList = grown;
        }

        if (isPost) {
            // No "Expect: 100-continue" round trip before the body.
            if (!hasExpect) {
                curl_slist* grown = curl_slist_append(transfer->headerList, "Expect:");
                if (grown != nullptr) transfer->headerList = grown;
            }
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(transfer->body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
            curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                             StartsWithNoCase(url, "https://") ? "https" : "http,https");
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);

        if (transfer->setupError.empty()) {
            const CURLMcode code = curl_multi_add_handle(state_->multi, easy);
            if (code == CURLM_OK) {
                transfer->added = true;
            } else {
                transfer->setupError = curl_multi_strerror(code);
            }
        }
    }

    Log::Debug("HTTP ", transfer->method, " ", transfer->logUrl);
    state_->transfers.emplace(request.get(), std::move(transfer));
    return request;
}

void HttpClient::Finish(Transfer& transfer, int result) {
    HttpRequest& request = *transfer.request;
    const auto code = static_cast<CURLcode>(result);
    if (transfer.own) {
        if (!transfer.setupError.empty()) {
            request.error = transfer.setupError;
        } else if (!transfer.ownError.empty()) {
            request.error = transfer.ownError;
        } else if (transfer.reply) {
            request.status = transfer.reply->status();
            request.response = std::move(transfer.reply->body());
            request.responseHeaders = std::move(transfer.reply->headers());
        }
    } else {
        if (transfer.easy != nullptr) {
            long status = 0;
            curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
            request.status = status;
        }
        if (!transfer.setupError.empty()) {
            request.error = transfer.setupError;
        } else if (code != CURLE_OK) {
            request.error = transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_easy_strerror(code);
        }
    }
    if (!request.error.empty()) {
        request.response.clear();
        Log::Warning("HTTP ", transfer.method, " ", transfer.logUrl, " failed: ", request.error);
    } else if (request.status < 200 || request.status > 299) {
        Log::Debug("HTTP ", transfer.method, " ", transfer.logUrl, " answered ", request.status);
    }
    request.progress = 1.0f;
    request.done = true;
    request.client_ = nullptr;
}

void HttpClient::ComposeRequest(Transfer& transfer) {
    const HttpsAddress& address = transfer.address;
    std::string& out = transfer.requestBytes;
    out.clear();
    out += transfer.isPost ? "POST " : "GET ";
    out += address.target;
    out += " HTTP/1.1\r\nHost: ";
    out += address.hostHeader;
    out += "\r\n";
    bool hasAccept = false;
    for (const auto& [name, value] : transfer.headers) {
        if (name.empty() || name.find_first_of(":\r\n") != std::string::npos ||
            value.find_first_of("\r\n") != std::string::npos) {
            Log::Warning("HTTP ", transfer.method, " ", transfer.logUrl, ": header '",
                         name.substr(0, name.find_first_of("\r\n")), "' left out (line break or colon)");
            continue;
        }
        const std::string lower = Lower(name);
        // The framing is the transport's own.
        if (lower == "host" || lower == "content-length" || lower == "transfer-encoding" ||
            lower == "connection")
            continue;
        hasAccept = hasAccept || lower == "accept";
        out += name;
        out += value.empty() ? ":\r\n" : ": " + value + "\r\n";
    }
    if (!hasAccept) out += "Accept: */*\r\n";
    if (transfer.isPost) {
        out += "Content-Length: ";
        out += std::to_string(transfer.body.size());
        out += "\r\n\r\n";
        out += transfer.body;
    } else {
        out += "\r\n";
    }
    transfer.sent = 0;
}

void HttpClient::ReleaseConnection(Transfer& transfer, bool keep) {
    if (!transfer.connection) return;
    if (keep) {
        auto& idle = state_->idleConnections[transfer.connection->origin()];
        if (idle.size() < kMaxIdleConnections)
            idle.push_back({std::move(transfer.connection), std::chrono::steady_clock::now()});
    }
    transfer.connection.reset();
}

bool HttpClient::DriveOwn(Transfer& transfer) {
    if (transfer.complete) return true;
    const auto now = std::chrono::steady_clock::now();
    const auto fail = [&](std::string text) {
        transfer.ownError = std::move(text);
        transfer.complete = true;
        transfer.connection.reset();
        return true;
    };
    if (transfer.limited && now >= transfer.deadline) {
        return fail("Operation timed out after " + std::to_string(transfer.timeout.count()) +
                    " milliseconds with " + std::to_string(transfer.request->bytesReceived) +
                    " bytes received");
    }
    if (!transfer.connection) {
        if (!state_->tlsReady || state_->tlsCaFile != caFile_) {
            // Connections verified against another CA store are not used again.
            state_->idleConnections.clear();
            const std::string problem = state_->tls.Use(caFile_);
            state_->tlsReady = problem.empty();
            state_->tlsCaFile = caFile_;
            if (!problem.empty()) return fail(problem);
        }
        auto& idle = state_->idleConnections[transfer.address.Origin()];
        while (!idle.empty() && !transfer.connection) {
            State::IdleConnection kept = std::move(idle.back());
            idle.pop_back();
            if (now - kept.since < kLookAtIdleAfter || kept.connection->StillOpen())
                transfer.connection = std::move(kept.connection);
        }
        transfer.reused = transfer.connection != nullptr;
        if (!transfer.connection) {
            transfer.connection =
                std::make_unique<TlsConnection>(state_->tls, transfer.address.host, transfer.address.port);
            transfer.connectDeadline = now + kConnectTimeout;
        }
        transfer.reply.emplace(false);
        transfer.sent = 0;
    }
    TlsConnection& connection = *transfer.connection;
    if (!connection.ready()) {
        const TlsConnection::Step step = connection.Drive();
        if (step == TlsConnection::Step::Failed) return fail(connection.error());
        if (step == TlsConnection::Step::Working) {
            if (now >= transfer.connectDeadline)
                return fail("Connection timed out after " + std::to_string(kConnectTimeout.count()) +
                            " milliseconds");
            return false;
        }
    }
    // A kept connection the server closed meanwhile: the request goes once more on a new one,
    // as long as nothing of its reply came.
    const auto sendAgain = [&] {
        if (!transfer.reused || transfer.retried || transfer.reply->state() != HttpReplyReader::State::Head ||
            transfer.request->bytesReceived > 0)
            return false;
        transfer.retried = true;
        transfer.connection.reset();
        return true;
    };
    bool wroteNow = false;
    while (transfer.sent < transfer.requestBytes.size()) {
        const long wrote = connection.Write(std::string_view(transfer.requestBytes).substr(transfer.sent));
        if (wrote < 0) {
            if (sendAgain()) return DriveOwn(transfer);
            return fail(connection.error());
        }
        if (wrote == 0) return false;
        transfer.sent += static_cast<std::size_t>(wrote);
        wroteNow = true;
    }
    // The reply cannot be in yet: the next drive reads it (a look now would be a wasted read).
    if (wroteNow) return false;
    HttpReplyReader& reply = *transfer.reply;
    HttpRequest& request = *transfer.request;
    char buffer[kReadChunk];
    for (;;) {
        const long read = connection.Read(buffer, sizeof buffer);
        if (read == 0) return false;
        if (read < 0) {
            if (!connection.closed()) return fail(connection.error());
            if (sendAgain()) return DriveOwn(transfer);
            reply.End();
            if (!reply.done()) return fail(reply.error());
            transfer.connection.reset();
            break;
        }
        reply.maxBodyBytes = request.maxResponseBytes;
        const std::size_t taken = reply.Feed(std::string_view(buffer, static_cast<std::size_t>(read)));
        request.bytesReceived = reply.body().size();
        // The headers are the request's as soon as they are in (a download's length, before its body).
        if (reply.state() != HttpReplyReader::State::Head && reply.status() != 0 &&
            request.responseHeaders.empty())
            request.responseHeaders = reply.headers();
        if (const std::optional<std::uint64_t> length = reply.contentLength(); length && *length > 0)
            request.progress = std::min(1.0f, static_cast<float>(static_cast<double>(reply.body().size()) /
                                                                 static_cast<double>(*length)));
        if (reply.failed()) return fail(reply.error());
        if (reply.done()) {
            // Bytes past the reply mean the connection cannot be trusted with another request.
            ReleaseConnection(transfer, reply.keepAlive() && taken == static_cast<std::size_t>(read));
            break;
        }
    }
    // A GET follows redirects, https to https only, up to kMaxRedirects.
    const int status = reply.status();
    const auto location = reply.headers().find("location");
    if (!transfer.isPost && status >= 300 && status < 400 && status != 304 &&
        location != reply.headers().end()) {
        if (transfer.redirects >= kMaxRedirects)
            return fail("Maximum (" + std::to_string(kMaxRedirects) + ") redirects followed");
        const std::string next = ResolveLocation(transfer.address, location->second);
        std::optional<HttpsAddress> address = ParseHttpsAddress(next);
        if (!address) return fail("a redirect to an address that is not https was refused");
        ++transfer.redirects;
        transfer.address = std::move(*address);
        transfer.logUrl = LogSafeUrl(next);
        transfer.reply.reset();
        transfer.retried = false;
        request.bytesReceived = 0;
        request.responseHeaders.clear();
        request.progress = 0.0f;
        ComposeRequest(transfer);
        return DriveOwn(transfer);
    }
    transfer.complete = true;
    return true;
}

// The sockets the own transport's transfers wait on, and the time until the first of their
// deadlines (or `limit`).
int HttpClient::OwnWaitList(std::vector<::pollfd>& fds, int limitMs) const {
    const auto now = std::chrono::steady_clock::now();
    int wait = limitMs;
    const auto until = [&](std::chrono::steady_clock::time_point at) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(at - now).count() + 1;
        wait = static_cast<int>(std::clamp<long long>(left, 0, wait));
    };
    for (const auto& [request, transfer] : state_->transfers) {
        if (!transfer->own) continue;
        if (transfer->complete || !transfer->setupError.empty()) return 0;
        if (transfer->limited) until(transfer->deadline);
        const TlsConnection* connection = transfer->connection.get();
        if (!connection) return 0;  // it takes or opens one at once
        if (!connection->ready()) until(transfer->connectDeadline);
        if (connection->fd() < 0) {
            wait = std::min(wait, 5);  // the name is being looked up
            continue;
        }
        fds.push_back({connection->fd(), connection->waitEvents(), 0});
    }
    return wait;
}

bool HttpClient::WaitOwnAndCurl(int waitMs) {
    std::vector<pollfd> fds;
    const int wait = OwnWaitList(fds, waitMs);
    const bool curlTransfers = std::any_of(state_->transfers.begin(), state_->transfers.end(),
                                           [](const auto& entry) { return entry.second->added; });
    if (curlTransfers && state_->multi != nullptr) {
        long timerMs = -1;
        if (curl_multi_timeout(state_->multi, &timerMs) != CURLM_OK || timerMs == 0 || wait == 0) return true;
        std::vector<curl_waitfd> extra;
        for (const pollfd& fd : fds)
            extra.push_back(
                {fd.fd, static_cast<short>(fd.events == POLLOUT ? CURL_WAIT_POLLOUT : CURL_WAIT_POLLIN), 0});
        const int curlWait = timerMs < 0 ? wait : static_cast<int>(std::min<long>(timerMs, wait));
        int ready = 0;
        if (curl_multi_wait(state_->multi, extra.data(), static_cast<unsigned>(extra.size()), curlWait,
                            &ready) != CURLM_OK ||
            ready > 0 || curlWait < waitMs)
            return true;
        return false;
    }
    if (wait == 0) return true;
    if (fds.empty()) {
        // Only names being looked up: a short nap, then Poll looks.
        ::poll(nullptr, 0, wait);
        return true;
    }
    // Woken by a socket, or by a deadline before the limit: either way Poll has work.
    return ::poll(fds.data(), fds.size(), wait) > 0 || wait < waitMs;
}

void HttpClient::Poll() {
    if (polling_ || state_->transfers.empty()) return;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{polling_};
    polling_ = true;

    // Completed requests with the order they were started in.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<HttpRequest>>> finished;
    auto finish = [&](std::unordered_map<HttpRequest*, std::unique_ptr<Transfer>>::iterator it, int result) {
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        state_->transfers.erase(it);
        Finish(*transfer, result);
        finished.emplace_back(transfer->order, transfer->request);
    };

    for (auto it = state_->transfers.begin(); it != state_->transfers.end();) {
        auto next = std::next(it);
        Transfer& transfer = *it->second;
        if (transfer.own ? (!transfer.setupError.empty() || DriveOwn(transfer)) : !transfer.added)
            finish(it, CURLE_OK);
        it = next;
    }

    const bool curlTransfers = std::any_of(state_->transfers.begin(), state_->transfers.end(),
                                           [](const auto& entry) { return entry.second->added; });
    if (curlTransfers) {
        // libcurl is driven only when it has something to do: a socket of a transfer is ready or
        // its timer is due; otherwise a frame's poll costs one look at the sockets. Transfers it
        // completed meanwhile (AwaitCompletion drives it too) are finished either way.
        if (state_->Due(0)) {
            int running = 0;
            const CURLMcode code = curl_multi_perform(state_->multi, &running);
            if (code != CURLM_OK) Log::Error("HTTP: driving transfers failed: ", curl_multi_strerror(code));
        }

        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(state_->multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            if (transfer == nullptr) continue;
            const CURLcode result = message->data.result;
            auto it = state_->transfers.find(transfer->request.get());
            if (it != state_->transfers.end()) finish(it, result);
        }

        for (auto& [request, transfer] : state_->transfers) {
            if (transfer->own) continue;
            curl_off_t length = -1;
            curl_easy_getinfo(transfer->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            if (length > 0) {
                request->progress =
                    std::min(1.0f, static_cast<float>(static_cast<double>(request->bytesReceived) /
                                                      static_cast<double>(length)));
            }
        }
    }

    // The callbacks of the requests completed together run in the order the requests were
    // started, whatever order their replies came in.
    std::sort(finished.begin(), finished.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : finished) {
        const std::shared_ptr<HttpRequest>& request = entry.second;
        HttpRequest::DoneCallback callback = std::move(request->onDone);
        request->onDone = nullptr;
        if (!callback) continue;
        try {
            callback(*request);
        } catch (const std::exception& e) {
            Log::Error("HTTP: a request's completion callback threw: ", e.what());
        } catch (...) {
            Log::Error("HTTP: a request's completion callback threw");
        }
    }
}

bool HttpClient::Wait(std::chrono::milliseconds limit) {
    const bool onItsWay =
        std::any_of(state_->transfers.begin(), state_->transfers.end(), [](const auto& entry) {
            return entry.second->added || (entry.second->own && !entry.second->complete);
        });
    if (!onItsWay) return !state_->transfers.empty();
    return WaitOwnAndCurl(static_cast<int>(std::clamp<long long>(limit.count(), 0, 60000)));
}

bool HttpClient::AwaitCompletion(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // A transfer that could not be set up is finished by the next Poll without waiting; the
        // own transport's are driven here up to their outcome, which the next Poll reports.
        bool ownOnItsWay = false;
        for (auto& [request, transfer] : state_->transfers)
            if (transfer->own && transfer->setupError.empty() && !DriveOwn(*transfer)) ownOnItsWay = true;
        const bool curlOnItsWay = std::any_of(state_->transfers.begin(), state_->transfers.end(),
                                              [](const auto& entry) { return entry.second->added; });
        int running = 0;
        if (curlOnItsWay && state_->multi != nullptr &&
            curl_multi_perform(state_->multi, &running) != CURLM_OK)
            return false;
        if (!ownOnItsWay && running == 0) return true;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        WaitOwnAndCurl(static_cast<int>(std::min<long long>(left.count(), 100)));
    }
}

void HttpClient::Cancel(HttpRequest& request) {
    if (request.done) return;
    if (request.client_ != this) {
        request.Abort();  // another client's request, or one never started
        return;
    }
    auto it = state_->transfers.find(&request);
    if (it == state_->transfers.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    state_->transfers.erase(it);
    const std::shared_ptr<HttpRequest> keepAlive = transfer->request;
    Log::Debug("HTTP ", transfer->method, " ", transfer->logUrl, " aborted");
    transfer.reset();
    request.client_ = nullptr;
    MarkAborted(request);
}

}  // namespace engine::net

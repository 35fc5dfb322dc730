#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/cSingletonObject.h"
#include "engine/scene/Routine.h"
#include "net/Packets.h"

namespace engine::net {
class HttpClient;
class HttpRequest;
}  // namespace engine::net

// The transport of the game-server protocol: a first-in-first-out queue of requests, sent one at a
// time as an HTTPS POST of a small JSON envelope ({"cmd", "uid", "data": Base64 of the packet
// JSON}). The reply envelope is decoded and handed to the request's callback chain as (reply name,
// reply JSON); server error replies are handled by code, transport failures by request name.
//
// Time-outs count scaled frame time (7 s for ToS_CONNECT, 8 s for ToS_AUTH and ToS_INIT, 15 s for
// the rest). A failed request other than a life tick, ToS_AUTH or ToS_INIT stays current and the
// network popup offers a retry; nothing else starts until then. A failed ToS_AUTH or ToS_INIT
// drops the session and locks the queue: every request is then answered at once with a
// "lockRequest" error until UnLockRequest.
//
// Every chain is called exactly once per request (a life tick that fails in transport is dropped
// without a call). A reply envelope that cannot be read, or an HTTP status other than 2xx, counts
// as a transport failure. Requests sent from inside a chain are queued and start once the chain
// has returned.
//
// Tokens never reach the log or the trace: the trace lists request and reply names, and logged
// bodies have every token masked (MaskSecrets).
class ServerConnector : public cSingletonObject<ServerConnector> {
public:
    using Callback = std::function<void(const std::string& replyName, const std::string& replyJson)>;
    // Sees every finished request: (request name, reply name, reply JSON); for tests and tools.
    using Observer = std::function<void(const std::string& requestName, const std::string& replyName,
                                        const std::string& json)>;

    // Transport error texts of our own.
    static constexpr std::string_view kTimeoutError = "ERR.TIMEOUT";
    static constexpr std::string_view kLockError = "lockRequest";
    static constexpr std::string_view kBadReplyError = "ERR.BAD_REPLY";
    // A request whose address is not https with a host is refused before anything is sent (the
    // error text starts so and names the refused address without its query).
    static constexpr std::string_view kRefusedAddressError = "ERR.NOT_HTTPS";

    // The network popup's detail line for a transport error: what failed, for the failures a
    // player can act on or report (a refused address, a certificate that does not verify, no
    // answer in time); empty for the rest, which the popup's own text covers.
    static std::string FailureDetail(std::string_view error);
    // Whether a request may go to `url`: https with a host, nothing else.
    static bool IsSecureServerAddress(std::string_view url);

    // One queued request.
    struct RequestInfo {
        std::string requestURL;
        std::string packetName;
        // The packet record as JSON (every field present), pseq stamped.
        nlohmann::json data;
        Callback onReqComplete;
        float timeOut = -1.0f;
        bool active = false;
        // Scaled frame time since the send started.
        float elapsed = 0.0f;
        // A send routine is running for it.
        bool sending = false;

        // The packet record's JSON text.
        std::string getJson() const {
            return data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
    };

    // The single instance: the registered one, else one found in the scene, else a new object
    // "ServerConnector"; init has run on it.
    static ServerConnector* instance();

    void Awake() override;
    void Start() override { init(); }

    // Once: the empty queue, and the object kept across scene loads.
    void init();

    // Queues a request; the outcome reaches the chain.
    template <RequestRecord T>
    void request(std::string url, const T& packet, Callback onComplete) {
        request(std::move(url), std::string(T::kName), nlohmann::json(packet), std::move(onComplete));
    }
    void request(std::string url, std::string packetName, nlohmann::json packet, Callback onComplete);

    static float GetTimeOutSec(std::string_view packetName);

    // Answers every queued request with the lock error, empties the queue and locks it.
    void LockRequest();
    // Clears the lock; starts nothing by itself.
    void UnLockRequest() { _lockRequest = false; }
    // Re-sends the current (failed) request; with the queue locked it gets the lock error.
    void RetryRequest();

    bool isLocked() const { return _lockRequest; }
    const std::string& md5UserId() const { return _md5UserId; }
    const std::map<std::string, std::string>& packetHeaders() const { return _packetHeaders; }
    std::size_t queueCount() const { return requestList.size(); }
    // The packet names of the queued requests, the current one first.
    std::vector<std::string> queuedPacketNames() const {
        std::vector<std::string> names;
        for (const auto& info : requestList)
            names.push_back(info->packetName);
        return names;
    }
    // The request in flight or awaiting its retry; null when idle.
    const RequestInfo* currentRequest() const { return currentRequestInfo.get(); }

    // The envelopes, as JSON text.
    std::string MakePacked(const RequestInfo& info) const;
    // Reads a reply envelope ({"cmd": reply name, "data": Base64 of the reply JSON}, the compact
    // form in place, any other through the JSON parser). False when it cannot be read.
    static bool ReadReplyEnvelope(std::string_view body, std::string& name, std::string& json);
    static std::string MakePacketAuth(const RequestInfo& info);

    // The HTTP client used from the next send on (default: the process-wide client). Whoever owns
    // the frame loop polls it once a frame.
    void SetHttpClient(engine::net::HttpClient* client) { _http = client; }
    static void SetObserver(Observer observer);

    // A copy of a packet or reply JSON with every token, signature and signed record replaced by
    // "***", for logs.
    static nlohmann::json MaskSecrets(const nlohmann::json& json);

private:
    using InfoPtr = std::shared_ptr<RequestInfo>;

    void nextRequest();
    engine::Routine _request(InfoPtr info);
    void onServerComplete(const InfoPtr& info, const engine::net::HttpRequest& post);
    void HandleErrorPacket(const ToC_ERROR& error);
    void HandleServerError(const InfoPtr& info, const std::string& error);
    void OccurSendToCErrorWhenServerError(const InfoPtr& info, const std::string& message);
    void HideLoadingProgressBar();
    void Finish(const InfoPtr& info, const std::string& replyName, const std::string& replyJson);
    void RemoveFromQueue(const InfoPtr& info);

    std::map<std::string, std::string> _packetHeaders{{"Content-Type", "application/json;"}};
    std::string _md5UserId;
    std::deque<InfoPtr> requestList;
    bool isInit = false;
    bool _lockRequest = false;
    InfoPtr currentRequestInfo;
    engine::net::HttpClient* _http = nullptr;

    static constexpr float _serverTimeOut_Sec = 15.0f;
    static constexpr float _serverConnectTimeOut_Sec = 7.0f;
    static constexpr float _serverAuthTimeOut_Sec = 8.0f;
};

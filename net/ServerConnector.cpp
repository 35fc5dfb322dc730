/*
 * Requests enter a queue through request(), and nextRequest starts the front one as a coroutine
 * that posts it and waits frame by frame for the answer, an error or the time-out. A readable
 * answer goes to onServerComplete, anything else to HandleServerError; both decide whether the
 * queue moves on, locks or waits for a retry. Three pieces of state steer this: requestList holds
 * waiting and in-flight records, currentRequestInfo blocks new starts while it is set, and
 * _lockRequest turns starts into error answers. A record leaves requestList before its outcome is
 * handled, so a failed request that awaits its retry lives in currentRequestInfo alone. The free
 * functions at the top build and read envelopes and prepare text for the log.
 */
#include "net/ServerConnector.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "app/SceneManager.h"
#include "core/AES.h"
#include "core/Util.h"
#include "engine/codec/Base64.h"
#include "engine/io/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/services/WebView.h"
#include "net/LoadingProgress.h"
#include "net/NetworkConnector.h"
#include "net/ServerErrorCode.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

namespace {

// One slot for the whole process, created on first use, so the observer can be set before a
// connector exists.
ServerConnector::Observer& ObserverSlot() {
    static ServerConnector::Observer observer;
    return observer;
}

std::string DumpJson(const nlohmann::json& json) {
    // The replace handler swaps invalid UTF-8 for the replacement character; the default handler
    // would throw, and a log line could then break a request.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool IsSecretKey(const std::string& key) {
    // The first test matches part of a key, so "access_token" counts; the other names must match
    // whole.
    return key.find("token") != std::string::npos || key == "signature" || key == "session_key" ||
           key == "signed_data" || key == "password" || key == "secret";
}

// Runs one callback of a chain; an exception is logged and does not stop the queue.
void CallGuarded(const ServerConnector::Callback& callback, const std::string& requestName,
                 const std::string& replyName, const std::string& replyJson) {
    // A request may come without a callback, and calling an empty std::function would throw.
    if (!callback) return;
    try {
        callback(replyName, replyJson);
    } catch (const std::exception& e) {
        engine::Log::Error("net: the reply handler of ", requestName, " failed on ", replyName, ": ",
                           e.what());
    } catch (...) {
        engine::Log::Error("net: the reply handler of ", requestName, " failed on ", replyName);
    }
}

// Printable ASCII without quotes or backslashes: a JSON string writes it as it is.
bool IsPlainJsonText(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c >= 0x20 && c <= 0x7e && c != '"' && c != '\\'; });
}

// Appends `text` as a JSON string exactly as the JSON writer writes it.
void AppendJsonString(std::string& out, std::string_view text) {
    if (IsPlainJsonText(text)) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    // Quotes, backslashes, control characters and non-ASCII bytes take this slower path, where the
    // JSON writer does the escaping.
    out += nlohmann::json(std::string(text)).dump();
}

// A request envelope, {"cmd", ["uid",] "data"}, written straight into text (Base64 needs no
// escaping); the same bytes as the JSON writer gives for the record.
std::string EnvelopeText(std::string_view cmd, const std::string* uid, std::string_view packetJson) {
    const std::string data = engine::codec::Base64Encode(packetJson);
    std::string out;
    // The fixed parts and quotes take 29 characters when a uid is present, so 32 covers them; text
    // that needs escaping just makes the string grow.
    out.reserve(data.size() + cmd.size() + (uid ? uid->size() : 0) + 32);
    out += R"({"cmd":)";
    AppendJsonString(out, cmd);
    // A null uid leaves the field out entirely, which is the form MakePacketAuth needs; an empty
    // uid is still written as "".
    if (uid) {
        out += R"(,"uid":)";
        AppendJsonString(out, *uid);
    }
    out += R"(,"data":")";
    out += data;
    out += R"("})";
    return out;
}

// The reply envelope's name and Base64 text when the body is in the compact form the server
// writes ({"cmd":"...","data":"..."}, plain ASCII texts, only whitespace after it); none for any
// other form, which the JSON parser then reads with the same outcome.
std::optional<std::pair<std::string_view, std::string_view>> CompactReplyEnvelope(std::string_view body) {
    // Worked example: in {"cmd":"A","data":"e30="} the head is 8 long, cmdEnd is 9, dataStart is 9
    // + 10 = 19, dataEnd is 23 and the closing brace sits at 24, giving "A" and "e30=". Both
    // results are views into the body and are valid only as long as it is.
    constexpr std::string_view head = R"({"cmd":")";
    constexpr std::string_view middle = R"(","data":")";
    if (!body.starts_with(head)) return std::nullopt;
    const std::size_t cmdEnd = body.find('"', head.size());
    if (cmdEnd == std::string_view::npos || body.substr(cmdEnd, middle.size()) != middle) return std::nullopt;
    const std::size_t dataStart = cmdEnd + middle.size();
    const std::size_t dataEnd = body.find('"', dataStart);
    // A comma here means a further field follows, so such a body is left to the JSON parser.
    if (dataEnd == std::string_view::npos || dataEnd + 1 >= body.size() || body[dataEnd + 1] != '}')
        return std::nullopt;
    // The check above guarantees dataEnd + 2 <= body.size(), so substr cannot throw; when they are
    // equal the loop has nothing to look at.
    for (const char c : body.substr(dataEnd + 2))
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return std::nullopt;
    const std::string_view cmd = body.substr(head.size(), cmdEnd - head.size());
    const std::string_view data = body.substr(dataStart, dataEnd - dataStart);
    // The searches above stop at the first quote, even an escaped one. A backslash in either text
    // therefore rules out the compact form, and the parser does the unescaping.
    if (!IsPlainJsonText(cmd) || !IsPlainJsonText(data)) return std::nullopt;
    return std::pair{cmd, data};
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
    // The casts matter: std::tolower is undefined for negative values, which a plain char can hold
    // for bytes above 0x7f.
    const auto it = std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

// The address as it may be shown: up to its query, at most 80 characters.
std::string ShownAddress(std::string_view url) {
    // Without a query or fragment find_first_of gives npos, and substr then keeps the whole
    // address.
    std::string_view shown = url.substr(0, url.find_first_of("?#"));
    if (shown.size() > 80) shown = shown.substr(0, 80);
    std::string out;
    // Control characters become '?', so an address cannot break up the log line it is written
    // into.
    for (const char c : shown)
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out;
}

// The localized text of an error code: its own text when there is one, else the general one.
std::string ErrorTextId(const std::string& code) {
    return LocalizedString::ExistString(code) ? code : std::to_string(ServerErrorCode::Etc);
}

}  // namespace

bool ServerConnector::IsSecureServerAddress(std::string_view url) {
    return engine::services::IsHttpsAddressWithHost(url);
}

std::string ServerConnector::FailureDetail(std::string_view error) {
    // This must be tested first and by prefix: the refused address follows the error text, and an
    // address containing a word such as "issuer" would otherwise be reported as a certificate
    // error.
    if (error.starts_with(kRefusedAddressError))
        return "Refused: the server address is not a secure https address.";
    // The transport's texts for a peer certificate that does not verify (unknown issuer,
    // expired, self-signed, wrong name: "SSL certificate problem: ...") all name the certificate.
    if (ContainsNoCase(error, "certificate") || ContainsNoCase(error, "self signed") ||
        ContainsNoCase(error, "self-signed") || ContainsNoCase(error, "issuer"))
        return "Certificate error: the server's certificate could not be verified.";
    if (error == kTimeoutError) return "The server did not answer in time.";
    return "";
}

ServerConnector* ServerConnector::instance() {
    ServerConnector* connector = GetInstance();
    // Callers may get here before Awake has run; init does its work once, so repeating it is
    // harmless. The result is null when GetInstance gives none.
    if (connector) connector->init();
    return connector;
}

void ServerConnector::Awake() {
    cSingletonObject<ServerConnector>::Awake();
    // A second connector in the scene is not the registered one and stays uninitialised here. The
    // base class is named explicitly because the static function instance() hides the base member
    // of the same name.
    if (cSingletonObject<ServerConnector>::instance.get() == this) init();
}

void ServerConnector::init() {
    // Awake, Start, instance() and request() all lead here; without this guard a later call would
    // clear requests that are already queued.
    if (isInit) return;
    requestList.clear();
    isInit = true;
    if (cSingletonObject<ServerConnector>::instance.get() == this) engine::DontDestroyOnLoad(gameObject());
}

float ServerConnector::GetTimeOutSec(std::string_view packetName) {
    if (packetName == ToS_CONNECT::kName) return _serverConnectTimeOut_Sec;
    if (packetName == ToS_AUTH::kName || packetName == ToS_INIT::kName) return _serverAuthTimeOut_Sec;
    return _serverTimeOut_Sec;
}

void ServerConnector::SetObserver(Observer observer) {
    // An empty function switches observing off, since Finish tests the slot before calling it.
    ObserverSlot() = std::move(observer);
}

void ServerConnector::request(std::string url, std::string packetName, nlohmann::json packet,
                              Callback onComplete) {
    init();
    NetworkConnector* network = NetworkConnector::GetInstance();
    const int32_t index = network ? network->packetIndex() : 0;
    // The number is stamped when the request is queued, not when it is sent, and a retry sends the
    // same one again. Indexing a non-object by key would throw, so other JSON passes unstamped.
    if (packet.is_object()) packet["pseq"] = index;

    auto info = std::make_shared<RequestInfo>();
    info->requestURL = std::move(url);
    info->packetName = std::move(packetName);
    info->data = std::move(packet);
    info->onReqComplete = std::move(onComplete);
    // The limit is fixed here by packet name and applies afresh to each send, because _request
    // resets elapsed.
    info->timeOut = GetTimeOutSec(info->packetName);
    requestList.push_back(info);

    // Size 1 means the list was empty before this call. It does not mean the connector is idle: a
    // failed request awaiting its retry has already left the list, and nextRequest checks for that
    // itself.
    if (requestList.size() == 1) {
        const std::string name = info->packetName;
        nextRequest();
        // With index 5, a ToS_INIT that finds the list empty carries pseq 5 and moves the index to
        // 6; ToS_CONNECT and ToS_REGIST carry it without moving it.
        if (network && name != ToS_CONNECT::kName && name != ToS_REGIST::kName)
            network->packetIndex(network->packetIndex() + 1);
    }
}

void ServerConnector::nextRequest() {
    // While locked, every waiting request is answered with the lock error; none may be left
    // waiting for a request that may never come.
    while (!requestList.empty() && !currentRequestInfo && !requestList.front()->active) {
        InfoPtr head = requestList.front();
        if (!_lockRequest) {
            // The head stays in the list while it is in flight. Its active flag then ends the loop
            // above, which is what holds back the requests behind it.
            StartCoroutine(_request(head));
            return;
        }
        // Popped before it is answered, because its chain may queue another request and re-enter
        // this function, which would find the same head and answer it again.
        requestList.pop_front();
        OccurSendToCErrorWhenServerError(head, std::string(kLockError));
    }
}

engine::Routine ServerConnector::_request(InfoPtr info) {
    // A life tick is not made current, so it is never offered for retry; while it is in flight,
    // its active flag at the front of the list still holds back the others.
    if (info->packetName != ToS_LIFE_TICK::kName) currentRequestInfo = info;
    info->active = true;
    info->sending = true;
    // Reset for every send, so a retry gets its full time-out.
    info->elapsed = 0.0f;

    // These two go out without a uid: _md5UserId is filled from the ToC_AUTH reply, so there is
    // none to send before the first login.
    const bool authEnvelope = info->packetName == ToS_AUTH::kName || info->packetName == ToS_CONNECT::kName;
    std::string body = authEnvelope ? MakePacketAuth(*info) : MakePacked(*info);
    if (engine::Trace::Enabled())
        engine::Trace::Event(
            "net.request",
            {{"cmd", info->packetName}, {"pseq", info->data.is_object() ? info->data.value("pseq", 0) : 0}});
    // The level is tested first because masking copies the whole packet and dumping it builds
    // another text.
    if (engine::Log::Enabled(engine::LogLevel::Debug))
        engine::Log::Debug("net: ", info->packetName, " -> ", info->requestURL, " ",
                           DumpJson(MaskSecrets(info->data)));

    if (!IsSecureServerAddress(info->requestURL)) {
        // Tokens and receipts go over TLS only: a plain or host-less address never sees a byte.
        const std::string shown = ShownAddress(info->requestURL);
        engine::Log::Error("net: ", info->packetName, " refused: the server address '", shown,
                           "' is not https with a host");
        // Failed as a transport failure is, from the next frame, never inside the call that sent.
        co_await engine::WaitFrame();
        RemoveFromQueue(info);
        info->sending = false;
        HandleServerError(info, std::string(kRefusedAddressError) + " " + shown);
        co_return;
    }
    engine::net::HttpClient& http = _http ? *_http : engine::net::HttpClient::Global();
    std::shared_ptr<engine::net::HttpRequest> post =
        http.Post(info->requestURL, _packetHeaders, std::move(body));

    // Ends on an answer, a transport error or the time-out. At 0.5 s per frame, a 7 s limit is
    // reached after 14 passes.
    while (!post->done && post->error.empty() && info->elapsed < info->timeOut) {
        info->elapsed += engine::Time::deltaTime();
        co_await engine::WaitFrame();
    }
    // The record must be out of the list before its outcome is handled: left at the front with
    // active set, it would stop nextRequest, and LockRequest would keep it as still in flight.
    RemoveFromQueue(info);
    info->sending = false;

    if (post->done && post->error.empty()) {
        onServerComplete(info, *post);
    } else {
        // The error text is copied before Abort touches the request; an empty one here means that
        // the loop ran into the time-out.
        const std::string error = post->error.empty() ? std::string(kTimeoutError) : post->error;
        post->Abort();
        HandleServerError(info, error);
    }
}

void ServerConnector::RemoveFromQueue(const InfoPtr& info) {
    const auto it = std::find(requestList.begin(), requestList.end(), info);
    // Not finding it is normal: a retried request left the list after its first attempt.
    if (it != requestList.end()) requestList.erase(it);
}

std::string ServerConnector::MakePacked(const RequestInfo& info) const {
    return EnvelopeText(info.packetName, &_md5UserId, info.getJson());
}

std::string ServerConnector::MakePacketAuth(const RequestInfo& info) {
    return EnvelopeText(info.packetName, nullptr, info.getJson());
}

bool ServerConnector::ReadReplyEnvelope(std::string_view body, std::string& name, std::string& json) {
    engine::codec::DecodeResult decoded;
    if (const auto compact = CompactReplyEnvelope(body)) {
        // The name is copied out of the view into the caller's string, so it outlives the body.
        name = compact->first;
        decoded = engine::codec::Base64Decode(compact->second);
    } else {
        // With exceptions off, bad JSON gives a discarded value, which the is_object test rejects.
        // Each contains test has to come before its lookup, because operator[] on a const object
        // is undefined for an absent key.
        const nlohmann::json envelope = nlohmann::json::parse(body, nullptr, false);
        if (!envelope.is_object() || !envelope.contains("cmd") || !envelope["cmd"].is_string() ||
            !envelope.contains("data") || !envelope["data"].is_string())
            return false;
        name = envelope["cmd"].get<std::string>();
        decoded = engine::codec::Base64Decode(envelope["data"].get_ref<const std::string&>());
    }
    json = std::move(decoded.data);
    // The caller must go by the result alone: name and json may already have been overwritten when
    // this is false. Whether the decoded text is valid JSON is not checked here.
    return decoded.ok && !name.empty();
}

void ServerConnector::onServerComplete(const InfoPtr& info, const engine::net::HttpRequest& post) {
    std::string replyName;
    std::string replyJson;
    // The status is tested first, so the body of an error page is not decoded; a 404 reaches
    // HandleServerError as "HTTP 404", and an unreadable 200 as kBadReplyError.
    const bool readable =
        post.status >= 200 && post.status < 300 && ReadReplyEnvelope(post.response, replyName, replyJson);
    if (!readable) {
        engine::Log::Warning("net: unreadable reply to ", info->packetName, " (HTTP ", post.status, ", ",
                             post.response.size(), " bytes)");
        HandleServerError(info, post.status >= 200 && post.status < 300
                                    ? std::string(kBadReplyError)
                                    : "HTTP " + std::to_string(post.status));
        return;
    }
    if (engine::Log::Enabled(engine::LogLevel::Debug)) {
        const nlohmann::json reply = nlohmann::json::parse(replyJson, nullptr, false);
        engine::Log::Debug("net: ", replyName, " <- ", info->packetName, " ",
                           reply.is_discarded() ? std::string("(not JSON)") : DumpJson(MaskSecrets(reply)));
    }

    if (replyName == ToC_AUTH::kName) {
        ToC_AUTH auth;
        ParseReply(replyJson, auth);
        // Set before Finish and nextRequest, so that requests sent in answer to the login already
        // carry the new uid.
        _md5UserId = AES::MD5EncodeKey(auth.user_id);
    }
    if (replyName == ToC_ERROR::kName) {
        LoadingProgress::HideLoadingProgress();
        LoadingProgress::HideSyncProgress();
        ToC_ERROR error;
        ParseReply(replyJson, error);
        NetworkConnector* network = NetworkConnector::GetInstance();
        // The two special refusals are sorted out first because HandleErrorPacket may lock the
        // queue or offer a restart. Whichever branch runs, the chain still receives the ToC_ERROR
        // through Finish below.
        if (network && network->IsGuestSessionRefusal(info->packetName, Util::StringToInt(error.code)))
            network->GuestSessionRefused();
        else if (info->packetName == ToS_PAYMENT::kName &&
                 ServerErrorCode::IsDefinitivePaymentRefusal(Util::StringToInt(error.code)))
            // A refused payment is the purchase flow's to tell (once, with its order id); it
            // neither locks the queue nor restarts the game.
            engine::Log::Warning("net: payment refused with code ", error.code);
        else
            HandleErrorPacket(error);
    }
    HideLoadingProgressBar();
    // Except for a life tick, currentRequestInfo is still set while the chain runs, so a request
    // the chain sends is only queued. Resetting it and calling nextRequest afterwards starts that
    // request, or answers it with the lock error if the queue was locked meanwhile.
    Finish(info, replyName, replyJson);
    currentRequestInfo.reset();
    nextRequest();
}

void ServerConnector::Finish(const InfoPtr& info, const std::string& replyName,
                             const std::string& replyJson) {
    if (engine::Trace::Enabled()) {
        // The trace gets the names and, for an error, its code and message, not the reply body.
        nlohmann::json trace{{"cmd", info->packetName}, {"reply", replyName}};
        if (replyName == ToC_ERROR::kName) {
            ToC_ERROR error;
            ParseReply(replyJson, error);
            trace["code"] = error.code;
            trace["message"] = error.message;
        }
        engine::Trace::Event("net.reply", trace);
    }
    // The chain is taken out of the record first, so it can never run twice for it.
    Callback chain = std::move(info->onReqComplete);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    info->onReqComplete = nullptr;
    CallGuarded(chain, info->packetName, replyName, replyJson);
    // Runs after the chain and outside CallGuarded, so an exception from an observer is not caught
    // here.
    if (const Observer& observer = ObserverSlot()) observer(info->packetName, replyName, replyJson);
}

void ServerConnector::HandleErrorPacket(const ToC_ERROR& error) {
    // The order of the tests below matters: special codes are picked out first, and what remains
    // is split at GameActionBase, with lower codes locking the queue and offering a restart and
    // the others just showing a popup.
    const int code = Util::StringToInt(error.code);
    const std::string codeText = error.code;
    engine::Log::Warning("net: server error ", codeText.empty() ? std::string("(no code)") : codeText,
                         " for ", error.cmd);
    // In the start-up, an error of the login road that would neither lock nor restart (a game
    // error, a packet-id error) would leave the title waiting for ever: a restart is offered.
    const bool loginRoad = error.cmd == ToS_REGIST::kName || error.cmd == ToS_AUTH::kName ||
                           error.cmd == ToS_INIT::kName || error.cmd == ToS_EVENT_INFO::kName;
    if (loginRoad && SceneManager::GetInstance()->currentScene() == SceneManager::SceneName::Connect &&
        (code == ServerErrorCode::PacketIdError || code >= ServerErrorCode::GameActionBase)) {
        PopupManager::OpenRestartPopup(ErrorTextId(codeText), "CONFIRM");
        return;
    }
    // Outside the start-up case above, this error shows nothing to the player; the request's chain
    // still gets it.
    if (code == ServerErrorCode::PacketIdError) return;
    if (code == ServerErrorCode::RestrictUser) {
        // Shown directly with the plain view options, not through the popup queue; the request
        // queue stays open.
        UIManager::GetInstance()->ShowPanel(UI_VIEW::RestrictedPopup);
        return;
    }
    // In any other scene this code falls through to the general rules below.
    if (code == ServerErrorCode::ClientVersionError &&
        SceneManager::GetInstance()->currentScene() == SceneManager::SceneName::InGame) {
        PopupManager::OpenCommonPopup("", "334", "CONFIRM", nullptr);
        return;
    }
    if (code == ServerErrorCode::ServerCheck) {
        PopupManager::OpenCommonNoUseOrangeDecoPopup(
            "", std::to_string(ServerErrorCode::ServerCheck), "", "popup_notice", "server", "CONFIRM",
            [](const std::string&) {
                // The manager is looked up when the button is pressed, since it may be gone by
                // then.
                if (PopupManager* popups = PopupManager::GetInstance()) popups->OnRestart();
            });
        return;
    }
    if (code < ServerErrorCode::GameActionBase) {
        // The failing request has already left the list, so locking answers only those waiting
        // behind it; its own chain gets the server's error afterwards.
        LockRequest();
        PopupManager::OpenRestartPopup(ErrorTextId(codeText), "CONFIRM");
        return;
    }
    PopupManager::OpenCommonPopup("", ErrorTextId(codeText), "NONE", nullptr);
}

void ServerConnector::HandleServerError(const InfoPtr& info, const std::string& error) {
    engine::Log::Warning("net: ", info->packetName, " failed: ", error);
    if (engine::Trace::Enabled())
        engine::Trace::Event("net.fail", {{"cmd", info->packetName}, {"error", error}});
    // A failed ToS_STAGE_SCORE leaves the loading progress as it is; only the sync progress is
    // hidden for it.
    if (info->packetName != ToS_STAGE_SCORE::kName) LoadingProgress::HideLoadingProgress();
    LoadingProgress::HideSyncProgress();
    // Listeners hear of every transport failure, life ticks included, before the queue state
    // changes.
    Messenger::Broadcast(MessengerEvent::SERVER_ERROR, info->packetName, error);

    if (info->packetName == ToS_AUTH::kName || info->packetName == ToS_INIT::kName) {
        if (NetworkConnector* network = NetworkConnector::GetInstance()) network->DisConnectGameServer();
        if (currentRequestInfo == info) currentRequestInfo.reset();
        // The failed request gets its real error text first; LockRequest then answers the waiting
        // ones with the lock error.
        OccurSendToCErrorWhenServerError(info, error);
        LockRequest();
        return;
    }
    if (info->packetName == ToS_LIFE_TICK::kName) {
        // A lost life tick is dropped silently: its chain is released uncalled, and the queue
        // moves on.
        info->onReqComplete = nullptr;
        nextRequest();
        return;
    }
    // The record stays current until the player retries.
    currentRequestInfo = info;
    // The popup may outlive this object, so the callback holds a reference that it tests before
    // retrying.
    const engine::Ref<ServerConnector> self(this);
    // Retry mode: the OK and the close button both retry.
    const PopupManager::AddInfo addInfo{
        {"mode", "retry"}, {"button_text", "208"}, {"detail", FailureDetail(error)}};
    PopupManager::GetInstance()->OpenPopupUIView(UI_VIEW::ConnectNetworkPopup, "337", "323", "OK", &addInfo,
                                                 [self](const std::string&) {
                                                     if (ServerConnector* connector = self.get())
                                                         connector->RetryRequest();
                                                 });
}

void ServerConnector::OccurSendToCErrorWhenServerError(const InfoPtr& info, const std::string& message) {
    ToC_ERROR error;
    error.cmd = info->packetName;
    error.message = message;
    // Released before the chain runs, but only when it is this very request; a waiting request
    // answered with the lock error must not free the slot of the one in flight.
    if (currentRequestInfo == info) currentRequestInfo.reset();
    // Local failures reach the chain as a ToC_ERROR reply, with cmd and message filled in, so
    // callers handle them like an error from the server.
    Finish(info, std::string(ToC_ERROR::kName), SerializeReply(error));
}

void ServerConnector::HideLoadingProgressBar() {
    LoadingProgress::HideLoadingProgress();
}

void ServerConnector::LockRequest() {
    std::deque<InfoPtr> waiting;
    // The loop walks a private copy because a chain called inside it may push onto requestList,
    // which would invalidate the iteration.
    waiting.swap(requestList);
    for (const InfoPtr& info : waiting) {
        // A request still in flight finishes by its own reply.
        if (info->active) {
            // Kept so that it goes on holding the front until _request removes it.
            requestList.push_back(info);
            continue;
        }
        OccurSendToCErrorWhenServerError(info, std::string(kLockError));
    }
    _lockRequest = true;
}

void ServerConnector::RetryRequest() {
    // The sending flag makes a second press harmless while the first retry is still under way.
    if (!currentRequestInfo || currentRequestInfo->sending) return;
    // A copy of the pointer, not a reference: the reset below would otherwise take the record away
    // before it is answered.
    InfoPtr info = currentRequestInfo;
    if (_lockRequest) {
        currentRequestInfo.reset();
        OccurSendToCErrorWhenServerError(info, std::string(kLockError));
        // Requests queued while the failed one was still current are answered now, also with the
        // lock error.
        nextRequest();
        return;
    }
    // The same record is sent again without re-entering the list; currentRequestInfo keeps the
    // others waiting meanwhile.
    StartCoroutine(_request(info));
}

nlohmann::json ServerConnector::MaskSecrets(const nlohmann::json& json) {
    if (json.is_object()) {
        nlohmann::json masked = nlohmann::json::object();
        for (auto it = json.begin(); it != json.end(); ++it) {
            // Only non-empty strings are starred, so the log still shows whether a value was
            // present: {"token":"abc","signature":""} becomes {"token":"***","signature":""}.
            // Other values are walked recursively, which reaches keys nested in objects and
            // arrays.
            if (IsSecretKey(it.key()) && it.value().is_string() &&
                !it.value().get_ref<const std::string&>().empty())
                masked[it.key()] = "***";
            else
                masked[it.key()] = MaskSecrets(it.value());
        }
        return masked;
    }
    if (json.is_array()) {
        nlohmann::json masked = nlohmann::json::array();
        for (const nlohmann::json& item : json)
            masked.push_back(MaskSecrets(item));
        return masked;
    }
    return json;
}

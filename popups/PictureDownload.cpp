/*
 * Fetches popup pictures by address, checks their headers and puts them on texture widgets. A
 * single store holds the accepted pictures and, per address, the callers waiting for a running
 * download. Load answers from the store, joins a running download or starts one; Finish then takes
 * the waiting callers off the list, inspects the body and serves them. The header checks read
 * sizes straight from the bytes and decode no pixels.
 */
#include "popups/PictureDownload.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/io/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Object.h"
#include "engine/services/WebView.h"

namespace {

struct Waiter {
    engine::Ref<engine::ui::Texture> texture;
    PictureDownload::Callback done;
};

// The state shared by all calls. An address has an entry in waiting just while its download runs,
// and one in pictures once a download was accepted.
struct Store {
    std::map<std::string, PictureDownload::Picture, std::less<>> pictures;
    std::map<std::string, std::vector<Waiter>, std::less<>> waiting;
    // Bumped by a reset, so a download started before it is dropped when it ends.
    int generation = 0;
};

Store& TheStore() {
    static Store store;
    return store;
}

// Reads count bytes, most significant first: 0x01 0x2C gives 300. The caller must have checked
// that at + count lies within bytes, and count may be at most 4. The cast to unsigned char keeps
// bytes from 0x80 up from being sign-extended into the upper bits.
uint32_t BigEndian(std::string_view bytes, std::size_t at, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::optional<PictureDownload::Picture> InspectPng(std::string_view bytes) {
    static constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
    // Signature, then the first chunk: length, "IHDR", width, height.
    if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    const uint32_t width = BigEndian(bytes, 16, 4);
    const uint32_t height = BigEndian(bytes, 20, 4);
    // The upper limit keeps the casts to int below from overflowing.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return std::nullopt;
    return PictureDownload::Picture{"png", static_cast<int>(width), static_cast<int>(height)};
}

std::optional<PictureDownload::Picture> InspectJpeg(std::string_view bytes) {
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8)
        return std::nullopt;
    // Walks the markers up to the first start-of-frame, which holds the size.
    std::size_t at = 2;
    // Each round needs four bytes, the marker and the segment length, so a truncated file ends the
    // loop and is refused.
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) return std::nullopt;
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image end or scan before a frame
        const uint32_t length = BigEndian(bytes, at + 2, 2);
        if (length < 2) return std::nullopt;
        // C0 to CF are start-of-frame markers except C4, C8 and CC, whose segments carry no
        // picture size.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // From the marker on, a frame holds marker (2), length (2), precision (1), height (2)
            // and width (2), hence the 9 bytes. The length field counts itself but not the marker,
            // hence the minimum of 7. Height comes before width.
            if (length < 7 || at + 9 > bytes.size()) return std::nullopt;
            const uint32_t height = BigEndian(bytes, at + 5, 2);
            const uint32_t width = BigEndian(bytes, at + 7, 2);
            if (width == 0 || height == 0) return std::nullopt;
            return PictureDownload::Picture{"jpeg", static_cast<int>(width), static_cast<int>(height)};
        }
        // Skips the marker and the segment: a segment of length 16 at offset 2 leads to offset 20.
        // As length is at least 2 here, the walk moves forward each time.
        at += 2 + length;
    }
    return std::nullopt;
}

void Show(engine::ui::Texture* texture, const std::string& address) {
    if (texture) texture->SetTexture(address);
}

void Finish(const std::string& address, int generation, const engine::net::HttpRequest& request) {
    Store& store = TheStore();
    // A reset has emptied the store since this download began; its result must not reach callers
    // that registered later.
    if (generation != store.generation) return;
    std::vector<Waiter> waiters;
    if (auto it = store.waiting.find(address); it != store.waiting.end()) {
        // The list is moved out and its entry erased before anything else, so after a failure the
        // next Load starts a new download, and a callback that calls Load cannot disturb the loop
        // below.
        waiters = std::move(it->second);
        store.waiting.erase(it);
    }
    if (!request.error.empty() || request.status < 200 || request.status > 299) {
        engine::Log::Warning("picture: the download of a popup picture failed (",
                             request.error.empty() ? "HTTP " + std::to_string(request.status) : request.error,
                             ")");
        return;
    }
    const std::optional<PictureDownload::Picture> picture = PictureDownload::Inspect(request.response);
    if (!picture) {
        engine::Log::Warning("picture: a downloaded popup picture is neither PNG nor JPEG; not shown");
        return;
    }
    store.pictures[address] = *picture;
    for (Waiter& waiter : waiters) {
        engine::ui::Texture* texture = waiter.texture.get();
        // The widget went away while the download ran; its caller is passed over without a
        // callback.
        if (!texture) continue;
        Show(texture, address);
        if (waiter.done) waiter.done(true);
    }
}

}  // namespace

bool PictureDownload::Load(engine::ui::Texture* texture, const std::string& address, Callback done) {
    Store& store = TheStore();
    if (store.pictures.find(address) != store.pictures.end()) {
        Show(texture, address);
        return true;
    }
    // Checked before the waiting list is touched, so a refused address leaves no entry that later
    // calls would take for a running download.
    if (!engine::services::IsHttpsAddressWithHost(address)) {
        engine::Log::Warning("picture: refused a popup picture address that is not https with a host");
        return false;
    }
    auto& waiters = store.waiting[address];
    // An address with waiting callers already has a request under way; this caller just joins it,
    // so one download serves them all.
    const bool started = !waiters.empty();
    waiters.push_back(Waiter{engine::Ref<engine::ui::Texture>(texture), std::move(done)});
    if (started) return false;
    auto request = engine::net::HttpClient::Global().Get(address);
    request->maxResponseBytes = kMaxBytes;
    // Taken when the request starts, so that Finish can tell whether a reset came in between.
    const int generation = store.generation;
    if (request->done) {
        // Refused before it started (a bad address): reported like any failed download.
        Finish(address, generation, *request);
        return false;
    }
    request->onDone = [address, generation](const engine::net::HttpRequest& finished) {
        Finish(address, generation, finished);
    };
    return false;
}

const PictureDownload::Picture* PictureDownload::Cached(const std::string& address) {
    const Store& store = TheStore();
    const auto it = store.pictures.find(address);
    return it == store.pictures.end() ? nullptr : &it->second;
}

std::optional<PictureDownload::Picture> PictureDownload::Inspect(std::string_view bytes) {
    if (std::optional<Picture> png = InspectPng(bytes)) return png;
    return InspectJpeg(bytes);
}

void PictureDownload::ResetForTests() {
    Store& store = TheStore();
    store.pictures.clear();
    store.waiting.clear();
    // Raising the number makes Finish drop the downloads that are still running.
    ++store.generation;
}

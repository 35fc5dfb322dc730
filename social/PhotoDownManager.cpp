/*
 * Fetches pictures by url, holds a limited number in memory and keeps PNG copies in a cache
 * folder. AddListWaitingUrl queues a url; Update starts at most one a frame as a routine, which
 * reads the known cache file or else the network, checks and decodes the bytes, and passes the
 * picture to SaveFile and AddPhotoDatabase. Interested code asks CheckDataBaseUrlImage, as no
 * notice is sent. A url is in the queue or in the download table, not in both, and its table entry
 * is what takes up a download place.
 */
#include "social/PhotoDownManager.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/Util.h"
#include "engine/anim/Renderer.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/render/PictureCodec.h"
#include "engine/scene/Trace.h"
#include "engine/services/WebView.h"
#include "engine/ui/RuntimePictures.h"
#include "engine/ui/Texture.h"

namespace {

namespace fs = std::filesystem;
using engine::ui::Picture;

// The dot is dropped too, so cache names have no extension: "pic.png" becomes "picpng". Reading
// does not need one, as ReadPicture tells the format from the bytes.
constexpr std::string_view kDroppedCharacters = "|*?<>\\/[]:\r\n.";
constexpr size_t kNameLimit = 80;

// A static inside a function exists from its first use, so SetFetch works before there is a
// manager. While the slot is empty, StartFetch uses the global HTTP client.
PhotoDownManager::Fetch& FetchSlot() {
    static PhotoDownManager::Fetch fetch;
    return fetch;
}

std::shared_ptr<engine::net::HttpRequest> StartFetch(const std::string& url) {
    if (const PhotoDownManager::Fetch& fetch = FetchSlot()) return fetch(url);
    return engine::net::HttpClient::Global().Get(url);
}

std::string Filtered(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text)
        if (kDroppedCharacters.find(c) == std::string_view::npos) kept.push_back(c);
    return kept;
}

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // char may be signed: the UTF-8 byte 0xC3 would then be -61 and count as below 0x20
        // without the cast.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

// The picture of a download, or nullopt with the reason logged.
std::optional<Picture> ReadPicture(std::string_view bytes, const std::string& name) {
    const auto refuse = [&name](std::string_view why) {
        engine::Log::Warning("photo ", name, ": ", why, "; nothing kept");
        return std::nullopt;
    };
    // The checks run from cheap to costly. The size in the header is tested before decoding, so a
    // small file that declares huge sides is refused before its pixels are unpacked.
    if (bytes.size() > PhotoDownManager::kMaxPictureBytes) return refuse("larger than 2 MiB");
    if (engine::render::SniffPictureFormat(bytes) == engine::render::PictureFormat::None)
        return refuse("no PNG or JPEG picture");
    const auto size = engine::render::ReadPictureSize(bytes);
    if (!size || size->width <= 0 || size->height <= 0) return refuse("the picture's header does not read");
    if (size->width > PhotoDownManager::kMaxPictureSide || size->height > PhotoDownManager::kMaxPictureSide)
        return refuse("more than 2048 pixels a side");
    std::optional<Picture> picture = engine::render::DecodePicture(bytes);
    if (!picture) return refuse("the picture does not decode");
    return picture;
}

}  // namespace

void PhotoDownManager::SetFetch(Fetch fetch) {
    FetchSlot() = std::move(fetch);
}

void PhotoDownManager::OnDestroy() {
    ClearPhotoDatabase();
    // A download has no request while it has not reached the network, so the pointer is tested.
    for (auto& [url, download] : _dicDownloading)
        if (download.request) download.request->Abort();
    _dicDownloading.clear();
}

// ---- Frame ----

void PhotoDownManager::Update() {
    if (_dicWaitURL.empty()) {
        _state = ManagerState::Waiting_0;
        return;
    }
    if (_dicDownloading.size() >= _downingMax) {
        _state = ManagerState::DowningMax;
        return;
    }
    _state = ManagerState::Downloading;
    const std::string url = _dicWaitURL.front();
    _dicWaitURL.erase(_dicWaitURL.begin());
    // The entry is made before the routine starts, because the routine looks it up to store its
    // request.
    _dicDownloading[url] = {};
    engine::RoutineHandle routine = StartCoroutine(DownloadRoutine(url));
    // A routine that ended at once has already erased its entry. Writing through [] would create
    // it again and take up a download place with nothing left to free it.
    if (const auto running = _dicDownloading.find(url); running != _dicDownloading.end())
        running->second.routine = routine;
}

// Takes the url by value: the routine lives on over many frames, while the caller's string ends
// with Update. Every way out has to pass EndDownload, or the url would stay in the table and could
// not be queued again.
engine::Routine PhotoDownManager::DownloadRoutine(std::string url) {
    const std::string name = GetLcoalSaveName(url);
    engine::Trace::Event("photo.get", {{"name", name}});
    const std::string local = name.empty() ? std::string() : GetPath() + name;
    std::string bytes;
    bool fromFile = false;
    if (!local.empty() && KnowsLocalFile(local)) {
        if (std::optional<std::string> stored = engine::io::ReadFile(local)) {
            bytes = std::move(*stored);
            fromFile = true;
        } else {
            // With the path forgotten, this pass goes on to the network and SaveFile is free to
            // write the file anew.
            ForgetLocalFile(local);
        }
    }
    if (!fromFile) {
        if (!engine::services::IsHttpsAddressWithHost(url)) {
            engine::Log::Warning("photo ", name, ": only https addresses with a host are fetched");
            EndDownload(url);
            co_return;
        }
        const std::shared_ptr<engine::net::HttpRequest> request = StartFetch(url);
        // Kept in the table so that RemoveUrl and OnDestroy can abort it.
        if (auto running = _dicDownloading.find(url); running != _dicDownloading.end())
            running->second.request = request;
        // Looks once a frame and stops a body that grows past the limit instead of waiting for its
        // end. ReadPicture checks the size again, since more bytes can arrive between two looks.
        while (!request->done) {
            if (request->bytesReceived > kMaxPictureBytes) {
                request->Abort();
                break;
            }
            co_await engine::WaitFrame();
        }
        if (!request->error.empty() || request->status != 200) {
            engine::Log::Warning(
                "photo ", name, ": the download failed (",
                request->error.empty() ? "HTTP " + std::to_string(request->status) : request->error, ")");
            EndDownload(url);
            co_return;
        }
        bytes = std::move(request->response);
    }
    std::optional<Picture> picture = ReadPicture(bytes, name);
    if (picture && picture->width <= kMinPictureWidth) {
        engine::Log::Warning("photo ", name, ": ", picture->width, " pixels wide; nothing kept");
        picture.reset();
    }
    if (!picture) {
        // A cache file that gives no usable picture is deleted and forgotten. This pass ends
        // without a fetch; when the url is queued again, its path is unknown and the network is
        // used.
        if (fromFile) {
            std::error_code error;
            fs::remove(local, error);
            ForgetLocalFile(local);
        }
        EndDownload(url);
        co_return;
    }
    const int width = picture->width;
    // Has to come before the next line, which moves the picture away; the width is read beforehand
    // for the same reason. For a picture that came from its cache file this returns false, as that
    // file is known.
    const bool stored = SaveFile(name, *picture);
    AddPhotoDatabase(url, std::make_shared<const Picture>(std::move(*picture)));
    engine::Trace::Event("photo.done", {{"name", name}, {"width", width}, {"stored", stored}});
    EndDownload(url);
}

void PhotoDownManager::EndDownload(const std::string& url) {
    _dicDownloading.erase(url);
}

// ---- Tables ----

void PhotoDownManager::downloadInit() {
    engine::Trace::Event("photos.init");
    _state = ManagerState::Init;
    ClearPhotoDatabase();
    _localFileList.clear();
    _dicWaitURL.clear();
    // Comes after the clearing, because it fills _localFileList.
    checkOldPhoto();
}

// Sorts the cache folder into files to delete and files to use. Age counts from the last access,
// not from the writing. The paths kept here start with GetPath(), as do those built from a cache
// name, so KnowsLocalFile can compare them as plain text.
void PhotoDownManager::checkOldPhoto() {
    if (_isChecked) return;
    _isChecked = true;
    const std::int64_t now = Util::GetCurrentUTCTime();
    std::error_code error;
    int deleted = 0;
    // An error on one entry does not end the walk: continue leads to increment, which sets error
    // anew. Deleting has its own error code for the same reason, and a file that could not be
    // deleted is not listed.
    for (fs::directory_iterator it(GetPath(), error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const std::string path = it->path().string();
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) continue;
        if (now - static_cast<std::int64_t>(info.st_atime) > kKeepSeconds) {
            std::error_code removeError;
            if (fs::remove(it->path(), removeError)) ++deleted;
        } else {
            _localFileList.push_back(path);
        }
    }
    if (deleted > 0) engine::Log::Info("photos: ", deleted, " old pictures deleted");
}

// Creates the folder when needed, so callers can list it or write to it at once. The result ends
// in a slash, ready for a file name.
std::string PhotoDownManager::GetPath() {
    const fs::path folder = engine::io::Folders::CachePath() / "photo";
    std::error_code error;
    fs::create_directories(folder, error);
    return folder.string() + "/";
}

std::string PhotoDownManager::GetLcoalSaveName(const std::string& url) {
    const size_t slash = url.rfind('/');
    if (url.empty() || slash == std::string::npos) return {};
    const std::string_view head = std::string_view(url).substr(0, slash);
    const std::string_view tail = std::string_view(url).substr(slash + 1);
    const bool fromTail = tail.size() >= kNameLimit;
    const std::string kept = Filtered(fromTail ? tail : head);
    std::string name;
    if (!kept.empty()) {
        const size_t n = kept.size() - 1;
        // For 101 kept characters n is 100, and the name takes positions 20 to 99.
        name = n >= kNameLimit ? kept.substr(n - kNameLimit, kNameLimit) : kept.substr(0, n);
    }
    if (!fromTail) name += Filtered(tail);
    return name;
}

std::string PhotoDownManager::ChangeLocalFileUrl(const std::string& url) const {
    const std::string name = GetLcoalSaveName(url);
    if (name.empty()) return url;
    const std::string path = GetPath() + name;
    return KnowsLocalFile(path) ? "file://" + path : url;
}

bool PhotoDownManager::CheckDataBaseUrlImage(const std::string& url) const {
    return !url.empty() && _photoIndex.contains(url);
}

bool PhotoDownManager::LoadDataBaseUITexture(const std::string& url, engine::ui::Texture* texture) const {
    if (!texture || !CheckDataBaseUrlImage(url)) return false;
    // The url itself serves as the texture name; AddPhotoDatabase registered the picture in
    // RuntimePictures under it.
    texture->SetTexture(url);
    return true;
}

bool PhotoDownManager::LoadDataBaseSprite(const std::string& url, engine::anim::SpriteRenderer* renderer,
                                          float width) const {
    if (!renderer || !CheckDataBaseUrlImage(url)) return false;
    const engine::ui::Picture& picture = *_photoIndex.at(url)->second;
    // The whole picture, centred, `width` world units wide whatever its pixels; a width that is
    // no size keeps the picture's own (one unit a pixel).
    const float wide = width > 0.0f ? width : static_cast<float>(picture.width);
    renderer->sprite = url;
    // A picture of 200 by 100 pixels at width 100 gives 2 pixels a unit and a size of 100 by 50.
    // The height follows from the same scale, so the proportions hold.
    renderer->pixelsPerUnit = static_cast<float>(picture.width) / wide;
    renderer->size = {wide, static_cast<float>(picture.height) / renderer->pixelsPerUnit};
    return true;
}

void PhotoDownManager::AddListWaitingUrl(const std::string& url) {
    // Together with the search below this keeps a url from being fetched twice at once. Pictures
    // already in memory are not tested here; PhotoDownLoader checks before it queues.
    if (url.empty() || _dicDownloading.contains(url)) return;
    if (std::find(_dicWaitURL.begin(), _dicWaitURL.end(), url) != _dicWaitURL.end()) return;
    _dicWaitURL.push_back(url);
}

void PhotoDownManager::RemoveUrl(const std::string& url) {
    _dicWaitURL.erase(std::remove(_dicWaitURL.begin(), _dicWaitURL.end(), url), _dicWaitURL.end());
    const auto running = _dicDownloading.find(url);
    if (running == _dicDownloading.end()) return;
    // The entry is taken out before the abort and the stop. A stopped routine does not reach
    // EndDownload, so the download place has to be freed here.
    Download download = std::move(running->second);
    _dicDownloading.erase(running);
    if (download.request) download.request->Abort();
    StopCoroutine(download.routine);
}

std::vector<std::string> PhotoDownManager::GetDownloading() const {
    std::vector<std::string> urls;
    for (const auto& [url, download] : _dicDownloading)
        urls.push_back(url);
    return urls;
}

void PhotoDownManager::AddPhotoDatabase(const std::string& url, std::shared_ptr<const Picture> picture) {
    if (!picture || picture->width < kMinPictureWidth) return;
    if (const auto found = _photoIndex.find(url); found != _photoIndex.end()) {
        // The list entry goes first, as its iterator is read from the index entry erased next. A
        // picture added again thus moves to the back.
        _photoDatabase.erase(found->second);
        _photoIndex.erase(found);
    }
    // Drops the oldest additions until there is room for one more; being shown does not renew a
    // picture. The url is read from the front entry for both removals, so pop_front comes last.
    while (_photoDatabase.size() >= _resetLimit) {
        engine::ui::RuntimePictures::Remove(_photoDatabase.front().first);
        _photoIndex.erase(_photoDatabase.front().first);
        _photoDatabase.pop_front();
    }
    engine::ui::RuntimePictures::Put(url, picture);
    _photoDatabase.emplace_back(url, std::move(picture));
    // The index holds iterators into the picture list, so that container has to keep them valid
    // while other entries come and go.
    _photoIndex[url] = std::prev(_photoDatabase.end());
}

// Returns true only when a file was written. The picture is encoded as PNG whatever format it
// arrived in.
bool PhotoDownManager::SaveFile(const std::string& name, const Picture& picture) {
    if (picture.width < kMinPictureWidth || name.empty()) return false;
    // Filtered drops slashes, dots and line breaks but lets other control characters such as a tab
    // through, so the name is tested again before it becomes a path.
    if (HasControlCharacter(name) || name.find_first_of("/\\") != std::string::npos || name == "." ||
        name == "..") {
        engine::Log::Warning("photos: the cache name is no plain file name; kept in memory only");
        return false;
    }
    const std::string path = GetPath() + name;
    // A file left by an earlier run that this run does not know is replaced (it may be stale).
    if (KnowsLocalFile(path)) return false;
    const std::optional<std::string> png = engine::render::EncodePng(picture);
    if (!png || !engine::io::WriteFileAtomic(path, *png)) {
        engine::Log::Warning("photos: ", name, " could not be written");
        return false;
    }
    return true;
}

void PhotoDownManager::AllDeletePhoto() {
    std::error_code error;
    for (fs::directory_iterator it(GetPath(), error), end; !error && it != end; it.increment(error)) {
        // A separate error code lets the walk go on after an entry that cannot be deleted.
        std::error_code removeError;
        fs::remove_all(it->path(), removeError);
        if (removeError)
            engine::Log::Warning("photos: cannot delete ", it->path().string(), ": ", removeError.message());
    }
    // Lets checkOldPhoto read the folder again at the next downloadInit.
    _isChecked = false;
    ClearPhotoDatabase();
    _localFileList.clear();
}

void PhotoDownManager::ClearPhotoDatabase() {
    // The pictures are also registered in RuntimePictures, so they are taken out there while the
    // list still has their urls.
    for (const auto& [url, picture] : _photoDatabase)
        engine::ui::RuntimePictures::Remove(url);
    _photoDatabase.clear();
    _photoIndex.clear();
}

bool PhotoDownManager::KnowsLocalFile(const std::string& path) const {
    return std::find(_localFileList.begin(), _localFileList.end(), path) != _localFileList.end();
}

void PhotoDownManager::ForgetLocalFile(const std::string& path) {
    _localFileList.erase(std::remove(_localFileList.begin(), _localFileList.end(), path),
                         _localFileList.end());
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/cSingletonObject.h"
#include "engine/scene/Routine.h"

namespace engine::net {
class HttpRequest;
}
namespace engine::ui {
class Texture;
struct Picture;
}  // namespace engine::ui
namespace engine::anim {
class SpriteRenderer;
}

// The profile-photo cache: pictures by address for the loaders (PhotoDownLoader) of rows,
// markers and popups. A wait table of addresses, at most two downloads at once and at most one
// started a frame, a memory cache of up to 1000 pictures (the oldest goes first; each is also
// published to the window as engine::ui::RuntimePictures under its address), and a disk cache
// of PNG files without extension in the cache folder's "photo/", named from the address
// (GetLcoalSaveName) and deleted after 31 days without access.
//
// Only https addresses with a host are fetched; a body above kMaxPictureBytes, a picture that is
// no PNG or JPEG, one above kMaxPictureSide pixels a side or at most kMinPictureWidth pixels wide
// is dropped (logged) and nothing is kept. A cache file is written through a temporary file and
// only under a plain file name of the folder; an empty name keeps the picture in memory only; a
// stored file that no longer decodes is deleted. Main thread.
class PhotoDownManager : public cSingletonObject<PhotoDownManager> {
public:
    enum class ManagerState : int { Init = 0, Waiting_0 = 1, DowningMax = 2, Downloading = 3 };

    static constexpr std::size_t _resetLimit = 1000;
    static constexpr std::size_t _downingMax = 2;
    static constexpr std::size_t kMaxPictureBytes = 2u * 1024u * 1024u;
    static constexpr int kMaxPictureSide = 2048;
    static constexpr int kMinPictureWidth = 10;
    static constexpr std::int64_t kKeepSeconds = 31 * 86400;

    // Starts one GET (tests script it); by default the process-wide HTTP client.
    using Fetch = std::function<std::shared_ptr<engine::net::HttpRequest>(const std::string& url)>;
    static void SetFetch(Fetch fetch);

    void Update() override;
    void OnDestroy() override;

    // Empties the memory cache, the known files and the wait table (running downloads go on),
    // then the old-file scan.
    void downloadInit();
    // Once a run (again after AllDeletePhoto): deletes files not accessed for more than 31 days
    // and knows the rest.
    void checkOldPhoto();
    // The cache folder, ending in "/".
    static std::string GetPath();
    // The cache file name of an address: empty without a "/"; a tail of 80 or more characters
    // names alone, else the head (all but its last kept character, at most 80) with the tail
    // appended; "|*?<>\/[]:", CR, LF and "." are dropped.
    static std::string GetLcoalSaveName(const std::string& url);
    // "file://" + the cache file when it is known, else the address.
    std::string ChangeLocalFileUrl(const std::string& url) const;

    bool CheckDataBaseUrlImage(const std::string& url) const;
    bool LoadDataBaseUITexture(const std::string& url, engine::ui::Texture* texture) const;
    // Gives the renderer the cached picture as a sprite `width` world units wide (its height in
    // the picture's proportions, pixels per unit = picture width / width); false when not cached.
    bool LoadDataBaseSprite(const std::string& url, engine::anim::SpriteRenderer* renderer,
                            float width) const;

    // Queues the address unless it waits or downloads already.
    void AddListWaitingUrl(const std::string& url);
    // Drops the address from the wait table and stops its download.
    void RemoveUrl(const std::string& url);
    void AddPhotoDatabase(const std::string& url, std::shared_ptr<const engine::ui::Picture> picture);
    // Writes the PNG of a picture under that name unless the name is known on disk already;
    // whether it was written.
    bool SaveFile(const std::string& name, const engine::ui::Picture& picture);
    // Deletes every cache file and empties the tables; the next downloadInit scans again.
    void AllDeletePhoto();

    ManagerState state() const { return _state; }
    const std::vector<std::string>& GetDicWaitURL() const { return _dicWaitURL; }
    std::vector<std::string> GetDownloading() const;
    std::size_t GetPhotoDatabaseCount() const { return _photoDatabase.size(); }
    const std::vector<std::string>& localFileList() const { return _localFileList; }

private:
    struct Download {
        std::shared_ptr<engine::net::HttpRequest> request;
        engine::RoutineHandle routine;
    };
    engine::Routine DownloadRoutine(std::string url);
    void EndDownload(const std::string& url);
    void ClearPhotoDatabase();
    bool KnowsLocalFile(const std::string& path) const;
    void ForgetLocalFile(const std::string& path);

    ManagerState _state = ManagerState::Init;
    // The memory cache, oldest first, with its index.
    std::list<std::pair<std::string, std::shared_ptr<const engine::ui::Picture>>> _photoDatabase;
    std::unordered_map<std::string, decltype(_photoDatabase)::iterator> _photoIndex;
    std::vector<std::string> _localFileList;
    std::vector<std::string> _dicWaitURL;
    std::map<std::string, Download> _dicDownloading;
    bool _isChecked = false;
};

#include "social/PhotoDownManager.h"

#include <system_error>

#include "engine/io/Folders.h"
#include "engine/io/Log.h"

std::filesystem::path PhotoDownManager::PhotoFolder() {
    return engine::io::Folders::PersistentPath() / "ProfilePhoto";
}

void PhotoDownManager::downloadInit() {
    _storedPhotoCount = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(PhotoFolder(), error), end; !error && it != end;
         it.increment(error))
        if (it->is_regular_file(error)) ++_storedPhotoCount;
}

void PhotoDownManager::AllDeletePhoto() {
    std::error_code error;
    std::filesystem::remove_all(PhotoFolder(), error);
    if (error)
        engine::Log::Warning("profile photos: cannot delete ", PhotoFolder().string(), ": ", error.message());
    _storedPhotoCount = 0;
}

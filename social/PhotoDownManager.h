#pragma once

#include <filesystem>

#include "core/cSingletonObject.h"

// The profile-photo cache, as far as the app service object needs it so far: its start and its
// wipe. Photos live in the folder "ProfilePhoto" of the persistent data folder; the downloads
// come with the friends subsystem.
class PhotoDownManager : public cSingletonObject<PhotoDownManager> {
public:
    static std::filesystem::path PhotoFolder();

    // Resets the cache's state and counts the stored photos.
    void downloadInit();
    // Deletes every stored photo and clears the tables.
    void AllDeletePhoto();
    int storedPhotoCount() const { return _storedPhotoCount; }

private:
    int _storedPhotoCount = 0;
};

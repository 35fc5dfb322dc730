#pragma once

// The photo cache of a popup test: its disk cache in a folder of the test's, and every address
// answered at once with a picture of 64 x 24 (PNG), except the ones in `missing`, which fail.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Folders.h"
#include "engine/net/HttpRequest.h"
#include "engine/render/PictureCodec.h"
#include "engine/ui/RuntimePictures.h"
#include "social/PhotoDownManager.h"
#include "tests/support/TempFolder.h"

class ScriptedPhotos {
public:
    static constexpr int kWidth = 64;

    ScriptedPhotos() {
        engine::io::Folders::SetPersistent(folder_.Path());
        PhotoDownManager::SetFetch([this](const std::string& url) {
            auto request = std::make_shared<engine::net::HttpRequest>();
            const bool fails = std::find(missing.begin(), missing.end(), url) != missing.end();
            request->status = fails ? 404 : 200;
            request->response = fails ? std::string() : Png();
            request->done = true;
            return request;
        });
    }
    ~ScriptedPhotos() {
        PhotoDownManager::SetFetch(nullptr);
        engine::io::Folders::Reset();
    }
    ScriptedPhotos(const ScriptedPhotos&) = delete;
    ScriptedPhotos& operator=(const ScriptedPhotos&) = delete;

    // Empties the cache of the world now running (after the world's set-up).
    static void Reset() { PhotoDownManager::GetInstance()->downloadInit(); }

    static std::string Png() {
        engine::ui::Picture picture;
        picture.width = kWidth;
        picture.height = 24;
        picture.rgba.assign(static_cast<size_t>(picture.width * picture.height * 4), 0xC0);
        return engine::render::EncodePng(picture).value_or(std::string());
    }

    std::vector<std::string> missing;

private:
    testsupport::TempFolder folder_{"scripted-photos"};
};

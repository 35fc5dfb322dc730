#pragma once

#include <fstream>
#include <string>

#include "engine/ui/SpriteAtlas.h"
#include "tests/support/TempFolder.h"

namespace testsupport {

// A packaged-art folder of the test's own, installed as the sprite atlas's for its life: Add puts
// a picture of that size for a sprite of that atlas ("<atlas>_<sprite>.png"; the PNG header is all
// the atlas reads of a picture).
class ArtFolder {
public:
    ArtFolder() { engine::ui::SpriteAtlas::SetArtFolder(folder_.Path()); }
    ~ArtFolder() { engine::ui::SpriteAtlas::ResetForTests(); }
    ArtFolder(const ArtFolder&) = delete;
    ArtFolder& operator=(const ArtFolder&) = delete;

    void Add(const std::string& atlas, const std::string& sprite, int width, int height) {
        std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        for (const int side : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8)
                png += static_cast<char>((side >> shift) & 0xff);
        std::ofstream(folder_ / (atlas + "_" + sprite + ".png"), std::ios::binary) << png;
        // The atlas keeps its answers until the folder changes.
        engine::ui::SpriteAtlas::SetArtFolder(folder_.Path());
    }

private:
    TempFolder folder_{"art"};
};

}  // namespace testsupport

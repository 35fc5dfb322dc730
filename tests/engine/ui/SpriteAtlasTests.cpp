// Sprite sizes from the packaged data: the PNG header's size, the art folder before the content's
// source, and a sprite that neither holds keeping the size it has.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::ui::PngSize;
using engine::ui::SpriteAtlas;
using engine::ui::SpriteSize;

// Builds the first 29 bytes of a PNG: 8 of signature, 4 of chunk length and 4 of chunk type, then
// width and height as big-endian 32-bit values at offsets 16 and 20, then 5 more header bytes. The
// string lengths are given explicitly because both literals contain zero bytes, where a plain
// conversion would stop.
std::string PngHeader(uint32_t width, uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<char>((value >> shift) & 0xff));
    return bytes + std::string("\x08\x06\0\0\0", 5);
}

TEST(PngSizeTest, ReadsTheHeaderAndRefusesWhatIsNotAPicture) {
    // The limits are tested from both sides: 16384 is accepted and 16385 refused. The cut header
    // keeps 23 bytes, one short of the 24 needed to hold the whole height.
    const struct {
        const char* name;
        std::string bytes;
        std::optional<SpriteSize> size;
    } cases[] = {
        {"a header", PngHeader(88, 36), SpriteSize{88, 36}},
        {"a large one", PngHeader(16384, 1), SpriteSize{16384, 1}},
        {"too large", PngHeader(16385, 1), std::nullopt},
        {"no width", PngHeader(0, 36), std::nullopt},
        {"cut short", PngHeader(88, 36).substr(0, 23), std::nullopt},
        {"another chunk first",
         [] {
             std::string b = PngHeader(88, 36);
             // Overwrites the chunk type and leaves the size bytes where they were, so a reader
             // that skipped the type check would still return 88 by 36.
             b.replace(12, 4, "IDAT");
             return b;
         }(),
         std::nullopt},
        {"not a PNG", std::string("GIF89a") + std::string(30, '\0'), std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PngSize(c.bytes), c.size);
    }
}

class SpriteAtlasTest : public ::testing::Test {
protected:
    // The atlas state is static and outlives a test. The source set below captures a local counter
    // by reference, so it has to be dropped before another test can call it.
    ~SpriteAtlasTest() override { SpriteAtlas::ResetForTests(); }
    void Art(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a lookup reads it. Binary mode keeps the signature's line-ending bytes unchanged.
        std::ofstream(folder / (name + ".png"), std::ios::binary) << bytes;
    }
    testsupport::TempFolder folder{"sprite-atlas"};
};

TEST_F(SpriteAtlasTest, TheArtFolderAnswersFirstThenTheSourceAndASpriteWithoutEitherKeepsItsSize) {
    // The file name joins atlas and sprite with an underscore, so this one answers for "tag_a" in
    // "Popup".
    Art("Popup_tag_a", PngHeader(88, 36));
    Art("Popup_tag_broken", "not a picture");
    SpriteAtlas::SetArtFolder(folder.Path());
    int asked = 0;
    SpriteAtlas::SetSource([&asked](const std::string& atlas, const std::string& sprite) {
        ++asked;
        if (atlas == "Popup" && (sprite == "tag_a" || sprite == "tag_b"))
            return std::optional(SpriteSize{10, 10});
        return std::optional<SpriteSize>();
    });
    EXPECT_EQ(SpriteAtlas::Find("Popup", "tag_a"), (SpriteSize{88, 36})) << "the art folder first";
    EXPECT_EQ(SpriteAtlas::Find("Popup", "tag_b"), (SpriteSize{10, 10})) << "then the source";
    EXPECT_FALSE(SpriteAtlas::Has("Popup", "tag_broken"));
    EXPECT_FALSE(SpriteAtlas::Has("Popup", "../Popup_tag_a")) << "names are keys, not paths";
    EXPECT_FALSE(SpriteAtlas::Has("Popup", ""));
    // Counted from here because earlier lookups have already reached the source. Two misses on the
    // same name may add one call between them.
    const int before = asked;
    EXPECT_FALSE(SpriteAtlas::Has("Popup", "tag_c"));
    EXPECT_FALSE(SpriteAtlas::Has("Popup", "tag_c"));
    EXPECT_EQ(asked, before + 1) << "an answer is kept";

    engine::World world;
    auto* sprite = engine::GameObject::Create("tag")->AddComponent<engine::ui::Sprite>();
    sprite->SetAtlas("Popup");
    sprite->SetDimensions(60, 40);
    // Neither place knows "tag_c", so the call reports false and 60 by 40 stays.
    sprite->SetSpriteName("tag_c");
    EXPECT_FALSE(sprite->MakePixelPerfect());
    EXPECT_EQ(sprite->width(), 60);
    EXPECT_EQ(sprite->height(), 40);
    sprite->SetSpriteName("tag_a");
    EXPECT_TRUE(sprite->MakePixelPerfect());
    EXPECT_EQ(sprite->width(), 88);
    EXPECT_EQ(sprite->height(), 36);
}

}  // namespace

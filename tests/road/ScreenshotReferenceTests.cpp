#include "tests/road/WindowRunSupport.h"

#ifndef GAME_REFERENCE_DIR
#error "GAME_REFERENCE_DIR must name the folder of the reference pictures"
#endif

// The main screens in the window at 720 x 1280 against the reference pictures kept in
// tests/road/reference: a picture may differ from its reference only a little (animations, the
// glide of the wheel, a clock's digits), so a screen that lost its art, moved its parts or shows
// other texts fails. GAME_UPDATE_REFERENCES=1 writes the pictures of the run as the new
// references instead (after a change of the art or the layout that is meant).

namespace {

// A pixel differs when one of its channels differs by more than this; a picture may have this
// share of its pixels differ.
constexpr int kChannelSlack = 40;
constexpr double kDifferingShare = 0.04;

struct Comparison {
    bool sameSize = false;
    double differing = 1.0;  // the share of differing pixels
};

Comparison Compare(const engine::ui::Picture& a, const engine::ui::Picture& b) {
    Comparison result;
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return result;
    result.sameSize = true;
    size_t differing = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        int most = 0;
        for (size_t c = 0; c < 3; ++c)
            most = std::max(most, std::abs(int{a.rgba[i + c]} - int{b.rgba[i + c]}));
        if (most > kChannelSlack) ++differing;
    }
    result.differing = static_cast<double>(differing) / static_cast<double>(a.width * a.height);
    return result;
}

class ScreenshotReferenceTest : public WindowScreensTest {};

TEST_F(ScreenshotReferenceTest, TheMainScreensMatchTheirReferencePictures) {
    const std::string lobby = WindowScreensTest::kLobbyOpened;
    const std::vector<std::pair<std::string, std::vector<std::string>>> screens = {
        // The start-up past the terms, at the title waiting for its start press.
        {"title", {"--press", "btnAccept;btnAgree", "--frames", "500"}},
        {"lobby", {"--scene", "Lobby", "--login", "--touches", lobby + ";wait 60;idle"}},
        {"stagePopup",
         {"--scene", "Lobby", "--login", "--touches", lobby + ";press btnHeadStageOpen;wait 10;idle"}},
        {"shop",
         {"--scene", "Lobby", "--login", "--touches", lobby + ";press btnRubyPlus;wait 20;idle;wait 40"}},
        {"ranking",
         {"--scene", "Lobby", "--login", "--touches", lobby + ";press btnRank;wait 20;idle;wait 40"}},
    };
    for (const auto& [name, args] : screens) {
        std::vector<std::string> all = {"--screen", "720x1280", "--window-scale", "1"};
        all.insert(all.end(), args.begin(), args.end());
        Add(name, all);
    }
    RunAll();

    const bool update = std::getenv("GAME_UPDATE_REFERENCES") != nullptr;
    const std::filesystem::path references(GAME_REFERENCE_DIR);
    for (const auto& [name, args] : screens) {
        SCOPED_TRACE(name);
        const WindowRun& run = Find(name);
        ASSERT_EQ(run.code, 0) << Story(run);
        const std::string bytes = ReadFile(run.picture());
        const std::optional<engine::ui::Picture> picture = engine::render::DecodePicture(bytes);
        ASSERT_TRUE(picture) << run.picture() << " is no picture" << Story(run);
        EXPECT_EQ(picture->width, 720);
        EXPECT_EQ(picture->height, 1280);
        const std::filesystem::path reference = references / (name + ".png");
        if (update) {
            std::filesystem::create_directories(references);
            std::ofstream(reference, std::ios::binary) << bytes;
            continue;
        }
        const std::optional<engine::ui::Picture> kept = engine::render::DecodePicture(ReadFile(reference));
        ASSERT_TRUE(kept) << reference << " is missing: run with GAME_UPDATE_REFERENCES=1 to make it";
        const Comparison comparison = Compare(*picture, *kept);
        ASSERT_TRUE(comparison.sameSize) << "the picture and " << reference << " differ in size";
        EXPECT_LE(comparison.differing, kDifferingShare)
            << static_cast<int>(comparison.differing * 1000.0) / 10.0 << " % of the pixels differ from "
            << reference << " (the run's picture: " << run.picture() << ")";
    }
}

}  // namespace

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

// The art of three boards (plain pieces, specials, blockers), drawn by the game's own headless
// screenshot and kept as small reference pictures of the board's area: a change that breaks the
// art (a lost recipe, a wrong colour, a shape drawn elsewhere) moves them past the tolerance.
// A change that is meant to change them writes new ones with ART_REFERENCE_UPDATE=1 set.
namespace {

const std::filesystem::path kReferenceDir = ART_REFERENCE_DIR;

// A picture reduced to 8 x 8 pixel blocks (their average colour), RGB bytes.
struct Blocks {
    int width = 0;
    int height = 0;
    std::vector<double> rgb;
};

// The board's part of a 720 x 1280 screenshot at any scale: from 27 % to 85 % of its height.
Blocks ReadBoard(const std::filesystem::path& file, bool alreadySmall) {
    Blocks out;
    cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return out;
    }
    cairo_surface_flush(image);
    const int w = cairo_image_surface_get_width(image);
    const int h = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const auto pixel = [&](int x, int y, int channel) {
        const uint32_t v = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
        return static_cast<double>((v >> (16 - 8 * channel)) & 0xFF);
    };
    if (alreadySmall) {
        out.width = w;
        out.height = h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    out.rgb.push_back(pixel(x, y, c));
    } else {
        const int top = static_cast<int>(h * 0.27), bottom = static_cast<int>(h * 0.85);
        constexpr int kBlock = 8;
        out.width = w / kBlock;
        out.height = (bottom - top) / kBlock;
        for (int by = 0; by < out.height; ++by)
            for (int bx = 0; bx < out.width; ++bx)
                for (int c = 0; c < 3; ++c) {
                    double sum = 0;
                    for (int y = 0; y < kBlock; ++y)
                        for (int x = 0; x < kBlock; ++x)
                            sum += pixel(bx * kBlock + x, top + by * kBlock + y, c);
                    out.rgb.push_back(sum / (kBlock * kBlock));
                }
    }
    cairo_surface_destroy(image);
    return out;
}

bool WriteBlocks(const Blocks& blocks, const std::filesystem::path& file) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, blocks.width, blocks.height);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < blocks.height; ++y)
        for (int x = 0; x < blocks.width; ++x) {
            const size_t at = 3 * (static_cast<size_t>(y) * blocks.width + x);
            uint32_t v = 0xFF000000u;
            for (int c = 0; c < 3; ++c)
                v |= static_cast<uint32_t>(std::lround(blocks.rgb[at + c])) << (16 - 8 * c);
            reinterpret_cast<uint32_t*>(data + y * stride)[x] = v;
        }
    cairo_surface_mark_dirty(image);
    const bool ok = cairo_surface_write_to_png(image, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(image);
    return ok;
}

struct Board {
    const char* name;
    int stage;
};

class ArtReferenceTest : public ::testing::TestWithParam<Board> {};

TEST_P(ArtReferenceTest, TheBoardLooksAsItsReferenceWithinTheTolerance) {
    const Board board = GetParam();
    testsupport::TempFolder temp(std::string("art_reference_") + board.name);
    const auto shot = temp / "shot.png";
    // Taken once the stage has started and its board is idle, however long the goal notice runs.
    const std::string command = std::string("'") + GAME_PATH + "' --headless --seed 0 --test-stage " +
                                std::to_string(board.stage) + " --screenshot '" + shot.string() +
                                "' --data-dir '" + (temp / "data").string() + "' >'" +
                                (temp / "out").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    const Blocks now = ReadBoard(shot, false);
    ASSERT_GT(now.width, 0) << "no picture";
    const auto reference = kReferenceDir / (std::string(board.name) + ".png");
    if (std::getenv("ART_REFERENCE_UPDATE")) {
        ASSERT_TRUE(WriteBlocks(now, reference));
        GTEST_SKIP() << "wrote " << reference;
    }
    const Blocks kept = ReadBoard(reference, true);
    ASSERT_EQ(kept.width, now.width) << reference << " (ART_REFERENCE_UPDATE=1 writes it)";
    ASSERT_EQ(kept.height, now.height) << reference;
    double total = 0;
    int far = 0;
    const size_t blocks = now.rgb.size() / 3;
    for (size_t i = 0; i < blocks; ++i) {
        double d = 0;
        for (int c = 0; c < 3; ++c)
            d += std::fabs(now.rgb[3 * i + c] - kept.rgb[3 * i + c]);
        total += d / 3;
        if (d / 3 > 60) ++far;
    }
    // A board drawn as it was differs by rounding only; lost or changed art moves many blocks.
    EXPECT_LT(total / blocks, 8.0) << "the board's picture moved from " << reference
                                   << " (if that is meant, ART_REFERENCE_UPDATE=1 writes a new one)";
    EXPECT_LT(far, static_cast<int>(blocks / 20)) << "blocks far from the reference";
}

INSTANTIATE_TEST_SUITE_P(ThreeBoards, ArtReferenceTest,
                         ::testing::Values(Board{"plain", 309}, Board{"specials", 205},
                                           Board{"blockers", 401}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

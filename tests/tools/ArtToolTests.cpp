/*
 * Checks the art tool from its JSON recipes to the PNG files it writes. The first two tests stay
 * in memory: documents go into a table through AddDocument, patterns are expanded against a list
 * of game names, and the resulting recipes or error texts are compared. The two drawing tests
 * write into a temporary folder and read single pixels and sizes back through PixelOf. Each test
 * builds its own table, and a document must be added before patterns are expanded or pictures
 * drawn from it.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TempFolder.h"
#include "tools/arttool/ArtTool.h"
#include "tools/arttool/Recipes.h"

namespace {

using nlohmann::json;

// The pixel at (x, y) of a PNG as 0xAARRGGBB (premultiplied, as cairo keeps it).
uint32_t PixelOf(const std::filesystem::path& file, int x, int y, int* width = nullptr,
                 int* height = nullptr) {
    // A file that does not load gives 0 and leaves width and height untouched. A fully transparent
    // pixel is 0 too, so a check for clear pixels needs another check that the picture loaded. The
    // coordinates are not checked against the size.
    cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
    uint32_t value = 0;
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        if (width) *width = cairo_image_surface_get_width(image);
        if (height) *height = cairo_image_surface_get_height(image);
        cairo_surface_flush(image);
        // The stride counts bytes and may include padding, so the row is found on the byte pointer
        // before the cast to 32-bit pixels.
        const auto* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
        value = reinterpret_cast<const uint32_t*>(row)[x];
    }
    cairo_surface_destroy(image);
    return value;
}

TEST(ArtRecipes, EachEntryFillsTheNameAndTheLayersAndMistakesAreNamed) {
    arttool::Table table;
    std::string error;
    // "each" makes one recipe per entry, here piece_a and piece_b, which with "part" gives the
    // three recipes expected below.
    const json doc = json::parse(R"({
        "colors": {"red": "#E8383D"},
        "styles": {"candy": {"shade": true, "box": [0.1, 0.1, 0.8, 0.8]}},
        "recipes": [
          {"name": "piece_{n}", "size": [64, 32], "each": [{"n": "a", "r": 90}, {"n": "b", "r": 0}],
           "layers": [{"style": "candy", "shape": "arrow", "rotate": "{r}", "fill": "red {n}"}]},
          {"name": "part", "write": false}
        ]})");
    ASSERT_TRUE(arttool::AddDocument(doc, "a.json", table, error)) << error;
    ASSERT_EQ(table.recipes.size(), 3u);
    const arttool::Recipe* a = table.Find("piece_a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 64);
    EXPECT_EQ(a->height, 32);
    // The string "{r}" is nothing but a key, so it becomes the number 90; "red {n}" has other text
    // around its key and becomes the string "red a".
    EXPECT_EQ(a->layers[0]["rotate"], 90) << "a whole {key} keeps the entry's number";
    EXPECT_EQ(a->layers[0]["fill"], "red a");
    EXPECT_FALSE(table.Find("part")->write);

    // These run against the table filled above: the first case fails only because a.json already
    // gave piece_a a recipe.
    struct Case {
        const char* doc;
        const char* says;
    } cases[] = {
        {R"({"recipes": [{"name": "piece_a"}]})", "already has a recipe in a.json"},
        {R"({"recipes": [{"name": "x", "size": 0}]})", "size must be"},
        {R"({"recipes": [{"name": "../x"}]})", "is not a picture name"},
        {R"({"recipes": [{"name": "x_{k}"}]})", "is not a picture name"},
        {R"({"recipes": [{"size": 4}]})", "a recipe without a name"},
        {R"({"recipes": [{"name": "x", "each": {}}]})", "\"each\" must be a list"},
        {R"({"colors": {"x": 3}})", "colors.x must be a string"},
    };
    for (const Case& c : cases) {
        // Cleared so that a message left by the previous case cannot satisfy the checks of this
        // one.
        error.clear();
        EXPECT_FALSE(arttool::AddDocument(json::parse(c.doc), "b.json", table, error)) << c.doc;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.doc << " -> " << error;
        // The message starts with the document being added, even when it also names an earlier
        // one, as the duplicate case does with a.json.
        EXPECT_EQ(error.rfind("b.json: ", 0), 0u) << error;
    }
}

TEST(ArtRecipes, PatternsDrawTheGamesNamesThatHaveNoRecipeOfTheirOwn) {
    std::vector<std::string> parts;
    // Each star yields one part, in order. The pattern must cover the whole name, so "fx_*" does
    // not match "block_fx", and a star may match nothing.
    EXPECT_TRUE(arttool::MatchName("fx_*_remove_*", "fx_v2_remove_red", &parts));
    EXPECT_EQ(parts, (std::vector<std::string>{"v2", "red"}));
    EXPECT_FALSE(arttool::MatchName("fx_*", "block_fx"));
    EXPECT_TRUE(arttool::MatchName("*", ""));

    arttool::Table table;
    std::string error;
    ASSERT_TRUE(arttool::AddDocument(json::parse(R"({"recipes": [
        {"name": "piece", "layers": []},
        {"name": "fx_red", "layers": []},
        {"match": "fx_*", "origin": "effect", "layers": [{"shape": "circle", "fill": "{1}"}]},
        {"match": "*", "origin": "goal icon", "layers": [{"recipe": "{of}"}]}]})"),
                                     "p.json", table, error))
        << error;
    // The fields are name, atlas, origin and the name it is drawn from, which fills "{of}".
    const std::vector<arttool::GameName> names = {{"fx_red", "", "effect", ""},
                                                  {"fx_blue", "", "effect", ""},
                                                  {"fx_green", "", "template X", ""},
                                                  {"goal_a", "", "goal icon", "piece"},
                                                  {"btn", "Popup", "template Y", ""}};
    ASSERT_TRUE(arttool::ExpandPatterns(table, names, error)) << error;
    // Empty layers tell the two apart: the "fx_*" pattern would have given this name a circle.
    EXPECT_TRUE(table.Find("fx_red")->layers.empty()) << "a recipe of its own comes first";
    ASSERT_NE(table.Find("fx_blue"), nullptr);
    EXPECT_EQ(table.Find("fx_blue")->layers[0]["fill"], "blue");
    // Its name fits both patterns, but its origin, "template X", fits neither "effect" nor "goal
    // icon".
    EXPECT_EQ(table.Find("fx_green"), nullptr) << "the pattern is for effects only";
    ASSERT_NE(table.Find("goal_a"), nullptr);
    EXPECT_EQ(table.Find("goal_a")->layers[0]["recipe"], "piece");
    const auto missing = arttool::MissingNames(table, names);
    // What neither a recipe nor a pattern covers is left, in the order of the names given.
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0].name, "fx_green");
    EXPECT_EQ(missing[1].name, "btn");
}

TEST(ArtDrawing, PicturesAtFullAndHalfSizeStaleOnesGoneAndBadLayersNamed) {
    testsupport::TempFolder temp("arttool");
    arttool::Table table;
    std::string error;
    const json doc = json::parse(R"({
        "colors": {"red": "#FF0000"},
        "recipes": [
          {"name": "dot", "size": 40, "layers": [{"shape": "circle", "fill": "red"}]},
          {"name": "pair", "size": [80, 40], "layers": [
             {"recipe": "dot", "box": [0, 0, 0.5, 1]},
             {"shape": "rect", "box": [0.5, 0, 0.5, 1], "fill": "#0000FF a50"}]},
          {"name": "part", "write": false, "layers": [{"shape": "rect", "fill": "red"}]}
        ]})");
    ASSERT_TRUE(arttool::AddDocument(doc, "t.json", table, error)) << error;
    const auto hd = temp / "hd";
    const auto sd = temp / "sd";
    std::filesystem::create_directories(hd);
    // Only the file's name matters here; its content is not a picture.
    std::ofstream(hd / "gone.png") << "old";
    ASSERT_TRUE(arttool::DrawAll(table, hd, sd, 3, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(hd / "gone.png")) << "a picture no recipe names is removed";
    EXPECT_FALSE(std::filesystem::exists(hd / "part.png")) << "parts are not pictures";
    int w = 0, h = 0;
    // The box [0, 0, 0.5, 1] of an 80 x 40 picture is its left 40 x 40 half, so (20, 20) is the
    // middle of the dot and (60, 20) the middle of the blue half.
    EXPECT_EQ(PixelOf(hd / "pair.png", 20, 20, &w, &h), 0xFFFF0000u) << "the other recipe, drawn in its box";
    EXPECT_EQ(w, 80);
    EXPECT_EQ(h, 40);
    // Only the alpha byte is compared: half of 255 rounds to 0x80.
    EXPECT_EQ(PixelOf(hd / "pair.png", 60, 20) >> 24, 0x80u) << "half transparent blue";
    EXPECT_EQ(PixelOf(hd / "pair.png", 1, 1) >> 24, 0u) << "outside the circle stays clear";
    // Half of (20, 20) in the full-size picture, so the same spot of the dot.
    EXPECT_EQ(PixelOf(sd / "pair.png", 10, 10, &w, &h), 0xFFFF0000u);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 20);

    for (const char* layer : {R"({"shape": "blob"})", R"({"shape": "rect", "fill": "mauve"})",
                              R"({"recipe": "nothing"})", R"({"text": "1", "font": "none"})"}) {
        // A fresh copy each round, since a second recipe called "bad" in the same table would be
        // refused as a duplicate.
        arttool::Table bad = table;
        json recipe = {{"name", "bad"}, {"layers", json::array({json::parse(layer)})}};
        // Adding the document succeeds: an unknown shape, colour, recipe or font is reported only
        // when the layer is drawn.
        ASSERT_TRUE(arttool::AddDocument(json{{"recipes", json::array({recipe})}}, "bad.json", bad, error));
        error.clear();
        EXPECT_FALSE(arttool::DrawAll(bad, temp / "bad", {}, 1, error)) << layer;
        // The message names the document first and then the recipe.
        EXPECT_NE(error.find("bad.json: bad: "), std::string::npos) << error;
    }
}

TEST(ArtDrawing, ContentPicturesWithARecipeAreDrawnAgainAtTheirVariantsSize) {
    testsupport::TempFolder temp("arttool_content");
    const auto sprites = temp / "Assets" / "~AssetbundleResource" / "Sprite";
    for (const auto& folder :
         {sprites / "Lobby" / "tex.hd", sprites / "Lobby" / "tex.sd", sprites / "Common"})
        std::filesystem::create_directories(folder);
    // Placeholders that show which files get replaced: both badge files have a recipe to match,
    // other.png has none.
    for (const auto& file : {sprites / "Lobby" / "tex.hd" / "badge.png",
                             sprites / "Lobby" / "tex.sd" / "badge.png", sprites / "Common" / "other.png"})
        std::ofstream(file) << "old";
    arttool::Table table;
    std::string error;
    ASSERT_TRUE(arttool::AddDocument(
        json::parse(
            R"({"recipes": [{"name": "badge", "size": 64, "layers": [{"shape": "rect", "fill": "#00FF00"}]}]})"),
        "c.json", table, error));
    int drawn = 0;
    ASSERT_TRUE(arttool::DrawContent(table, temp.Path(), drawn, error)) << error;
    EXPECT_EQ(drawn, 2);
    int w = 0, h = 0;
    EXPECT_EQ(PixelOf(sprites / "Lobby" / "tex.hd" / "badge.png", 1, 1, &w, &h), 0xFF00FF00u);
    EXPECT_EQ(w, 64);
    // Called for the size alone. The width still holds 64 from the picture before, so a file that
    // failed to load would fail the next check.
    PixelOf(sprites / "Lobby" / "tex.sd" / "badge.png", 1, 1, &w, &h);
    EXPECT_EQ(w, 32) << "the tex.sd variant at half size";
    std::ifstream other(sprites / "Common" / "other.png");
    std::string text;
    other >> text;
    EXPECT_EQ(text, "old") << "a picture without a recipe stays";
}

}  // namespace

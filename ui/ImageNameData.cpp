/*
 * Turns item codes and short shop words into atlas sprite names. The constant rows are the source:
 * the first icon look-up copies them into a class-level map, so no set-up call is needed, while
 * the list of distinct sprites is read straight from the rows. Tags and ribbon colours are plain
 * comparisons with no table behind them.
 */
#include "ui/ImageNameData.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/io/AssetKey.h"

namespace {

// Item code to icon sprite, in the order of filling.
constexpr std::array<std::pair<std::string_view, std::string_view>, 30> kIconRows{{
    {"RUBY", "RUBY"},
    {"RUBY01", "img_jam1"},
    {"RUBY02", "img_jam2"},
    {"RUBY03", "img_jam3"},
    {"RUBY04", "img_jam4"},
    {"RUBY05", "img_jam5"},
    {"RUBY06", "img_jam6"},
    {"S_01_LADYBUG", "S_01_LADYBUG"},
    {"S_02_RANDOM_FORK", "S_02_RANDOM_FORK"},
    {"S_03_LIGHTNINGBALL", "S_03_LIGHTNINGBALL"},
    {"S_04_SQUEEZER", "S_04_SQUEEZER"},
    {"LIFE_FREE", "LIFE_FREE"},
    {"LIFE_FREE_10", "LIFE_FREE"},
    {"LIFE_FREE_20", "LIFE_FREE"},
    {"LIFE_FREE_30", "LIFE_FREE"},
    {"LIFE_FREE_60", "LIFE_FREE"},
    {"LIFE_FREE_120", "LIFE_FREE"},
    {"LIFE_FREE_240", "LIFE_FREE"},
    {"LIFE_FREE_360", "LIFE_FREE"},
    {"LIFE_FREE_480", "LIFE_FREE"},
    {"LIFE_FREE_600", "LIFE_FREE"},
    {"LIFE_FREE_720", "LIFE_FREE"},
    {"LIFE_FREE_1440", "LIFE_FREE"},
    {"LIFE", "LIFE"},
    {"LIFE_01_FULL", "LIFE"},
    {"B_01_HAMMER", "B_01_HAMMER"},
    {"B_02_H_FIREWORK", "B_02_H_FIREWORK"},
    {"B_03_V_FIREWORK", "B_03_V_FIREWORK"},
    {"B_04_P_BRUSH", "B_04_P_BRUSH"},
    // The shuffle booster's sprite carries the number 06.
    {"B_05_SHUFFLE", "B_06_SHUFFLE"},
}};

}  // namespace

void ImageNameData::InitIconDic() {
    _iconNameDic.clear();
    // The codes in the rows are unique; of two rows with the same code, emplace would keep the
    // first.
    for (const auto& [code, sprite] : kIconRows)
        _iconNameDic.emplace(std::string(code), std::string(sprite));
}

void ImageNameData::InitTitleImageNameDic() {
    _titleImageNameDic.clear();
}

std::string ImageNameData::GetIconName(const std::string& itemCode) {
    if (_iconNameDic.empty()) InitIconDic();
    if (const auto it = _iconNameDic.find(itemCode); it != _iconNameDic.end()) return it->second;
    // An item whose sprite has the same name as its code works without a row. Text that is not an
    // asset key never comes back as a sprite name.
    return engine::io::IsAssetKey(itemCode) ? itemCode : std::string();
}

std::vector<std::string> ImageNameData::IconSprites() {
    std::vector<std::string> sprites;
    // Several codes share a sprite, as the twelve LIFE_FREE rows do, so the 30 rows give 18 names,
    // in order of first appearance.
    for (const auto& [code, sprite] : kIconRows)
        if (std::find(sprites.begin(), sprites.end(), sprite) == sprites.end()) sprites.emplace_back(sprite);
    return sprites;
}

engine::Vector3 ImageNameData::GetIconNormalScale(const std::string&) {
    if (_iconNameDic.empty()) InitIconDic();
    return engine::Vector3(1.0f, 1.0f, 1.0f);
}

std::string ImageNameData::GetTitleImage(const std::string& textId) {
    if (_titleImageNameDic.empty()) InitTitleImageNameDic();
    if (const auto it = _titleImageNameDic.find(textId); it != _titleImageNameDic.end()) return it->second;
    return {};
}

// The match is exact and case-sensitive: "new" gets the event badge.
std::string ImageNameData::GetEventTag(std::string_view tag) {
    if (tag == "NEW") return "img_badge_new";
    if (tag == "HOT") return "img_badge_hot";
    return "img_badge_event";
}

// The sprite names do not follow the colour words, so go by these pairs and not by the name.
std::string ImageNameData::GetRibonColor(std::string_view color) {
    if (color == "PINK") return "img_sale_purple";
    if (color == "GREEN") return "img_sale_blue";
    if (color == "ORANGE") return "img_sale_red";
    return {};
}

#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"

// Item codes to the atlas sprites that show them, and the smaller sprite questions of the shop
// and popups (title images, tag badges, sale ribbons). Class-level tables only.
class ImageNameData {
public:
    // Empties the icon table and fills its rows.
    static void InitIconDic();
    // Empties the title-image table (it has no rows).
    static void InitTitleImageNameDic();
    // The sprite of an item code; the code itself when the table has no row for it, as long as
    // the code is a plain asset key (anything else gives the empty text).
    static std::string GetIconName(const std::string& itemCode);
    // Every sprite the icon table names, once each (the pictures item rows and reward cells show).
    static std::vector<std::string> IconSprites();
    // (1, 1, 1) for every code.
    static engine::Vector3 GetIconNormalScale(const std::string& itemCode);
    // The title sprite of a text id; the empty text when there is none.
    static std::string GetTitleImage(const std::string& textId);
    // "img_badge_new" for "NEW", "img_badge_hot" for "HOT", "img_badge_event" for anything else.
    static std::string GetEventTag(std::string_view tag);
    // "img_sale_purple" for "PINK", "img_sale_blue" for "GREEN", "img_sale_red" for "ORANGE",
    // the empty text for anything else.
    static std::string GetRibonColor(std::string_view color);

private:
    static inline std::map<std::string, std::string, std::less<>> _iconNameDic;
    static inline std::map<std::string, std::string, std::less<>> _titleImageNameDic;
};

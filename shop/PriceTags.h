#pragma once

#include <string_view>

// The badges that the server may send for a ruby pack (RubyPrice::icon_type).
struct PRICE_EVENT_TAG {
    static constexpr std::string_view None = "NONE";
    static constexpr std::string_view Event = "EVENT";
    static constexpr std::string_view New = "NEW";
    static constexpr std::string_view Hot = "HOT";
};

// The ribbon colours that the server may send for a ruby pack (RubyPrice::ribbon_color).
struct PRICE_RIBON_COLOR_TAG {
    static constexpr std::string_view None = "None";
    static constexpr std::string_view Type1 = "PINK";
    static constexpr std::string_view Type2 = "GREEN";
    static constexpr std::string_view Type3 = "ORANGE";
};

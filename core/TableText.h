#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Field handling of the game's data tables: splitting and joining fields, and the number texts
// that the table writers produce. Numbers are read with Util's text-to-number rule.
class TableText {
public:
    // The items between separators, empty ones included: "" gives one empty item, "a|" two.
    static std::vector<std::string> Split(std::string_view text, char separator);
    // The inverse of Split.
    static std::string Join(const std::vector<std::string>& items, char separator);
    // Util::StringToInt, telling text that is not a 32-bit integer apart from a written 0.
    static std::optional<int> TryStringToInt(std::string_view text);
    // Shortest text that Util::StringToFloat reads back as the same float.
    static std::string FloatToString(float value);
};

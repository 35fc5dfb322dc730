/*
 * Cuts table text into fields, joins fields again and converts numbers, with no state between
 * calls.
 */
#include "core/TableText.h"

#include <charconv>
#include <limits>

#include "core/Util.h"

std::vector<std::string> TableText::Split(std::string_view text, char separator) {
    std::vector<std::string> items;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // Also reached when the text ends in a separator: for "a|" start is 2, the length, and
            // substr yields the empty last item.
            items.emplace_back(text.substr(start));
            return items;
        }
        items.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string TableText::Join(const std::vector<std::string>& items, char separator) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) text.push_back(separator);
        text += items[i];
    }
    return text;
}

std::optional<int> TableText::TryStringToInt(std::string_view text) {
    const std::optional<int64_t> value = Util::TryParseInt64(text);
    // The range is checked before the cast, so 2147483648 gives none instead of a wrapped number.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

std::string TableText::FloatToString(float value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "0";
    // to_chars writes no terminating zero, so end marks the length.
    return std::string(buffer, end);
}

#pragma once

#include <string_view>
#include <vector>

// Cuts text at every separator, keeping empty parts: "a::b" at ':' gives "a", "", "b", and the
// empty text gives one empty part. The parts view into the text.
inline std::vector<std::string_view> SplitText(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

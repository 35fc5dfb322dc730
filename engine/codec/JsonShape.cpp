/*
 * Walks two JSON values side by side and stops at the first difference in kind or list length.
 */
#include "engine/codec/JsonShape.h"

namespace engine::codec {

bool MatchesShape(const nlohmann::json& input, const nlohmann::json& written) {
    // nlohmann gives signed, unsigned and floating numbers different types, so 1 against 1.0 would
    // fail the type test below.
    if (input.is_number() || written.is_number()) return input.is_number() && written.is_number();
    if (input.type() != written.type()) return false;
    if (input.is_array()) {
        if (input.size() != written.size()) return false;
        for (std::size_t i = 0; i < input.size(); ++i)
            if (!MatchesShape(input[i], written[i])) return false;
        return true;
    }
    if (input.is_object()) {
        for (const auto& [key, value] : input.items()) {
            const auto it = written.find(key);
            if (it != written.end() && !MatchesShape(value, *it)) return false;
        }
    }
    return true;
}

}  // namespace engine::codec

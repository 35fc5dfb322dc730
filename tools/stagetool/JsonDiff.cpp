/*
 * Walks two JSON values in step, depth first, and stops at the first difference, with a pointer
 * that grows by one token per level. FirstMissing starts the walk at the empty pointer, and Brief
 * puts the held value into the messages.
 */
#include "tools/stagetool/JsonDiff.h"

#include "tools/stagetool/StageSource.h"

namespace {

constexpr size_t kBriefLength = 80;

std::optional<JsonDiff::Difference> Walk(const nlohmann::json& wanted, const nlohmann::json& held,
                                         const std::string& pointer) {
    // Null matches whatever is held, also as a list item, where it still counts toward the list's
    // length.
    if (wanted.is_null()) return std::nullopt;
    if (wanted.is_object()) {
        if (!held.is_object()) return JsonDiff::Difference{pointer, "reads as " + JsonDiff::Brief(held)};
        for (const auto& [key, value] : wanted.items()) {
            const std::string at = pointer + "/" + SourceOrigin::EscapeToken(key);
            const auto found = held.find(key);
            if (found == held.end()) return JsonDiff::Difference{at, "is not a field of the record"};
            if (auto difference = Walk(value, *found, at)) return difference;
        }
        return std::nullopt;
    }
    if (wanted.is_array()) {
        if (!held.is_array()) return JsonDiff::Difference{pointer, "reads as " + JsonDiff::Brief(held)};
        // Shared items are compared before the lengths, so a changed item is reported at its own
        // index: [1,2,3] against [1,5] gives /1, while against [1,2] it gives the length message
        // at the list itself.
        const size_t common = std::min(wanted.size(), held.size());
        for (size_t i = 0; i < common; ++i) {
            if (auto difference = Walk(wanted[i], held[i], pointer + "/" + std::to_string(i)))
                return difference;
        }
        if (wanted.size() != held.size()) {
            return JsonDiff::Difference{pointer, "holds " + std::to_string(wanted.size()) +
                                                     " items but reads as " + std::to_string(held.size()) +
                                                     ": " + JsonDiff::Brief(held)};
        }
        return std::nullopt;
    }
    // Numbers compare by value across integer and float types, so 1 matches 1.0.
    if (wanted != held) return JsonDiff::Difference{pointer, "reads as " + JsonDiff::Brief(held)};
    return std::nullopt;
}

}  // namespace

std::optional<JsonDiff::Difference> JsonDiff::FirstMissing(const nlohmann::json& wanted,
                                                           const nlohmann::json& held) {
    return Walk(wanted, held, "");
}

std::string JsonDiff::Brief(const nlohmann::json& value) {
    // The replace handler keeps dump from throwing on invalid UTF-8.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kBriefLength) text = text.substr(0, kBriefLength - 3) + "...";
    return text;
}

/*
 * Locates a fault by experiment: it takes one child at a time out of a copy of the value and asks
 * the reader again. Locate gets the field name from the first refusal through FieldOf, Children
 * uses it to order the candidates, and the pointer grows by a token when a removal changes the
 * outcome. The first refusal stays the yardstick at every level.
 */
#include "tools/stagetool/RecordBlame.h"

#include <vector>

#include "tools/stagetool/StageSource.h"

namespace {

bool Contains(const nlohmann::json& value, const std::string& key) {
    if (value.is_object()) {
        if (value.contains(key)) return true;
        for (const auto& [name, member] : value.items()) {
            if (Contains(member, key)) return true;
        }
    } else if (value.is_array()) {
        for (const nlohmann::json& item : value) {
            if (Contains(item, key)) return true;
        }
    }
    return false;
}

struct Child {
    std::string token;
    bool isKey;
    std::string key;
    size_t index;
};

// The children of a value, those that are or hold the field first.
std::vector<Child> Children(const nlohmann::json& value, const std::string& field) {
    std::vector<Child> first;
    std::vector<Child> rest;
    if (value.is_object()) {
        for (const auto& [name, member] : value.items()) {
            Child child{SourceOrigin::EscapeToken(name), true, name, 0};
            (!field.empty() && (name == field || Contains(member, field)) ? first : rest).push_back(child);
        }
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) {
            Child child{std::to_string(i), false, {}, i};
            (!field.empty() && Contains(value[i], field) ? first : rest).push_back(child);
        }
    }
    // The others are still tried, since the reason may name no field or one that the value does
    // not hold.
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

}  // namespace

std::string RecordBlame::FieldOf(const std::string& reason) {
    const size_t start = reason.find("field \"");
    if (start == std::string::npos) return {};
    // The searched prefix is seven characters long: in 'field "_goalTurn" is' the name starts at 7
    // and its closing quote is at 16.
    const size_t from = start + 7;
    const size_t end = reason.find('"', from);
    return end == std::string::npos ? std::string() : reason.substr(from, end - from);
}

// The result is empty both when the value reads and when no single removal from the top level
// changes the reason.
std::string RecordBlame::Locate(const nlohmann::json& value, const Reader& read) {
    const std::optional<std::string> reason = read(value);
    if (!reason) return {};
    const std::string field = FieldOf(*reason);
    std::string pointer;
    while (true) {
        const nlohmann::json& node = value.at(nlohmann::json::json_pointer(pointer));
        bool descended = false;
        for (const Child& child : Children(node, field)) {
            // Each trial starts from the full value, so removals do not add up and the pointer
            // still resolves in the copy.
            nlohmann::json trial = value;
            nlohmann::json& parent = trial.at(nlohmann::json::json_pointer(pointer));
            if (child.isKey) {
                parent.erase(child.key);
            } else {
                parent.erase(child.index);
            }
            const std::optional<std::string> outcome = read(trial);
            // A different reason counts like a success, because with this fault gone the reader
            // may stop at another one.
            if (!outcome || *outcome != *reason) {
                pointer += "/" + child.token;
                descended = true;
                break;
            }
        }
        // Scalars and empty containers have no children, so the descent ends there at the latest.
        if (!descended) return pointer;
    }
}

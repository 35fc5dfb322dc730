#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/Log.h"

// Reading the readable (JSON) form of the stage data records. A field that is absent keeps the
// value it has; a field of the wrong type, or out of the range that its place in the binary
// record can carry, fails the read (logged once with the field's name). The field names are the
// C++ field names.
namespace RecordJson {

// Value ranges of the binary fields. A byte of 255 reads back as -1, so a byte field carries
// -1 to 254.
inline constexpr int kByteMin = -1;
inline constexpr int kByteMax = 254;
inline constexpr int kShortMin = -32768;
inline constexpr int kShortMax = 32767;
inline constexpr int kIntMin = -2147483647 - 1;
inline constexpr int kIntMax = 2147483647;
// Longest text a 16-bit byte count carries.
inline constexpr size_t kMaxTextBytes = 32767;

inline bool Fail(const char* key, const char* why) {
    engine::Log::Warning("stage record JSON: field \"", key, "\" ", why);
    return false;
}

// An integer of the JSON value inside [min, max].
inline bool IntIn(const nlohmann::json& value, int min, int max, int& out) {
    if (!value.is_number_integer()) return false;
    if (value.is_number_unsigned() && value.get<unsigned long long>() > static_cast<unsigned long long>(max))
        return false;
    const auto v = value.get<long long>();
    if (v < min || v > max) return false;
    out = static_cast<int>(v);
    return true;
}

inline bool Int(const nlohmann::json& json, const char* key, int min, int max, int& out) {
    if (!json.is_object()) return Fail(key, "has no enclosing object");
    const auto it = json.find(key);
    if (it == json.end()) return true;
    if (!IntIn(*it, min, max, out)) return Fail(key, "is not an integer in range");
    return true;
}

template <class E>
bool EnumValue(const nlohmann::json& json, const char* key, int min, int max, E& out) {
    int value = static_cast<int>(out);
    if (!Int(json, key, min, max, value)) return false;
    out = static_cast<E>(value);
    return true;
}

inline bool Bool(const nlohmann::json& json, const char* key, bool& out) {
    if (!json.is_object()) return Fail(key, "has no enclosing object");
    const auto it = json.find(key);
    if (it == json.end()) return true;
    if (!it->is_boolean()) return Fail(key, "is not a bool");
    out = it->get<bool>();
    return true;
}

inline bool Text(const nlohmann::json& json, const char* key, std::string& out) {
    if (!json.is_object()) return Fail(key, "has no enclosing object");
    const auto it = json.find(key);
    if (it == json.end()) return true;
    if (!it->is_string()) return Fail(key, "is not a text");
    const auto& text = it->get_ref<const std::string&>();
    if (text.size() > kMaxTextBytes) return Fail(key, "is too long");
    out = text;
    return true;
}

inline bool TextList(const nlohmann::json& json, const char* key, size_t maxCount,
                     std::vector<std::string>& out) {
    if (!json.is_object()) return Fail(key, "has no enclosing object");
    const auto it = json.find(key);
    if (it == json.end()) return true;
    if (!it->is_array()) return Fail(key, "is not a list");
    if (it->size() > maxCount) return Fail(key, "has too many entries");
    std::vector<std::string> items;
    for (const auto& element : *it) {
        if (!element.is_string()) return Fail(key, "holds a value that is not a text");
        if (element.get_ref<const std::string&>().size() > kMaxTextBytes)
            return Fail(key, "holds a text too long");
        items.push_back(element.get<std::string>());
    }
    out = std::move(items);
    return true;
}

inline bool IntList(const nlohmann::json& json, const char* key, int min, int max, size_t maxCount,
                    std::vector<int>& out) {
    if (!json.is_object()) return Fail(key, "has no enclosing object");
    const auto it = json.find(key);
    if (it == json.end()) return true;
    if (!it->is_array()) return Fail(key, "is not a list");
    if (it->size() > maxCount) return Fail(key, "has too many entries");
    std::vector<int> items;
    for (const auto& element : *it) {
        int value = 0;
        if (!IntIn(element, min, max, value))
            return Fail(key, "holds a value that is not an integer in range");
        items.push_back(value);
    }
    out = std::move(items);
    return true;
}

// The list under key, or null when absent; fails when present and not a list.
inline const nlohmann::json* List(const nlohmann::json& json, const char* key, size_t maxCount, bool& ok) {
    ok = true;
    if (!json.is_object()) {
        ok = Fail(key, "has no enclosing object");
        return nullptr;
    }
    const auto it = json.find(key);
    if (it == json.end()) return nullptr;
    if (!it->is_array()) {
        ok = Fail(key, "is not a list");
        return nullptr;
    }
    if (it->size() > maxCount) {
        ok = Fail(key, "has too many entries");
        return nullptr;
    }
    return &*it;
}

}  // namespace RecordJson

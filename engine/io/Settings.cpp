/*
 * Looks up settings in one JSON tree by splitting a dotted key and walking down an object per
 * segment. Getters share Find and differ in which JSON types they accept; Set walks the same way
 * but builds the objects it lacks. A second path serves logging: DescribeForLog copies the tree
 * and Redact masks the copy, using the same segment test as IsSecret. The secret names are kept
 * apart from the values, so a Load replaces the tree and leaves the marks in place.
 */
#include "engine/io/Settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"

namespace engine::io {

namespace {

// Splits "a.b.c"; empty when the key is empty or has an empty segment.
std::vector<std::string_view> SplitKey(std::string_view key) {
    // The segments are views into `key` and are valid only as long as its characters. "a.b" gives
    // two; "a..b", ".a" and "a." each give none.
    std::vector<std::string_view> segments;
    for (;;) {
        const auto dot = key.find('.');
        const auto segment = key.substr(0, dot);
        if (segment.empty()) return {};
        segments.push_back(segment);
        if (dot == std::string_view::npos) return segments;
        key.remove_prefix(dot + 1);
    }
}

std::string_view LastSegment(std::string_view key) {
    const auto dot = key.rfind('.');
    return dot == std::string_view::npos ? key : key.substr(dot + 1);
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char may hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::optional<std::int64_t> AsInt64(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(unsignedValue);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    // Whole floats count as integers: 3.0 gives 3, while 3.5 gives no value. The range is tested
    // before the cast, which is undefined for a number that does not fit; -2^63 still fits, 2^63
    // does not.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 2^63 is exactly representable; anything at or above it does not fit.
        if (!std::isfinite(number) || std::trunc(number) != number || number < -9223372036854775808.0 ||
            number >= 9223372036854775808.0) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(number);
    }
    return std::nullopt;
}

}  // namespace

Settings::Settings() : values_(nlohmann::json::object()), secretSegments_{"stageKey", "stageIv"} {}

bool Settings::Load(const std::filesystem::path& path) {
    const auto text = ReadFile(path);
    if (!text) {
        Log::Warning("settings: could not read ", path,
                     " (missing or unreadable); keeping the current values");
        return false;
    }
    // Parsed into a local first, so `values_` is replaced only once the content has passed both
    // tests below.
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded()) {
        Log::Warning("settings: ", path, " is not valid JSON; keeping the current values");
        return false;
    }
    if (!parsed.is_object()) {
        Log::Warning("settings: ", path, " does not hold a JSON object; keeping the current values");
        return false;
    }
    values_ = std::move(parsed);
    loaded_ = true;
    Log::Info("settings: loaded ", path);
    return true;
}

bool Settings::LoadPackaged() {
    return Load(Folders::PackagedPath() / "settings.json");
}

// Returns null for a malformed key as well as for a missing one. The pointer leads into `values_`
// and must not be kept across a Set or Load.
const nlohmann::json* Settings::Find(std::string_view key) const {
    const auto segments = SplitKey(key);
    if (segments.empty()) return nullptr;
    const nlohmann::json* node = &values_;
    for (const auto segment : segments) {
        // A key that goes on past a plain value or an array finds nothing: with {"a": 5}, "a.b" is
        // missing.
        if (!node->is_object()) return nullptr;
        const auto it = node->find(std::string(segment));
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

std::string Settings::GetString(std::string_view key, std::string_view def) const {
    const auto* value = Find(key);
    return value && value->is_string() ? value->get<std::string>() : std::string(def);
}

std::int64_t Settings::GetInt(std::string_view key, std::int64_t def) const {
    const auto* value = Find(key);
    return value ? AsInt64(*value).value_or(def) : def;
}

double Settings::GetDouble(std::string_view key, double def) const {
    const auto* value = Find(key);
    // Integers are accepted too, so a setting written as 2 reads as 2.0.
    return value && value->is_number() ? value->get<double>() : def;
}

bool Settings::GetBool(std::string_view key, bool def) const {
    const auto* value = Find(key);
    return value && value->is_boolean() ? value->get<bool>() : def;
}

bool Settings::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

void Settings::Set(std::string_view key, nlohmann::json value) {
    const auto segments = SplitKey(key);
    if (segments.empty()) {
        Log::Warning("settings: ignoring a value for the malformed key '", key, "'");
        return;
    }
    nlohmann::json* node = &values_;
    for (const auto segment : segments) {
        // With {"a": 5}, setting "a.b" to 1 drops the 5 and gives {"a": {"b": 1}}. A key that is
        // new to the tree starts as null from operator[] and becomes an object here on the next
        // round.
        if (!node->is_object()) *node = nlohmann::json::object();
        node = &(*node)[std::string(segment)];
    }
    *node = std::move(value);
}

void Settings::MarkSecret(std::string_view key) {
    // Only the last segment counts: marking "servers.alpha" hides each "alpha", wherever it sits
    // in the tree.
    const auto segment = LastSegment(key);
    if (!segment.empty()) secretSegments_.emplace(segment);
}

bool Settings::IsSecret(std::string_view key) const {
    return IsSecretSegment(LastSegment(key));
}

bool Settings::IsSecretSegment(std::string_view segment) const {
    // Marked names match exactly, case included; the words below match anywhere in the lowered
    // segment, so "authToken" is secret without a mark.
    if (secretSegments_.find(segment) != secretSegments_.end()) return true;
    const std::string lower = Lower(segment);
    for (const std::string_view word : {"token", "password", "secret"}) {
        if (lower.find(word) != std::string::npos) return true;
    }
    return false;
}

void Settings::Redact(nlohmann::json& node) const {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (IsSecretSegment(it.key())) {
                // Replaces the whole value, so an object or array under a secret key disappears
                // along with everything in it.
                it.value() = "***";
            } else {
                Redact(it.value());
            }
        }
    } else if (node.is_array()) {
        // Elements have no key of their own; the recursion is there for objects inside the array,
        // such as a list of servers that each hold a password.
        for (auto& element : node)
            Redact(element);
    }
}

std::string Settings::DescribeForLog() const {
    // Redact overwrites in place, so it has to work on a copy or the real values would be lost.
    nlohmann::json copy = values_;
    Redact(copy);
    // An indent of -1 keeps the output on one line, and invalid UTF-8 is replaced where the
    // default handler would throw.
    return copy.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Settings& Settings::Global() {
    static Settings settings;
    return settings;
}

void Settings::ResetForTests() {
    // Assigns into the same object, so references from Global() stay valid; added secret marks and
    // the loaded flag are reset along with the values.
    Global() = Settings();
}

}  // namespace engine::io

#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

namespace engine::io {

// The game's settings: one JSON object, read from `settings.json` in the packaged assets unless
// another file is given, looked up by dotted key ("servers.alpha"). A getter returns its default
// when the key is missing or holds another type. Values under secret keys never reach the log:
// a key is secret when its last segment was marked (stageKey and stageIv are from the start) or
// contains "token", "password" or "secret" in any case.
class Settings {
public:
    Settings();

    // Replaces the values with the file's. False (logged, values kept) when the file is missing,
    // unreadable, not JSON or not an object.
    bool Load(const std::filesystem::path& path);
    // Load() of `settings.json` in the packaged assets folder.
    bool LoadPackaged();
    // True once a Load succeeded.
    bool Loaded() const { return loaded_; }

    std::string GetString(std::string_view key, std::string_view def = "") const;
    // Integers, and floats with a whole value, that fit an int64.
    std::int64_t GetInt(std::string_view key, std::int64_t def = 0) const;
    double GetDouble(std::string_view key, double def = 0.0) const;
    bool GetBool(std::string_view key, bool def = false) const;
    bool Has(std::string_view key) const;

    // Creates the intermediate objects, replacing anything on the way that is not an object.
    void Set(std::string_view key, nlohmann::json value);

    // Marks the last segment of `key` as secret wherever it appears.
    void MarkSecret(std::string_view key);
    bool IsSecret(std::string_view key) const;

    // The whole settings as one line of JSON with every secret value replaced by "***".
    std::string DescribeForLog() const;

    const nlohmann::json& Json() const { return values_; }

    static Settings& Global();
    // Returns the global settings to a fresh, empty state.
    static void ResetForTests();

private:
    const nlohmann::json* Find(std::string_view key) const;
    bool IsSecretSegment(std::string_view segment) const;
    void Redact(nlohmann::json& node) const;

    nlohmann::json values_;
    std::set<std::string, std::less<>> secretSegments_;
    bool loaded_ = false;
};

}  // namespace engine::io

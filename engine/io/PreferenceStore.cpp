/*
 * Holds the preferences as one JSON object in a process-wide state that is filled on first use and
 * written out through KeptFile. Getters and setters reach the state through Loaded(), which reads
 * the file once; setters and deletes only touch memory and raise `changed`. SaveChanges turns that
 * flag into a write. There is no locking, so calls from several threads need ordering by the
 * caller.
 */
#include "engine/io/PreferenceStore.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/io/Folders.h"
#include "engine/io/KeptFile.h"
#include "engine/io/Log.h"

namespace engine::io {

namespace {

struct PreferenceState {
    nlohmann::json values = nlohmann::json::object();
    std::filesystem::path file;
    bool loaded = false;
    bool changed = false;  // a value differs from what the file was last given
};

PreferenceState& State() {
    static PreferenceState state;
    return state;
}

// The way in for everything that needs the values. Load sets `loaded` even when it finds nothing
// good, so a damaged file is read and warned about once, not at each access.
PreferenceState& Loaded() {
    auto& state = State();
    if (!state.loaded) PreferenceStore::Load(PreferenceStore::FilePath());
    return state;
}

// The pointer leads into the held values and must not be kept across a setter, a delete or a Load.
const nlohmann::json* Find(std::string_view key) {
    auto& values = Loaded().values;
    const auto it = values.find(std::string(key));
    return it == values.end() ? nullptr : &*it;
}

std::optional<std::int64_t> AsInt64(const nlohmann::json& value) {
    // Unsigned goes first because is_number_integer() is true for it as well. 9223372036854775808
    // (2^63) would turn negative as an int64, so it gives no value.
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(unsignedValue);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return std::nullopt;
}

KeptFile File(const std::filesystem::path& file) {
    return KeptFile(file, "preferences");
}

// The kinds a getter tells apart: text, integer (signed or not, as the file reads it), float.
int Kind(const nlohmann::json& value) {
    if (value.is_string()) return 0;
    if (value.is_number_integer()) return 1;
    if (value.is_number_float()) return 2;
    return 3;
}

// Stores a value, noting a change only when it differs from the one held (kind included).
void Store(std::string_view key, nlohmann::json value) {
    auto& state = Loaded();
    const std::string name(key);
    const auto it = state.values.find(name);
    // JSON numbers compare equal across kinds, so 1 == 1.0 holds. Without the Kind test,
    // SetFloat(key, 1.0f) over a stored integer 1 would be dropped and GetFloat would go on
    // returning its default.
    if (it != state.values.end() && Kind(*it) == Kind(value) && *it == value) return;
    state.values[name] = std::move(value);
    // Stays set when a value goes from 5 to 6 and back to 5; KeptFile::Write then finds the same
    // bytes on disk and leaves the files alone.
    state.changed = true;
}

}  // namespace

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) {
    const auto* value = Find(key);
    return value && value->is_string() ? value->get<std::string>() : std::string(def);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Store(key, std::string(value));
}

int PreferenceStore::GetInt(std::string_view key, int def) {
    const auto* value = Find(key);
    if (!value) return def;
    const auto integer = AsInt64(*value);
    // The range is tested before the cast: a stored 3000000000 gives `def` here, while GetInt64
    // returns it.
    if (!integer || *integer < std::numeric_limits<int>::min() ||
        *integer > std::numeric_limits<int>::max()) {
        return def;
    }
    return static_cast<int>(*integer);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    SetInt64(key, value);
}

std::int64_t PreferenceStore::GetInt64(std::string_view key, std::int64_t def) {
    const auto* value = Find(key);
    if (!value) return def;
    return AsInt64(*value).value_or(def);
}

void PreferenceStore::SetInt64(std::string_view key, std::int64_t value) {
    Store(key, value);
}

float PreferenceStore::GetFloat(std::string_view key, float def) {
    const auto* value = Find(key);
    // A float widens to double exactly, so the cast back yields the very value that SetFloat was
    // given.
    return value && value->is_number_float() ? static_cast<float>(value->get<double>()) : def;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    Store(key, static_cast<double>(value));
}

bool PreferenceStore::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto& state = Loaded();
    // Deleting an unknown key changes nothing and so causes no write.
    if (state.values.erase(std::string(key)) > 0) state.changed = true;
}

void PreferenceStore::DeleteAll() {
    auto& state = Loaded();
    if (state.values.empty()) return;
    state.values = nlohmann::json::object();
    state.changed = true;
}

bool PreferenceStore::Save() {
    // Loaded() and not State(): a Save before any other use first reads the file, where it would
    // otherwise overwrite it with an empty object.
    auto& state = Loaded();
    // A failed write is tried again at the next change (or Save), not at every frame of a full
    // disk.
    state.changed = false;
    // Text that is not valid UTF-8 is written with replacement characters; the default handler
    // would throw.
    const std::string text = state.values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!File(state.file).Write(text + "\n")) {
        Log::Error("preferences: could not save to ", state.file, "; values are kept in memory");
        return false;
    }
    return true;
}

bool PreferenceStore::SaveChanges() {
    // Looks at State() directly, so a call each frame does not load a store that nobody has used.
    return !State().changed || Save();
}

bool PreferenceStore::HasChanges() {
    return State().changed;
}

bool PreferenceStore::Load(const std::filesystem::path& file) {
    auto& state = State();
    // The state is reset before the read, so unsaved changes are dropped and a failed load leaves
    // an empty store, not the previous values.
    state.file = file;
    state.loaded = true;
    state.changed = false;
    state.values = nlohmann::json::object();
    nlohmann::json parsed;
    // The file's shape: an object of texts and numbers, as the setters write it; anything else is
    // damaged, so the last good copy is read.
    const KeptFile::ReadResult read = File(file).Read([&parsed](std::string_view text) {
        // Parsing without exceptions turns bad JSON into a discarded value, which the check
        // rejects.
        parsed = nlohmann::json::parse(text, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) return false;
        for (const auto& [key, value] : parsed.items())
            if (!value.is_string() && !value.is_number()) return false;
        return true;
    });
    if (!read.ok()) return read.source == KeptFile::Source::Missing;
    // The check ran last on the accepted bytes, so `parsed` holds their content whether they came
    // from the file or its copy.
    state.values = std::move(parsed);
    return true;
}

std::filesystem::path PreferenceStore::FilePath() {
    auto& state = State();
    if (state.file.empty()) state.file = Folders::PersistentPath() / "prefs.json";
    return state.file;
}

void PreferenceStore::ResetForTests(const std::filesystem::path& file) {
    // `loaded` falls back to false, which makes the next access read again.
    State() = PreferenceState{};
    State().file = file;
}

}  // namespace engine::io

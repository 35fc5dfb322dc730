/*
 * Reads the build settings once, on first use, into a single instance and derives version numbers
 * from them. The accessors go through instance(), which fills the slot by Load when it is empty,
 * so changes such as LastVersionUp stay in memory for later callers until the slot is reset.
 */
#include "app/BuildSetting.h"

#include <array>
#include <utility>
#include <vector>

#include "core/Util.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"

namespace {

constexpr std::array<std::pair<SERVER, std::string_view>, 3> kServerTexts{{
    {SERVER::alpha, "alpha"},
    {SERVER::beta, "beta"},
    {SERVER::real, "real"},
}};

// Empty parts are kept and the result has at least one element: "1.2" gives two parts, "1..2"
// gives three with an empty middle, and an empty text gives one empty part. LastVersionUp can
// therefore fill up from there.
std::vector<std::string> SplitVersion(std::string_view version) {
    std::vector<std::string> parts;
    size_t begin = 0;
    for (size_t i = 0; i <= version.size(); ++i)
        if (i == version.size() || version[i] == '.') {
            parts.emplace_back(version.substr(begin, i - begin));
            begin = i + 1;
        }
    return parts;
}

}  // namespace

std::string_view ServerText(SERVER server) {
    for (const auto& [value, text] : kServerTexts)
        if (value == server) return text;
    return "alpha";
}

std::optional<SERVER> ServerFromText(std::string_view text) {
    for (const auto& [value, name] : kServerTexts)
        if (name == text) return value;
    return std::nullopt;
}

std::optional<BuildSetting>& BuildSetting::Slot() {
    static std::optional<BuildSetting> instance;
    return instance;
}

BuildSetting BuildSetting::Load() {
    const engine::io::Settings& settings = engine::io::Settings::Global();
    BuildSetting loaded;
    loaded.buildTime = settings.GetString("buildTime", loaded.buildTime);
    loaded.buildVersion = settings.GetString("buildVersion", loaded.buildVersion);
    loaded.useOffLineMode = settings.GetBool("useOffLineMode", loaded.useOffLineMode);
    const int64_t chapter = settings.GetInt("limitChapter", loaded.limitChapter);
    if (chapter >= INT32_MIN && chapter <= INT32_MAX) loaded.limitChapter = static_cast<int32_t>(chapter);
    // The key is tested first so that a missing target keeps the default silently, while a text
    // that names no server keeps it with a warning.
    if (settings.Has("buildTarget")) {
        const std::string target = settings.GetString("buildTarget");
        if (const std::optional<SERVER> server = ServerFromText(target))
            loaded.targetServer = *server;
        else
            engine::Log::Warning("unknown build target '", target, "'; using ",
                                 ServerText(loaded.targetServer));
    }
    return loaded;
}

BuildSetting& BuildSetting::instance() {
    std::optional<BuildSetting>& slot = Slot();
    if (!slot) slot = Load();
    return *slot;
}

std::string BuildSetting::GetBuildVersion() {
    return instance().buildVersion;
}

std::string BuildSetting::GetBuildTime() {
    return instance().buildTime;
}

int32_t BuildSetting::GetAndroidVersionCode() {
    const BuildSetting& settings = instance();
    if (settings.targetServer != SERVER::real) return 989;
    // With target real, "1.2.3" gives 10000 + 200 + 3 = 10203. The remainders keep each field to
    // two digits, so "1.2.103" gives 10203 as well.
    const std::vector<std::string> parts = SplitVersion(settings.buildVersion);
    auto number = [&](size_t k) { return k < parts.size() ? Util::StringToInt(parts[k]) : 0; };
    const int64_t code = static_cast<int64_t>(number(0)) * 10000 + (number(1) % 100) * 100 + number(2) % 100;
    return static_cast<int32_t>(code);
}

void BuildSetting::LastVersionUp() {
    BuildSetting& settings = instance();
    std::vector<std::string> parts = SplitVersion(settings.buildVersion);
    while (parts.size() < 3)
        parts.emplace_back("0");
    const int64_t patch = static_cast<int64_t>(Util::StringToInt(parts[2])) + 1;
    settings.buildVersion = parts[0] + "." + parts[1] + "." + std::to_string(patch);
}

void BuildSetting::ResetForTests() {
    Slot().reset();
}

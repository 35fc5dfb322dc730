#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The game server a build talks to. The request layer knows it as NetworkConnector::SERVER.
enum class SERVER : int { alpha = 0, beta = 1, real = 2 };

// Text form of a target ("alpha", "beta", "real"), from the one table of the enum.
std::string_view ServerText(SERVER server);
// The target of a text; nullopt for any other text.
std::optional<SERVER> ServerFromText(std::string_view text);

// The build settings: which version the client is, when it was built, which game server it
// targets, and two developer values. Read on first use from the settings ("buildVersion",
// "buildTime", "useOffLineMode", "limitChapter", "buildTarget"); keys that are missing or of
// another type keep the defaults below.
class BuildSetting {
public:
    std::string buildTime;
    std::string buildVersion = "0.1.0";
    bool useOffLineMode = true;
    int32_t limitChapter = -1;
    SERVER targetServer = SERVER::alpha;

    // The settings, loaded on first use and kept.
    static BuildSetting& instance();
    static std::string GetBuildVersion();
    static std::string GetBuildTime();

    // 989 when the target is not real; otherwise major × 10000 + (minor mod 100) × 100 +
    // (patch mod 100), each number read with the text-to-number rule.
    static int32_t GetAndroidVersionCode();
    // Raises the third number of the version by one (1.2.3 becomes 1.2.4); the first two are
    // copied as they stand and missing ones are filled with 0.
    static void LastVersionUp();

    // Forgets the loaded settings, so the next use reads them again (tests).
    static void ResetForTests();

private:
    static BuildSetting Load();
    static std::optional<BuildSetting>& Slot();
};

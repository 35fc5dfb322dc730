/*
 * Takes the key and IV from the command line first and turns to the settings file for whichever is
 * absent. Both lengths are checked before cipher is written, so a failed call leaves it as it was
 * and puts the reason in error.
 */
#include "tools/stagetool/StageCipher.h"

#include <filesystem>
#include <optional>

#include "engine/codec/Aes.h"
#include "engine/io/Folders.h"
#include "engine/io/Settings.h"

bool StageCipher::Resolve(const engine::io::CommandLine& commandLine, StageCipher& cipher,
                          std::string& error) {
    std::optional<std::string> key = commandLine.Value("key");
    std::optional<std::string> iv = commandLine.Value("iv");
    const std::optional<std::string> settingsFile = commandLine.Value("settings");
    const std::filesystem::path settingsPath = settingsFile
                                                   ? std::filesystem::path(*settingsFile)
                                                   : engine::io::Folders::PackagedPath() / "settings.json";
    // With both options given the settings file is never loaded, so it need not exist.
    if (!key || !iv) {
        engine::io::Settings settings;
        if (!settings.Load(settingsPath)) {
            error = "the settings file " + settingsPath.string() +
                    " cannot be read for \"stageKey\" and \"stageIv\" (pick one with --settings, or pass "
                    "--key and --iv)";
            return false;
        }
        if (!key) key = settings.GetString("stageKey");
        if (!iv) iv = settings.GetString("stageIv");
    }
    const std::string origin = settingsPath.string();
    // The length is that of the text as given, with no hex decoding before it, so a key written as
    // 32 hex digits is refused.
    if (key->size() != engine::codec::kAesKeySize) {
        error = "the stage key (--key, or \"stageKey\" of " + origin + ") is missing or not 16 bytes";
        return false;
    }
    if (iv->size() != engine::codec::kAesBlockSize) {
        error = "the stage IV (--iv, or \"stageIv\" of " + origin + ") is missing or not 16 bytes";
        return false;
    }
    cipher.key = std::move(*key);
    cipher.iv = std::move(*iv);
    return true;
}

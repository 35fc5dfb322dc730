#pragma once

#include <string>

#include "engine/io/CommandLine.h"

// The key and IV of the stage data file, which are settings: "stageKey" and "stageIv" of the
// settings file (--settings FILE, else settings.json of the packaged assets), each replaced by
// --key and --iv when given. They are secrets: no message here or in the tool shows them.
class StageCipher {
public:
    std::string key;
    std::string iv;

    // False, with a reason that names the setting but never its value, when the settings file
    // is needed and cannot be read, or when the key or IV is not 16 bytes.
    static bool Resolve(const engine::io::CommandLine& commandLine, StageCipher& cipher, std::string& error);
};

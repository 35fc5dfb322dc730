#pragma once

#include <string>
#include <string_view>

// The setting file's bytes, the same on the server and on the device: one zlib stream whose
// inflated data is one long UTF-8 string (an int32 little-endian byte count, then the bytes):
// the setting data's JSON text.
class SettingFile {
public:
    static std::string Encode(std::string_view settingText);
    // The text; empty when the bytes are missing, not a whole zlib stream, or cut short.
    static std::string Decode(std::string_view bytes);
};

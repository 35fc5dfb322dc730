#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One bundle file of a patch list.
struct stFileInfo {
    std::string _strFileName;    // relative to the patch folder, '/' separated; the key
    std::string _fileSize;       // bytes, decimal
    std::string _lastWriteTime;  // UTC "yyMMddHHmmss", compared as a decimal int64
    std::string SubToString() const { return _strFileName + " / " + _lastWriteTime + " / size " + _fileSize; }
    bool operator==(const stFileInfo&) const = default;
};

// A patch list: {"_version", "_lastMapID", "_lstLocalPatch": [entries]}.
struct SaveInfo {
    std::string _version;
    int32_t _lastMapID = 0;
    std::vector<stFileInfo> _lstLocalPatch;

    // Reads the first line of a patch-list file (a leading byte-order mark is skipped). Nothing
    // (and why) when it is not such a record or an entry's name is not a key path (the whole
    // list is refused). An empty first line is an empty list.
    static std::optional<SaveInfo> Read(std::string_view bytes, std::string* why = nullptr);
    // The file's bytes: a UTF-8 byte-order mark, one line of JSON and a line end.
    std::string Write() const;
    // The highest lobby map number among the entries under "spine/lobby/" (0 without any).
    static int32_t LastMapID(const std::vector<stFileInfo>& entries);
};

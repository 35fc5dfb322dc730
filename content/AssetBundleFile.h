#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/ContentAsset.h"

// The container of one bundle: an index, then the bytes.
//
//   "CPAB"  int32 format version (1)  int32 entry count
//   per entry: UTF-8 name (int16 count), kind byte (1 PNG, 2 WAV, 3 JSON, 4 object), int32 size
//   the entries' bytes, in index order, and nothing after them
//
// Little-endian, written and read with DataReader. An object entry's bytes are the JSON
// {"builder": key, "data": ...}. Names are plain asset keys (the manifest's entry is
// "AssetBundleManifest"), each once. Reading checks everything: the index against the bytes,
// each PNG and WAV by its header, each JSON text, each builder name; any fault refuses the whole
// bundle with the reason.
class AssetBundleFile {
public:
    static constexpr int kVersion = 1;
    static constexpr int kMaxEntries = 65536;

    static std::string Write(const std::vector<ContentAsset>& entries);
    static std::optional<ContentAssetMap> Read(std::string_view bytes, std::string* why = nullptr);
};

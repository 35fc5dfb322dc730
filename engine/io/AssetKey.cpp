/*
 * Judges names by their characters alone, without touching the file system. The path form cuts at
 * each '/' and puts every part through the single-key test.
 */
#include "engine/io/AssetKey.h"

namespace engine::io {

bool IsAssetKey(std::string_view name, bool allowSpaces) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.' || (allowSpaces && c == ' ');
        if (!ok) return false;
    }
    return true;
}

bool IsAssetKeyPath(std::string_view name) {
    if (name.empty() || name.size() > 512) return false;
    size_t start = 0;
    while (true) {
        const size_t slash = name.find('/', start);
        const std::string_view part =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        // A leading, trailing or doubled '/' gives an empty part, which is refused here: "a//b"
        // fails at its second part. Spaces are refused too, since allowSpaces stays false.
        if (!IsAssetKey(part)) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace engine::io

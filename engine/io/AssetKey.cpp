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

}  // namespace engine::io

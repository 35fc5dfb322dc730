/*
 * Filters the effect type names into one shared list, which both public methods read, so an index
 * from the lookup is also a position in the returned copy.
 */
#include <algorithm>

#include "fx/EffectType.h"
#include "worldmap/WorldMapUtil.h"

namespace {

const std::vector<std::string>& LobbyEffects() {
    // Built on the first call and reused afterwards, which keeps the indexes stable while the
    // program runs.
    static const std::vector<std::string> list = [] {
        std::vector<std::string> names;
        for (int value = 0; value < kEffectTypeCount; ++value) {
            const std::string_view name = EffectTypeName(static_cast<EffectType>(value));
            if (name.find("lobby") != std::string_view::npos || name.find("Lobby") != std::string_view::npos)
                names.emplace_back(name);
        }
        return names;
    }();
    return list;
}

}  // namespace

std::vector<std::string> WorldMapUtil::GetLobbyEffectList() {
    return LobbyEffects();
}

int WorldMapUtil::GetLobbyEffectIndex(const std::string& assetName) {
    const std::vector<std::string>& list = LobbyEffects();
    // The whole name must match, case included; a partial name gives -1.
    const auto it = std::find(list.begin(), list.end(), assetName);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

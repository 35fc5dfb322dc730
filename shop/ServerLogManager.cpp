#include "shop/ServerLogManager.h"

#include "core/ServerTag.h"

namespace {

constexpr std::string_view kBoosterCodes[] = {ServerTag::B_01_HAMMER, ServerTag::B_02_H_FIREWORK,
                                              ServerTag::B_03_V_FIREWORK, ServerTag::B_04_P_BRUSH,
                                              ServerTag::B_05_SHUFFLE};
constexpr std::string_view kStartItemCodes[] = {ServerTag::S_01_LADYBUG, ServerTag::S_02_RANDOM_FORK,
                                                ServerTag::S_03_LIGHTNINGBALL, ServerTag::S_04_SQUEEZER};

}  // namespace

void ServerLogManager::InitIngameLog() {
    _ladybugMakeCount = 0;
    _rowForkMakeCount = 0;
    _columnForkMakeCount = 0;
    _lightningballMakeCount = 0;
    _squeezerMakeCount = 0;
    _dicGameItemCount.clear();
    for (std::string_view code : kBoosterCodes)
        _dicGameItemCount[std::string(code)] = 0;
    for (std::string_view code : kStartItemCodes)
        _dicGameItemCount[std::string(code)] = 0;
}

void ServerLogManager::UsedGameItemItem(const std::string& itemCode) {
    ++_dicGameItemCount[itemCode];
}

int ServerLogManager::GetGameItemCount(const std::string& itemCode) const {
    const auto found = _dicGameItemCount.find(itemCode);
    return found == _dicGameItemCount.end() ? 0 : found->second;
}

int ServerLogManager::GetUseBoosterItemCount() const {
    int total = 0;
    for (std::string_view code : kBoosterCodes)
        total += GetGameItemCount(std::string(code));
    return total;
}

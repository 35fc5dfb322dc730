/*
 * Turns a save file kind into its name by indexing a table with the enum's number, so the table
 * must keep the enum's order.
 */
#include "core/SaveFileType.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 10> kNames = {
    "Player",
    "Friends",
    "Guests",
    "Mails",
    "StageProcess",
    "EventStageData",
    "StarRewardData",
    "TournamentRankData",
    "NoticeNoviewTimeData",
    "DecoNotiData",
};

}  // namespace

std::string_view SaveFileTypeName(SaveFileType kind) {
    const int value = static_cast<int>(kind);
    if (value < 0 || value >= static_cast<int>(kNames.size())) return {};
    return kNames[static_cast<size_t>(value)];
}

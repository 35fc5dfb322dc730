#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/codec/JsonRecord.h"

// One star-league ranking row.
struct SaveTournamentRank {
    int32_t num = 0;
    std::string user_id;
    int32_t star = 0;
    int32_t head_stage = 0;
    int32_t time = 0;
    std::string playform;
    std::string nickname;

    bool operator==(const SaveTournamentRank&) const = default;
};
CODEC_RECORD(SaveTournamentRank, num, user_id, star, head_stage, time, playform, nickname)

// Kind TournamentRankData: the row's `num` in decimal to the row. A JSON object keeps no order,
// so the ranking is rebuilt in ascending `num`, the order the server ranks in.
struct SaveTournamentDictionary {
    std::map<std::string, SaveTournamentRank> items;

    bool operator==(const SaveTournamentDictionary&) const = default;
};
CODEC_RECORD(SaveTournamentDictionary, items)

#pragma once

#include <string_view>

// The kinds of per-user save file. Only StageProcess, TournamentRankData, NoticeNoviewTimeData
// and DecoNotiData are written and read; the others have names and records but no file.
enum class SaveFileType : int {
    Player = 0,
    Friends = 1,
    Guests = 2,
    Mails = 3,
    StageProcess = 4,
    EventStageData = 5,
    StarRewardData = 6,
    TournamentRankData = 7,
    NoticeNoviewTimeData = 8,
    DecoNotiData = 9,
};

// The member name; the empty text for a value outside the enum.
std::string_view SaveFileTypeName(SaveFileType kind);

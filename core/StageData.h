#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "board/StageFormat.h"
#include "board/StageInfo.h"
#include "core/DataReader.h"

// One stage of the stage list: its place and number, what the lobby needs of its definition,
// and a private copy of its whole record body for the board engine.
//
// A record body starts with a marker byte. A marker of 2 is followed by an int32 record version,
// an int32 sub-stage count and the first sub-stage's lead byte; any other marker is itself the
// first sub-stage's lead byte. The first sub-stage's stage definition follows (the whole body
// is written by StageRecord::Write).
class StageData {
public:
    static constexpr int kWrappedMarker = 2;

    StageData(int sequence, int stageNum) : stageSequence(sequence), stageNum(stageNum) {}

    // Reads the lobby part of a body of `size` bytes from the reader's position and keeps a copy
    // of the body; the reader is left at the body's end. The definition is read under the given
    // versions (a wrapped record's own record version replaces format's), or without them under
    // those the manager holds. False when the body runs past the end of the data or its lobby
    // part cannot be read.
    bool LoadLobbyData(DataReader& reader, int size);
    bool LoadLobbyData(DataReader& reader, int size, const StageFormat& format);
    // The same, keeping the body as a range of bytes that `owner` keeps alive (the reader must
    // read them); the copy is made on the first GetPhaseReader.
    bool LoadLobbyData(DataReader& reader, int size, const StageFormat& format,
                       std::shared_ptr<const void> owner);
    // The copy of the record body, from its marker byte, rewound to 0.
    DataReader* GetPhaseReader() {
        if (_bodyOwner) TakeBody();
        return &_phaseReader;
    }
    bool IsEmpty() const { return false; }
    // Makes a used entry the same as a new StageData(sequence, stageNum), keeping the capacity
    // of its lists for the next lobby read (the manager reuses the entries of the list it
    // replaces).
    void Reuse(int sequence, int stageNum);
    // Lets go of the body (the range and what keeps it alive, or the copy).
    void ReleaseBody();
    int chapterNum() const { return stageNum / 100; }

    // The head of a wrapped body as LoadLobbyData reads it (the stage definition follows).
    static void WriteBodyHead(DataReader& writer, int recordVersion, int subStageCount, int stageTag);

    int stageSequence = -1;
    int stageNum = -1;
    bool isChampionLeagueStage = false;
    GameMode eGameMode = GameMode::GAMEMODE_NORMAL;
    std::vector<int> gradeScoreVec;
    StageInfo stageInfo;

private:
    bool ReadLobbyPart(std::string_view body, const StageFormat& format);
    void TakeBody();

    DataReader _phaseReader;
    // While set, the body is still the range _body of bytes it keeps alive.
    std::shared_ptr<const void> _bodyOwner;
    std::string_view _body;
};

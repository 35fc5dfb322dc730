#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "board/StageFormat.h"
#include "board/StageInfo.h"
#include "core/DataReader.h"

// One stage of the stage list: its place and number, what the lobby needs of it (its game mode),
// and its whole record body for the board engine. Its definition (the first sub-stage's: goal,
// limit, grade scores, title, sub-stage rules) is read from the body when first asked for, so
// that loading the file does not build a definition for every stage.
//
// A record body starts with a marker byte. A marker of 2 is followed by an int32 record version,
// an int32 sub-stage count and the first sub-stage's lead byte; any other marker is itself the
// first sub-stage's lead byte. The first sub-stage's stage definition follows (the whole body
// is written by StageRecord::Write).
class StageData {
public:
    static constexpr int kWrappedMarker = 2;

    StageData(int sequence, int stageNum) : stageSequence(sequence), stageNum(stageNum) {}

    // Reads the lobby part (the record head and the game mode) of a body of `size` bytes from the
    // reader's position and keeps a copy of the body; the reader is left at the body's end. The
    // definition will be read under the given versions (a wrapped record's own record version
    // replaces format's), or without them under those the manager holds. False when the body
    // runs past the end of the data or its lobby part cannot be read.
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

    // The definition, read from the body the first time it is asked for. One that cannot be
    // read (a damaged body, or none) is not loaded: IsStageLoaded() is false and it holds no
    // grade scores.
    const StageInfo& stageInfo() const;
    StageInfo& stageInfo() { return const_cast<StageInfo&>(std::as_const(*this).stageInfo()); }
    // The definition's grade scores (empty when it cannot be read).
    const std::vector<int>& gradeScores() const { return stageInfo().GetGradeScoreVec(); }

    int stageSequence = -1;
    int stageNum = -1;
    bool isChampionLeagueStage = false;
    GameMode eGameMode = GameMode::GAMEMODE_NORMAL;

private:
    bool ReadLobbyPart(std::string_view body, const StageFormat& format);
    void TakeBody();
    std::string_view BodyBytes() const { return _bodyOwner ? _body : _phaseReader.Bytes(); }

    mutable StageInfo _stageInfo;
    // Whether _stageInfo was read from this body yet, where in the body the definition starts
    // and under which versions it is read.
    mutable bool _definitionRead = false;
    size_t _definitionAt = 0;
    StageFormat _format;

    DataReader _phaseReader;
    // While set, the body is still the range _body of bytes it keeps alive.
    std::shared_ptr<const void> _bodyOwner;
    std::string_view _body;
};

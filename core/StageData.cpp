#include "core/StageData.h"

bool StageData::LoadLobbyData(DataReader& reader, int size) {
    return LoadLobbyData(reader, size, StageFormat::Current());
}

bool StageData::LoadLobbyData(DataReader& reader, int size, const StageFormat& format) {
    if (size < 0 || static_cast<size_t>(size) > reader.Remaining()) return false;
    _bodyOwner.reset();
    _body = {};
    _phaseReader = DataReader(reader.ReadBytesView(static_cast<size_t>(size)));
    return ReadLobbyPart(_phaseReader.Bytes(), format);
}

bool StageData::LoadLobbyData(DataReader& reader, int size, const StageFormat& format,
                              std::shared_ptr<const void> owner) {
    if (size < 0 || static_cast<size_t>(size) > reader.Remaining()) return false;
    _body = reader.ReadBytesView(static_cast<size_t>(size));
    _bodyOwner = std::move(owner);
    _phaseReader = DataReader();
    return ReadLobbyPart(_body, format);
}

bool StageData::ReadLobbyPart(std::string_view bytes, const StageFormat& format) {
    // The lobby part is read from the body alone, so a definition reader never runs into the
    // next record.
    DataReader body = DataReader::Over(bytes);
    StageFormat own = format;
    if (body.ReadByte() == kWrappedMarker) {
        own.recordVersion = body.ReadInt();
        body.ReadInt();
        body.ReadByte();
    }
    const bool read = !body.overran() && stageInfo.LoadStageInfo(body, stageSequence, stageNum, false, own);
    eGameMode = stageInfo.eGameMode;
    gradeScoreVec = stageInfo.gradeScoreVec;
    return read && !body.overran();
}

void StageData::Reuse(int sequence, int number) {
    stageSequence = sequence;
    stageNum = number;
    isChampionLeagueStage = false;
    eGameMode = GameMode::GAMEMODE_NORMAL;
    gradeScoreVec.clear();
    stageInfo.Clear();
    ReleaseBody();
}

void StageData::ReleaseBody() {
    _bodyOwner.reset();
    _body = {};
    _phaseReader = DataReader();
}

void StageData::TakeBody() {
    _phaseReader = DataReader(_body);
    _bodyOwner.reset();
    _body = {};
}

void StageData::WriteBodyHead(DataReader& writer, int recordVersion, int subStageCount, int stageTag) {
    writer.WriteByte(kWrappedMarker);
    writer.WriteInt(recordVersion);
    writer.WriteInt(subStageCount);
    writer.WriteByte(stageTag);
}

/*
 * Reads a stage record in two steps: the head and game mode at load time, the full definition on
 * the first call of stageInfo. LoadLobbyData either copies the body or keeps a range of shared
 * bytes, and ReadLobbyPart notes where the definition starts and under which versions to read it.
 * Until then the body has to stay in place, so a ReleaseBody before the first stageInfo leaves
 * nothing to read.
 */
#include "core/StageData.h"

#include <algorithm>

#include "engine/io/Log.h"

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
        // A wrapped head takes 1 + 4 + 4 + 1 bytes, so the definition starts at 10; without the
        // wrapper it starts at 1.
        own.recordVersion = body.ReadInt();
        body.ReadInt();
        body.ReadByte();
    }
    _definitionRead = false;
    _definitionAt = body.Position();
    _format = own;
    // The definition starts with its game mode.
    const int mode = body.ReadByte();
    if (body.overran()) return false;
    eGameMode = static_cast<GameMode>(mode);
    return true;
}

const StageInfo& StageData::stageInfo() const {
    if (_definitionRead) return _stageInfo;
    // Set before reading, so a damaged body is tried and logged once, not on each call.
    _definitionRead = true;
    const std::string_view bytes = BodyBytes();
    DataReader body = DataReader::Over(bytes.substr(std::min(_definitionAt, bytes.size())));
    _stageInfo.Clear();
    if (bytes.empty() || !_stageInfo.LoadStageInfo(body, stageSequence, stageNum, false, _format) ||
        body.overran()) {
        engine::Log::Error("Stage ", stageNum, ": its definition cannot be read from its record");
        _stageInfo.Clear();
    }
    return _stageInfo;
}

void StageData::Reuse(int sequence, int number) {
    stageSequence = sequence;
    stageNum = number;
    isChampionLeagueStage = false;
    eGameMode = GameMode::GAMEMODE_NORMAL;
    _stageInfo.Clear();
    _definitionRead = false;
    _definitionAt = 0;
    ReleaseBody();
}

void StageData::ReleaseBody() {
    _bodyOwner.reset();
    _body = {};
    _phaseReader = DataReader();
}

void StageData::TakeBody() {
    // The copy comes first: _body points into bytes that may be freed as soon as the owner is let
    // go.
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

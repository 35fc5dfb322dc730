#include "core/StageData.h"

bool StageData::LoadLobbyData(DataReader& reader, int size) {
    return LoadLobbyData(reader, size, StageFormat::Current());
}

bool StageData::LoadLobbyData(DataReader& reader, int size, const StageFormat& format) {
    if (size < 0 || static_cast<size_t>(size) > reader.Remaining()) return false;
    _phaseReader = DataReader(reader.ReadBytesView(static_cast<size_t>(size)));

    // The lobby part is read from the copy, so a definition reader never runs into the next
    // record.
    DataReader& body = _phaseReader;
    StageFormat own = format;
    if (body.ReadByte() == kWrappedMarker) {
        own.recordVersion = body.ReadInt();
        body.ReadInt();
        body.ReadByte();
    }
    const bool read = !body.overran() && stageInfo.LoadStageInfo(body, stageSequence, stageNum, false, own);
    eGameMode = stageInfo.eGameMode;
    gradeScoreVec = stageInfo.gradeScoreVec;
    const bool intact = read && !body.overran();
    body.SetPosition(0);
    body.ClearOverran();
    return intact;
}

void StageData::WriteBodyHead(DataReader& writer, int recordVersion, int subStageCount, int stageTag) {
    writer.WriteByte(kWrappedMarker);
    writer.WriteInt(recordVersion);
    writer.WriteInt(subStageCount);
    writer.WriteByte(stageTag);
}

/*
 * Turns goal records, binary or JSON, into goal objects of the matching class and back. A kind
 * value picks the class through Create, then the new object's virtual reader fills in the rest, so
 * the kind has to be read first. Both readers answer null for input that fails, while an unknown
 * kind is no failure and gives the plain goal. The callback belongs to neither form and has to be
 * set again after reading.
 */
#include "missions/FinishInfo.h"

#include <typeinfo>

#include "board/RecordJson.h"
#include "missions/DiceFinishInfo.h"
#include "missions/KillBossFinishInfo.h"
#include "missions/RemoveFinishInfo.h"
#include "missions/RemovePercentFinishInfo.h"
#include "missions/ScoreFinishInfo.h"

// Kinds 5 to 8 have names in Clear1Tag but no class here, so they fall to the default. The plain
// goal keeps no trace of the number: kind 7 read in is written back as 5.
std::unique_ptr<FinishInfo> FinishInfo::Create(int kind) {
    switch (kind) {
        case static_cast<int>(Clear1Tag::COMPLETE1_BLOCKPERCENT):
            return std::make_unique<RemovePercentFinishInfo>();
        case static_cast<int>(Clear1Tag::COMPLETE1_BLOCKCOUNT):
            return std::make_unique<RemoveFinishInfo>();
        case static_cast<int>(Clear1Tag::COMPLETE1_SAMENUMBER):
            return std::make_unique<DiceFinishInfo>();
        case static_cast<int>(Clear1Tag::COMPLETE1_KILLGUARDIAN):
            return std::make_unique<KillBossFinishInfo>();
        case static_cast<int>(Clear1Tag::COMPLETE1_SCORE):
            return std::make_unique<ScoreFinishInfo>();
        default:
            return std::make_unique<FinishInfo>();
    }
}

namespace {

// The class Create makes for a kind byte.
const std::type_info& ClassOf(int kind) {
    // Has to list the same pairs as Create. If the two differ, a spare of the wrong class could be
    // kept and would then read the body in another kind's layout.
    switch (kind) {
        case static_cast<int>(Clear1Tag::COMPLETE1_BLOCKPERCENT):
            return typeid(RemovePercentFinishInfo);
        case static_cast<int>(Clear1Tag::COMPLETE1_BLOCKCOUNT):
            return typeid(RemoveFinishInfo);
        case static_cast<int>(Clear1Tag::COMPLETE1_SAMENUMBER):
            return typeid(DiceFinishInfo);
        case static_cast<int>(Clear1Tag::COMPLETE1_KILLGUARDIAN):
            return typeid(KillBossFinishInfo);
        case static_cast<int>(Clear1Tag::COMPLETE1_SCORE):
            return typeid(ScoreFinishInfo);
        default:
            return typeid(FinishInfo);
    }
}

}  // namespace

std::unique_ptr<FinishInfo> FinishInfo::ReadFinishBlock(DataReader& pReader) {
    return ReadFinishBlock(pReader, nullptr);
}

std::unique_ptr<FinishInfo> FinishInfo::ReadFinishBlock(DataReader& pReader,
                                                        std::unique_ptr<FinishInfo> spare) {
    const int kind = pReader.ReadByte();
    std::unique_ptr<FinishInfo> goal;
    const FinishInfo* reusable = spare.get();
    if (reusable && typeid(*reusable) == ClassOf(kind)) {
        goal = std::move(spare);
        // The phase flag and the callback are not part of the block, so a reused goal would
        // otherwise carry over its old role and call its old listener.
        goal->_isPhaseMission = false;
        goal->_ccFinishMission = nullptr;
    } else {
        goal = Create(kind);
    }
    // Testing after the body also catches a missing kind byte. On failure the goal is destroyed, a
    // reused spare included, so the caller has neither.
    if (!goal->SetFinishInfo(pReader) || pReader.overran()) return nullptr;
    return goal;
}

void FinishInfo::WriteFinishBlock(DataReader& writer) const {
    writer.WriteByte(static_cast<int>(_finishInfoType));
    WriteFinishInfo(writer);
}

// The plain goal has no body: nothing is consumed, and an overrun from earlier reads still counts
// as failure.
bool FinishInfo::SetFinishInfo(DataReader& pReader) {
    return !pReader.overran();
}

void FinishInfo::SetFinishInfo(const FinishInfo&) {}

void FinishInfo::WriteFinishInfo(DataReader&) const {}

nlohmann::json FinishInfo::ToJson() const {
    return {{"_finishInfoType", static_cast<int>(_finishInfoType)}, {"_isPhaseMission", _isPhaseMission}};
}

std::unique_ptr<FinishInfo> FinishInfo::FromJson(const nlohmann::json& json) {
    int kind = static_cast<int>(Clear1Tag::COMPLETE1_NONE);
    if (!json.is_object()) {
        RecordJson::Fail("goal", "is not an object");
        return nullptr;
    }
    if (!RecordJson::Int(json, "_finishInfoType", RecordJson::kByteMin, RecordJson::kByteMax, kind))
        return nullptr;
    std::unique_ptr<FinishInfo> goal = Create(kind);
    // The call is virtual, so the class picked by the kind reads its own fields.
    if (!goal->ReadJsonFields(json)) return nullptr;
    return goal;
}

bool FinishInfo::ReadJsonFields(const nlohmann::json& json) {
    return RecordJson::Bool(json, "_isPhaseMission", _isPhaseMission);
}

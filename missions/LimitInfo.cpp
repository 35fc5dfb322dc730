/*
 * Turns limit blocks and their JSON form into limit objects and back. Both directions of reading
 * take the kind first, pick the class from it, and leave the remaining fields to that class's
 * virtual reader.
 */
#include "missions/LimitInfo.h"

#include <typeinfo>

#include "board/RecordJson.h"
#include "missions/TimeLimitInfo.h"
#include "missions/TurnLimitInfo.h"

std::unique_ptr<LimitInfo> LimitInfo::Create(int kind) {
    switch (kind) {
        case static_cast<int>(Clear2Tag::COMPLETE2_TURN):
            return std::make_unique<TurnLimitInfo>();
        case static_cast<int>(Clear2Tag::COMPLETE2_TIME):
            return std::make_unique<TimeLimitInfo>();
        default:
            return std::make_unique<LimitInfo>();
    }
}

namespace {

// The class Create makes for a kind byte.
const std::type_info& ClassOf(int kind) {
    // Must keep the same cases as Create; otherwise ReadLimitBlock would reuse an object of the
    // wrong class.
    switch (kind) {
        case static_cast<int>(Clear2Tag::COMPLETE2_TURN):
            return typeid(TurnLimitInfo);
        case static_cast<int>(Clear2Tag::COMPLETE2_TIME):
            return typeid(TimeLimitInfo);
        default:
            return typeid(LimitInfo);
    }
}

}  // namespace

std::unique_ptr<LimitInfo> LimitInfo::ReadLimitBlock(DataReader& pReader) {
    return ReadLimitBlock(pReader, nullptr);
}

std::unique_ptr<LimitInfo> LimitInfo::ReadLimitBlock(DataReader& pReader, std::unique_ptr<LimitInfo> spare) {
    const int kind = pReader.ReadByte();
    const LimitInfo* reusable = spare.get();
    // typeid compares the exact class, so a plain LimitInfo is not reused for a move limit. A
    // spare that does not match is freed on return.
    std::unique_ptr<LimitInfo> limit =
        reusable && typeid(*reusable) == ClassOf(kind) ? std::move(spare) : Create(kind);
    // On failure a reused spare is destroyed too, so the caller is left with neither object.
    if (!limit->SetLimitInfo(pReader) || pReader.overran()) return nullptr;
    return limit;
}

void LimitInfo::WriteLimitBlock(DataReader& writer) const {
    // Unknown kinds are not preserved: a block read with kind 7 becomes a no-limit object and is
    // written back as 2.
    writer.WriteByte(static_cast<int>(_limitType));
    WriteLimitInfo(writer);
}

bool LimitInfo::SetLimitInfo(DataReader& pReader) {
    return !pReader.overran();
}

void LimitInfo::WriteLimitInfo(DataReader&) const {}

nlohmann::json LimitInfo::ToJson() const {
    return {{"_limitType", static_cast<int>(_limitType)}};
}

std::unique_ptr<LimitInfo> LimitInfo::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        RecordJson::Fail("limit", "is not an object");
        return nullptr;
    }
    int kind = static_cast<int>(Clear2Tag::COMPLETE2_NONE);
    if (!RecordJson::Int(json, "_limitType", RecordJson::kByteMin, RecordJson::kByteMax, kind))
        return nullptr;
    std::unique_ptr<LimitInfo> limit = Create(kind);
    if (!limit->ReadJsonFields(json)) return nullptr;
    return limit;
}

#pragma once

#include <vector>

#include "missions/FinishInfo.h"
#include "missions/FinishRemoveCollect.h"

// Goal: remove given pieces. Body: exactly kTargetSlots target entries; the selected entries
// with a count other than 0 are kept, in file order.
class RemoveFinishInfo : public FinishInfo {
public:
    static constexpr int kTargetSlots = 4;

    RemoveFinishInfo() : FinishInfo(Clear1Tag::COMPLETE1_BLOCKCOUNT) {}
    std::unique_ptr<FinishInfo> Clone() const override { return std::make_unique<RemoveFinishInfo>(*this); }

    bool SetFinishInfo(DataReader& pReader) override;
    // Replaces the targets with those of another remove-pieces goal.
    void SetFinishInfo(const FinishInfo& other) override;
    // Writes the kept targets (at most kTargetSlots) and fills the other slots as unselected.
    void WriteFinishInfo(DataReader& writer) const override;
    nlohmann::json ToJson() const override;

    const std::vector<FinishRemoveCollect>& GetFinishRemoveCollectVec() const {
        return _finishRemoveCollectVec;
    }

    // Keys with a meaning of their own in the checks.
    static constexpr int kKeyIce = 4;        // ice layers removed
    static constexpr int kKeyIceAll = 5;     // iced pieces on view
    static constexpr int kKeyBadBlock = 83;  // bad blocks on view
    static constexpr int kKeyEater = 1020;   // counts the removals of 2001 too
    static constexpr int kKeyMonsterEater = 2001;
    static constexpr int kKeyFusion = 1130;  // the fusions of kinds 301 to 313, summed
    // A target's removals through read (a key's count): the fusion goal sums the fusion kinds.
    template <class Read>
    static int ReadTarget(int key, Read read) {
        if (key != kKeyFusion) return read(key);
        int fusions = 0;
        for (int kind = kFirstFusionKind; kind <= kLastFusionKind; ++kind)
            fusions += read(kind);
        return fusions;
    }
    static constexpr int kFirstFusionKind = 301;
    static constexpr int kLastFusionKind = 313;
    // A bad-block or iced-piece target reads this while none is left on view.
    static constexpr int kNoneOnView = 1000;

    using FinishInfo::CheckFinishInfo;
    using FinishInfo::GetMissionData;
    using FinishInfo::GetMissionIndex;
    using FinishInfo::GetRemainMissionLog;
    using FinishInfo::IsNeedWaitFinish;
    // Reached when every target's value has reached its count (an empty list at once).
    bool CheckFinishInfo(MissionBoard& board) override;
    // The goal is met but copies still fly to the panel or pieces still fall.
    bool IsNeedWaitFinish(MissionBoard& board) override;
    // "key-number|..." per target: the stage's bad blocks or iced pieces on view for 83 and 5,
    // else the target count.
    std::string GetMissionData(const MissionBoard* board) override;
    // The same parts with the number still to remove (at least 0) for the other keys.
    std::string GetRemainMissionLog(const MissionBoard* board) override;
    // The first target the piece still counts for (by the stage's counters); the eater target
    // takes a removed 2001 even when complete.
    int GetMissionIndex(const MissionBoard* board, CandyType type, ColorType color) override;
    bool IsMissionCandyType(CandyType type, ColorType color) override;
    bool IsMissionCandyType(CandyType type) override;

    std::vector<FinishRemoveCollect> _finishRemoveCollectVec;

protected:
    bool ReadJsonFields(const nlohmann::json& json) override;
};

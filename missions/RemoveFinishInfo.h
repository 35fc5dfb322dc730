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

    std::vector<FinishRemoveCollect> _finishRemoveCollectVec;

protected:
    bool ReadJsonFields(const nlohmann::json& json) override;
};

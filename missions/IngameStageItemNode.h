#pragma once

#include <array>
#include <string>

#include "core/ItemTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

namespace engine::ui {
class Button;
class Label;
class Sprite;
}  // namespace engine::ui

// One button of the booster bar (the children of "Pos/Item<n>").
struct IngameBottomItem {
    engine::Ref<engine::GameObject> _obj;
    engine::Ref<engine::ui::Button> _btnButton;
    engine::Ref<engine::ui::Label> _lblCount;
    engine::Ref<engine::ui::Sprite> _spItem;
    engine::Ref<engine::GameObject> _lock;
    engine::Ref<engine::GameObject> _pos;
};

// The booster bar under the board: five buttons (hammer, horizontal and vertical line, brush,
// shuffle), each showing the player's count or "+" and a lock until the head stage reaches the
// booster's unlock stage. A press checks the board may take a booster now, then opens the
// purchase popup (none held), the brush's colour picker, or the booster use panel.
class IngameStageItemNode : public engine::Component {
public:
    static constexpr const char* kObjectName = "IngameStageItemNode";
    static constexpr int kItemCount = 5;
    // Event runs never lock a booster.
    static constexpr int kEventStageStart = 100000;

    // Makes the bar's tree under parent, bound.
    static IngameStageItemNode* Build(engine::GameObject* parent);

    void AutoSetting();
    // Sets the locks from the head stage and the unlock table.
    void Init();
    void RefreshItemCount();
    void OnClickButtonItem(StageItemType type);
    void CallbackSendBuyItem(const std::string& itemCode);
    engine::Vector3 GetStageItemPos(StageItemType type) const;
    engine::GameObject* GetButtonObject(StageItemType type) const;
    void AutoRotation() {}

    void OnEnable() override;
    void OnDestroy() override;

    // The count label's text and the lock of a booster (1 to 5), for the runner and tests.
    std::string countText(StageItemType type) const;
    bool IsLocked(StageItemType type) const;
    // Whether the developer single-scene mode applies: boosters free, unlocked, no request
    // (never in a real build).
    static bool IsFreeMode();

private:
    const IngameBottomItem* Item(StageItemType type) const;

    std::array<IngameBottomItem, kItemCount> _arrItem;
    uint64_t _buyListener = 0;
    uint64_t _refreshListener = 0;
};

#include "missions/LineStageItem.h"

#include <algorithm>
#include <cstdlib>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "engine/scene/Trace.h"
#include "engine/ui/Tile.h"

void LineStageItem::LoadStateItem() {
    if (_objItem) return;
    engine::GameObject* look = engine::GameObject::Create("Item_fork_UpDown_01", gameObject());
    auto* tile = look->AddComponent<engine::ui::Tile>();
    tile->SetDimensions(70, 70);
    tile->mark = _type == StageItemType::StageItemType_DestroyWidth ? "line H" : "line V";
    tile->depth = 91;
    _objItem = look;
}

void LineStageItem::UseStageItem(bool /*success*/, FinishCallback callback) {
    _onFinishAction = std::move(callback);
    StageManager* manager = StageManager::PeekInstance();
    if (!manager || !manager->GetCurPhaseState()) return;
    manager->AddScore2(kScore);
    StartCoroutine(Fire());
}

engine::Routine LineStageItem::Fire() {
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) co_return;
    const bool horizontal = _type == StageItemType::StageItemType_DestroyWidth;
    const int count = horizontal ? phase->GetCandyRowCount() : phase->GetCandyColumnCount();
    const int centre = horizontal ? _row : _column;
    float latest = 0.0f;
    int hits = 0;
    for (int i = 0; i < count; ++i) {
        const int row = horizontal ? i : _row;
        const int column = horizontal ? _column : i;
        if (!horizontal && !phase->IsInEnableColumn(column)) continue;
        if (!phase->GetCandy(row, column)) continue;
        const float delay = kHitStep * static_cast<float>(std::abs(i - centre));
        manager->AddDelayRemoveVec(-1, row, column, nullptr, delay, false, true);
        latest = std::max(latest, delay);
        ++hits;
    }
    engine::Trace::Event("booster.line",
                         {{"horizontal", horizontal}, {"row", _row}, {"column", _column}, {"hits", hits}});
    co_await engine::WaitSeconds{latest + kHitStep};
    Finish();
}

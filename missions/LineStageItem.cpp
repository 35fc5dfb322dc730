/*
 * Shows a pooled line special as the booster's look and fires it on use. LoadStateItem fetches the
 * special and the idle effect, UseStageItem activates the special at the aimed cell, and its
 * completion callback leads to OnFinishStageItem, which releases it and ends the use.
 */
#include "missions/LineStageItem.h"

#include "board/GenerateCandyData.h"
#include "board/StageManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectType.h"
#include "pieces/LineDestroyerCandy.h"
#include "pieces/PieceFactory.h"

LineDestroyerCandy* LineStageItem::activeCandy() const {
    return _activeCandy.get();
}

void LineStageItem::LoadStateItem() {
    engine::GameObject* object = gameObject();
    // A special still held from an earlier opening is kept, so opening without a use takes no
    // second one from the pool.
    if (!_activeCandy) {
        const CandyType kind =
            IsHorizontal() ? CandyType::CandyType_WidthDestroyer : CandyType::CandyType_HeightDestroyer;
        // If the factory gives nothing or another class, the reference stays empty and
        // UseStageItem ends without firing.
        if (auto* candy = dynamic_cast<LineDestroyerCandy*>(PieceFactory::TakeCandy(kind))) {
            GenerateCandyData data;
            data.SetData(kind, ColorType::ColorType_None, _column, _row);
            candy->SetCandyData(data);
            candy->gameObject()->SetParent(object, false);
            candy->gameObject()->SetLocalPosition(engine::Vector3::Zero());
            _activeCandy = candy;
        }
    }
    if (LineDestroyerCandy* candy = _activeCandy.get()) {
        candy->gameObject()->SetActive(true);
        _objItem = candy->gameObject();
    }
    if (!_effectBoosterIdle)
        if (EffectManager* effects = EffectManager::GetInstance())
            // Kept for the booster object's life (shown at each opening, hidden at a use).
            _effectBoosterIdle = effects->PlayPoolEffect(EffectType::Item_fork_UpDown_01, object,
                                                         {0.0f, 0.0f, 1.0f}, "", 0, false, false);
    if (EffectControl* idle = _effectBoosterIdle.get()) {
        // One effect serves both directions: it is turned by -90 degrees for the horizontal line
        // and left upright for the vertical one.
        idle->gameObject()->SetLocalEulerAngles({0.0f, 0.0f, IsHorizontal() ? -90.0f : 0.0f});
        idle->gameObject()->SetActive(true);
    }
}

// Without a special the idle effect keeps its layer as well.
void LineStageItem::SpineDepth(int sortingOrder) {
    LineDestroyerCandy* candy = _activeCandy.get();
    if (!candy) return;
    candy->SetSrotOrder(sortingOrder);
    if (EffectControl* idle = _effectBoosterIdle.get()) idle->SetSortLayer(sortingOrder);
}

void LineStageItem::UseStageItem(bool /*success*/, FinishCallback callback) {
    // Stored before either path below can reach Finish.
    _onFinishAction = std::move(callback);
    StageManager* manager = StageManager::PeekInstance();
    if (!manager || !manager->GetCurPhaseState()) return;
    LineDestroyerCandy* candy = _activeCandy.get();
    if (EffectControl* idle = _effectBoosterIdle.get()) idle->gameObject()->SetActive(false);
    manager->AddScore2(kScore);
    engine::Trace::Event("booster.line",
                         {{"horizontal", IsHorizontal()}, {"row", _row}, {"column", _column}});
    if (!candy) {
        // No special could be made: nothing to fire, the use ends here.
        Finish();
        return;
    }
    // The cell is set again because the aim may have changed since LoadStateItem filled in the
    // candy data.
    candy->SetRow(_row);
    candy->SetColumn(_column);
    // The special may finish after this item is gone; the Ref then drops the callback.
    const engine::Ref<LineStageItem> self(this);
    candy->ActivateCandyNoScore([self](Candy*) {
        if (LineStageItem* item = self.get()) item->OnFinishStageItem();
    });
}

void LineStageItem::OnFinishStageItem() {
    LineDestroyerCandy* candy = _activeCandy.get();
    if (StageManager* manager = StageManager::PeekInstance(); manager && candy)
        manager->RemoveActivityCandy(candy);
    // The special goes back to its pool once fired; the next opening takes a new one.
    _activeCandy.reset();
    // Both references are cleared before Finish, so a reopening started from there takes a new
    // special.
    _objItem.reset();
    Finish();
}

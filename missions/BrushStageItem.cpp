/*
 * Plays a brush booster and recolours one aimed candy after a delay. SetColorType stores the
 * colour that the skin, the effect and the final paint all read, so it has to run before
 * UseStageItem. UseStageItem starts the visible part at once and leaves the board change to the
 * Paint coroutine, which looks the target up only when its wait is over.
 */
#include "missions/BrushStageItem.h"

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Trace.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/SoundManager.h"
#include "pieces/Candy.h"

namespace {
constexpr float kSoundDelay = 0.3f;
}

// A colour without a case yields an empty string, which UseStageItem takes as nothing to play.
const char* BrushStageItem::EffectOf(ColorType color) {
    switch (color) {
        case ColorType::ColorType_Green:
            return "Item_colorbrush_green";
        case ColorType::ColorType_Purple:
            return "Item_colorbrush_purple";
        case ColorType::ColorType_Red:
            return "Item_colorbrush_red";
        case ColorType::ColorType_Orenge:
            return "Item_colorbrush_pink";
        case ColorType::ColorType_Yellow:
            return "Item_colorbrush_rainbow";
        case ColorType::ColorType_Blue:
            return "Item_colorbrush_blue";
        default:
            return "";
    }
}

void BrushStageItem::LoadStateItem() {
    LoadAttackLook(kAsset);
}

void BrushStageItem::PlayIdle() {
    PlayIdleLook();
}

// The skin name is the prefix plus the enum's number, so a colour numbered 3 gives "brush_03". It
// is stored even when no skeleton exists yet, but it is applied only to one that does.
void BrushStageItem::SetColorType(ColorType color) {
    _selectColorType = color;
    _skinName = "brush_0" + std::to_string(static_cast<int>(color));
    if (auto* skeleton = _curAni.get()) skeleton->skeleton().SetSkin(_skinName);
}

void BrushStageItem::UseStageItem(bool /*success*/, FinishCallback callback) {
    _onFinishAction = std::move(callback);
    PlayAttackLook();
    StartCoroutine(Paint());
    const std::string effect = EffectOf(_selectColorType);
    if (!effect.empty())
        if (EffectManager* effects = EffectManager::GetInstance()) {
            // Without the item's object the effect falls back to the world origin.
            const engine::Vector3 where = _objItem ? _objItem->position() : engine::Vector3::Zero();
            effects->PlayEffect(effect, nullptr, where, "", 60, true);
        }
    engine::Trace::Event("booster.brush", {{"skin", _skinName}, {"effect", effect}});
    SoundManager::PlayEffectSound(EffectSound::sound_booster_paint_use, kSoundDelay);
}

engine::Routine BrushStageItem::Paint() {
    co_await engine::WaitSeconds{kPaintDelay};
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    Candy* target = phase ? phase->GetCandy(_row, _column) : nullptr;
    // The cell is read after the wait, so what counts is the piece there now, not the one at the
    // time of use. An empty cell or a special piece ends the routine with no recolouring, score or
    // trace.
    if (!target || target->GetCandyType() != CandyType::CandyType_Color) co_return;
    if (SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance()) rules->SetMarkUpdate(_row, _column);
    target->ConvertForcedColor(_selectColorType, 0.0f);
    // A non-null target implies a non-null manager, so no further check is needed here.
    manager->AddScore2(kScore);
    engine::Trace::Event("booster.paint",
                         {{"row", _row}, {"column", _column}, {"color", static_cast<int>(_selectColorType)}});
}

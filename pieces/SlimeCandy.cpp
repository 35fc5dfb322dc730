/*
 * Runs the slime's turn: it eats, chews while the board waits, then throws paint that turns
 * candies into its own colour. ActivateCandy starts the chewing, AdvancedSpitSlimeColor stores the
 * eaten colour and the number of drops, and AfterSlimeEatAnimation later picks the targets and
 * throws. The drops land through OnPaintLanded, and the last one ends the turn. _paintsInFlight
 * counts the drops still awaited, while _paintSerial separates current drops from those already
 * discarded.
 */
#include "pieces/SlimeCandy.h"

#include <algorithm>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "fx/EffectManager.h"
#include "fx/PaintMove.h"
#include "missions/BrushStageItem.h"

namespace {

// The paint's throw: its apex over the higher of the slime and the candy, and its rise time.
constexpr float kPaintApexAbove = 90.0f;
constexpr float kPaintRiseSeconds = 0.2f;

}  // namespace

SlimeCandy::SlimeCandy() : SpineLookCandy(CandyType::CandyType_Slime) {
    // The slime stays in its cell and cannot be destroyed or targeted by butterflies, but pieces
    // may pass through it.
    _isButterflyTarget = false;
    _isButterflyFind = false;
    _isPassable = true;
    _isFixed = true;
    _isDestroyable = false;
}

void SlimeCandy::Awake() {
    SpineLookCandy::Awake();
    LoadSpineCandy();
    PlayAnimation(_animationName_Idle1, true);
}

void SlimeCandy::DataReset() {
    // The delayed call captures this slime, so it must not fire after the reset and release the
    // board for a chew that no longer exists.
    if (_chewInvoke != 0) CancelInvoke(_chewInvoke);
    _chewInvoke = 0;
    DropPainters();
    SpineLookCandy::DataReset();
    _watingAction = false;
    _spitCount = 0;
    _removedColor = ColorType::ColorType_End;
    _lstChangeCandyMatrix.clear();
    _lastPainted.clear();
}

void SlimeCandy::DisplaySprite() {
    SpineLookCandy::DisplaySprite();
    // Colour 3 gives the skin "paint03".
    _skinName = "paint" + TwoDigits(static_cast<int>(_colorType));
    PlayAnimation(_animationName_Idle1, true);
}

void SlimeCandy::ActivateCandy(ccFinishAnimation callback) {
    _watingAction = true;
    _ccFinishAnimation = std::move(callback);
    _isPlayingAnimation = true;
    PlayAnimation(_animationName_Eat, false, _animationName_Idle1);
    // The board waits while it chews; then the settle's slime check has it spit.
    StageManager* manager = StageManager::PeekInstance();
    if (manager) manager->AddActivityCandy(this);
    if (_chewInvoke != 0) CancelInvoke(_chewInvoke);
    // The minimum of 0.02 s keeps the end of the chew a delayed call even when the animation's
    // length is unknown or zero.
    _chewInvoke = Invoke(std::max(AnimationLength(_animationName_Eat), 0.02f), [this] {
        _chewInvoke = 0;
        _isPlayingAnimation = false;
        if (StageManager* board = StageManager::PeekInstance()) {
            board->RemoveActivityCandy(this);
            // Marks the board as changed, so that it settles again and reaches the slime check.
            board->SetLastUpdated(true);
        }
    });
}

void SlimeCandy::AdvancedSpitSlimeColor(ColorType color, int spitCount, const std::vector<Candy*>* candies) {
    // An empty group, or one led by a candy of the slime's own colour, changes nothing and earlier
    // values stay. A null list skips this test.
    if (candies && (candies->empty() || (candies->front() && candies->front()->GetColorType() == _colorType)))
        return;
    _removedColor = color;
    _spitCount = spitCount;
}

void SlimeCandy::AfterSlimeEatAnimation(Candy* /*candy*/) {
    _watingAction = false;
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) return;
    std::vector<Candy*> eaten;
    std::vector<Candy*> others;
    std::vector<Candy*> own;
    for (const engine::Ref<Candy>& ref : phase->GetEnableCandyList()) {
        Candy* candy = ref.get();
        if (!candy || candy->GetCandyType() != CandyType::CandyType_Color) continue;
        // Candies that are reserved, iced or already changing colour are no targets.
        if (candy->GetPreoccufiedOwner() >= 0 || candy->GetIceCount() > 0 || candy->IsChangeColor()) continue;
        const ColorType color = candy->GetColorType();
        // Sorts the targets into three ranks. If the eaten colour is the slime's own, the first
        // rank stays empty and those candies go last.
        if (color == _removedColor && _removedColor != _colorType) {
            eaten.push_back(candy);
        } else if (color != _colorType) {
            others.push_back(candy);
        } else {
            own.push_back(candy);
        }
    }
    if (eaten.empty() && others.empty() && own.empty()) {
        FinishMove1();
        return;
    }
    engine::Random& random = engine::World::Current().random();
    // Uses up one rank before the next. With 3 drops, 2 eaten-coloured candies and 5 others, both
    // of the first are painted and one of the others. Erasing the pick stops a candy from being
    // chosen twice.
    for (std::vector<Candy*>* list : {&eaten, &others, &own}) {
        while (_spitCount > 0 && !list->empty()) {
            const auto pick = static_cast<size_t>(random.Range(0, static_cast<int>(list->size())));
            Candy* chosen = (*list)[pick];
            _lstChangeCandyMatrix.emplace_back(chosen->GetRow(), chosen->GetColumn());
            --_spitCount;
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(pick));
        }
    }
    // Drops without a target are discarded: 5 drops for 3 candies throw 3.
    _spitCount = 0;
    _lastPainted = _lstChangeCandyMatrix;
    // Held while the drops are thrown, so that none landing at once ends the slime's part early.
    _paintsInFlight = 1;
    for (const CandyMatrix& cell : _lstChangeCandyMatrix) {
        // Targets are kept as cells, so the candy is looked up and checked again just before the
        // throw.
        Candy* candy = phase->GetCandy(cell.row, cell.column);
        if (!candy || candy->GetCandyType() != CandyType::CandyType_Color || candy->GetIceCount() > 0)
            continue;
        SpitColorCandy(candy);
    }
    _lstChangeCandyMatrix.clear();
    // Gives back the hold. Two drops in flight make the count 3, then 2, and the slime stays
    // active until they land. With none in flight it finishes at once.
    if (--_paintsInFlight > 0) {
        _isPlayingAnimation = true;
        manager->AddActivityCandy(this);
        return;
    }
    _paintsInFlight = 0;
    FinishAnimation();
}

void SlimeCandy::SpitColorCandy(Candy* candy) {
    // A drop of paint is thrown at the candy; the candy takes the slime's colour when it lands.
    engine::GameObject* parent = gameObject()->parent();
    if (!parent) {
        // Without a parent to hang a drop on, the colour is applied directly and nothing is added
        // to the count.
        candy->ConvertForcedColor(_colorType, 0.0f);
        return;
    }
    const engine::Vector3 start = LocalPosition();
    const engine::Vector3 end = candy->gameObject()->localPosition();
    engine::GameObject* drop = engine::GameObject::Create("SlimePaint", parent);
    drop->SetLocalPosition(start);
    // Listed so that DropPainters can destroy drops that are still flying.
    _lstPainter.emplace_back(drop);
    const std::string effect = BrushStageItem::EffectOf(_colorType);
    if (!effect.empty())
        if (EffectManager* effects = EffectManager::GetInstance())
            effects->PlayEffectLocalPos(effect, drop, engine::Vector3::Zero(), "", -1);
    if (engine::Trace::Enabled())
        engine::Trace::Event("monster.slime.spit", {{"row", candy->GetRow()},
                                                    {"column", candy->GetColumn()},
                                                    {"color", static_cast<int>(_colorType)}});
    ++_paintsInFlight;
    const engine::Ref<SlimeCandy> self(this);
    const engine::Ref<Candy> target(candy);
    const engine::Ref<engine::GameObject> thrown(drop);
    // The serial at throw time goes with the drop, so its landing can be matched to the current
    // round.
    const int serial = _paintSerial;
    auto* move = drop->AddComponent<PaintMove>();
    // The apex lies above the higher end: start 100 and end 40 give 190.
    move->SetInit(start, end, std::max(start.y, end.y) + kPaintApexAbove, kPaintRiseSeconds,
                  [self, target, thrown, serial] {
                      if (SlimeCandy* slime = self.get()) {
                          slime->OnPaintLanded(serial, target.get(), thrown.get());
                      } else if (engine::GameObject* orphan = thrown.get()) {
                          // If the slime is gone, nobody else tidies up the drop, so the landing
                          // destroys it.
                          engine::Destroy(orphan);
                      }
                  });
}

void SlimeCandy::OnPaintLanded(int serial, Candy* candy, engine::GameObject* drop) {
    // A drop from before the last DropPainters must neither paint nor lower the new count; its
    // object was already destroyed there.
    if (serial != _paintSerial) return;
    if (drop) {
        std::erase_if(_lstPainter,
                      [drop](const engine::Ref<engine::GameObject>& ref) { return ref.get() == drop; });
        engine::Destroy(drop);
    }
    // The target may have vanished, changed kind or been iced during the flight. The drop still
    // counts as landed, or the turn would never end.
    if (candy && candy->GetCandyType() == CandyType::CandyType_Color && candy->GetIceCount() == 0) {
        candy->ConvertForcedColor(_colorType, 0.0f);
        if (engine::Trace::Enabled())
            engine::Trace::Event("monster.slime.paint", {{"row", candy->GetRow()},
                                                         {"column", candy->GetColumn()},
                                                         {"color", static_cast<int>(_colorType)}});
    }
    if (--_paintsInFlight > 0) return;
    _paintsInFlight = 0;
    // The last drop has landed: the slime's part is over.
    OnAfterCandyAnimation(this);
    FinishMove1();
}

void SlimeCandy::DropPainters() {
    // Raising the serial first makes landings of older drops void: one thrown under 4 is ignored
    // once the value is 5.
    ++_paintSerial;
    _paintsInFlight = 0;
    for (const engine::Ref<engine::GameObject>& ref : _lstPainter)
        if (engine::GameObject* drop = ref.get()) engine::Destroy(drop);
    _lstPainter.clear();
}

void SlimeCandy::OnAfterCandyAnimation(Candy* /*target*/) {
    // A slime that has begun to eat again still needs its activity entry, so it is kept.
    if (_watingAction) return;
    if (StageManager* manager = StageManager::PeekInstance()) manager->RemoveActivityCandy(this);
}

void SlimeCandy::FinishMove1() {
    // Leftover drops are cleared before the finish callback runs, so a new round started from it
    // begins with no drops in flight.
    DropPainters();
    TweenStop();
    FinishAnimation();
}

/*
 * Runs a monster that dives down its column when damaged and crushes what it lands on.
 * ActivateDamagedJack picks the landing cell, takes it on the board and starts the slide, while
 * OnDropScale watches the slide frame by frame and then removes the crushed piece. _dropStart,
 * _dropEnd, _arrDropPaly and _removeCandy carry the dive between them and must be set before the
 * coroutine starts. MoveFinished clears the busy flag and chooses the idle or threat loop.
 */
#include "pieces/JackCandy.h"

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/IngameConstData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "pieces/ColorCandy.h"

JackCandy::JackCandy() : SpineLookCandy(CandyType::CandyType_ColorMonster_Jack) {
    _isDestroyable = false;
    _isButterflyTarget = false;
}

void JackCandy::Awake() {
    SpineLookCandy::Awake();
    LoadSpineCandy();
    PlayAnimation(_animationName_idle, true);
}

void JackCandy::DataReset() {
    SpineLookCandy::DataReset();
    // Drops the piece of an unfinished dive, so a reused jack cannot remove it later.
    _removeCandy.reset();
    _isJump = false;
    _threat = false;
    _arrDropPaly.clear();
    gameObject()->SetLocalEulerAngles(engine::Vector3::Zero());
}

void JackCandy::DisplaySprite() {
    SpineLookCandy::DisplaySprite();
    _skinName = "ani_" + TwoDigits(static_cast<int>(_colorType));
    PlayAnimation(_threat ? _animationName_threat : _animationName_idle, true);
}

void JackCandy::PlayMoveEffect() {
    // _isJump mutes one "down" animation: the first call after a jump only clears the flag.
    if (!_isJump) PlayAnimation(_animationName_down, false, "idle1");
    _isJump = false;
}

void JackCandy::ActivateCandy(ccFinishAnimation /*callback*/) {
    if (engine::Trace::Enabled())
        engine::Trace::Event("monster.jack.jump", {{"row", _row}, {"column", _column}});
    PlayAnimation(_animationName_jump, false);
    PlayMoveEffect();
    _isJump = true;
}

void JackCandy::StartCandyBounce() {
    SpineLookCandy::StartCandyBounce();
    PlayMoveEffect();
}

void JackCandy::PalyFailAnim() {
    PlayAnimation("idle1", true);
}

void JackCandy::StartNegativeAnimtion(bool onlyAnimation) {
    if (!onlyAnimation) {
        _isPlayingAnimation = true;
        MakeCandyZOrder();
    }
    PlayAnimation(_animationName_damage, false, _animationName_idle);
}

bool JackCandy::ActivateDamagedJack() {
    _isJump = false;
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) return false;
    RecordActivateTurn();
    const int bottom = phase->GetEnableColumnCount();
    const int c = _column;
    // Down past empty cells and pieces that are destroyable or passable, to the first blocker.
    int stop = c - 1;
    // Smaller columns are lower. From column 6 with a blocker at 1 and the window's bottom at 0,
    // stop ends at 1; with no blocker it ends at -1, one below the window.
    for (; stop >= bottom; --stop) {
        const Candy* there = phase->GetCandy(_row, stop);
        if (there && !there->IsDestroyable() && !there->IsPassable()) break;
    }
    if (stop < bottom) stop = bottom - 1;
    if (c <= bottom) return false;
    // Up again to the first empty cell or destroyable piece: the landing.
    int landing = stop + 1;
    // A passable piece that cannot be destroyed is no landing place, so the jack settles above it.
    // In the example an empty column 2 gives _dropEnd 2 and _dropStart 5.
    for (; landing < c; ++landing) {
        const Candy* there = phase->GetCandy(_row, landing);
        if (!there || there->IsDestroyable()) break;
    }
    _dropEnd = landing;
    _dropStart = c - 1;
    // A landing one cell down gives 0 and no landing at all gives -1, and both refuse the dive.
    if (_dropStart - _dropEnd < 1) return false;
    // A piece busy in the landing cell (merging into a special, say) keeps it: the jack would
    // take the cell from under it and the board would lose the piece.
    Candy* landed = phase->GetCandy(_row, _dropEnd);
    if (landed && landed->IsPlayingAnimation()) return false;

    if (engine::Trace::Enabled())
        engine::Trace::Event("monster.jack.dive", {{"row", _row}, {"from", c}, {"to", _dropEnd}});
    // One flag for each cell passed, the landing left out: 5 and 2 give three, for columns 5, 4
    // and 3.
    _arrDropPaly.assign(static_cast<size_t>(_dropStart - _dropEnd), false);
    TweenStop();
    SetLocalPosition(CellLocalPosition(_row, _column));
    if (landed) {
        // Kept by reference because the jack takes over its cell below and the board can no longer
        // be asked for it.
        _removeCandy = landed;
        engine::Vector3 z = landed->gameObject()->localPosition();
        z.z += IngameConstData::cCandyGimmickZ;
        landed->gameObject()->SetLocalPosition(z);
        manager->AddVirtualCandy(this);
    }
    StartNegativeAnimtion(false);
    // The jack leaves its own cell for the landing one (the cell above it opens to the fall).
    phase->SetCandyPos(_row, _dropEnd, this, AnimationType::AnimationType_Slide, true, true, true, {});
    SetCandyDepth(CandyDepth::Animation, -1.0f);
    StartCoroutine(OnDropScale());
    return true;
}

engine::Routine JackCandy::OnDropScale() {
    while (true) {
        StageManager* manager = StageManager::PeekInstance();
        PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
        if (!phase) break;
        const float y = LocalPosition().y;
        // Flag i stands for column _dropStart - i. A piece is passed once the jack's y is below
        // its own, and its flag keeps the reaction from playing twice.
        for (size_t i = 0; i < _arrDropPaly.size(); ++i) {
            if (_arrDropPaly[i]) continue;
            Candy* passed = phase->GetCandy(_row, _dropStart - static_cast<int>(i));
            if (!passed || y >= passed->gameObject()->localPosition().y) continue;
            if (auto* plain = dynamic_cast<ColorCandy*>(passed)) plain->PlayReaction("block_drop");
            _arrDropPaly[i] = true;
        }
        if (!_isMovingAnimation) break;
        co_await engine::WaitFrame();
    }
    if (Candy* crushed = _removeCandy.get()) {
        _removeCandy.reset();
        StageManager* manager = StageManager::PeekInstance();
        if (manager) {
            manager->LineDelete(this);
            manager->RemoveCandy(crushed, false, false, 0, true, true);
        }
    }
}

void JackCandy::MoveFinished() {
    SpineLookCandy::MoveFinished();
    _isPlayingAnimation = false;
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    // Threat means the window's top column: with a maximum of 9 that is column 8.
    _threat = phase && _column + 1 == phase->GetEnableColumnMaxCount();
    PlayAnimation(_threat ? _animationName_threat : _animationName_idle, true);
}

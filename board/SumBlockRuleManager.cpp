/*
 * Turns groups of candies into special pieces, merges neighbouring specials into fusions, sets
 * those fusions off, and keeps the marks that show which special a group would make. Both merges
 * take the same path: the pieces and the planned result go into member fields, the fusion lock
 * goes on, Direction() pulls the pieces together, and a finish callback removes them and reads
 * those fields again. The lock is a single flag shared by both merges, so the effect that ends a
 * fusion has to clear it. Mark requests are gathered in a list and worked off by Update after a
 * short delay. Butterfly targets are chosen here too, through ButterflyControl.
 */
#include "board/SumBlockRuleManager.h"

#include <algorithm>

#include "board/DelayRemovePos.h"
#include "board/GenerateCandyData.h"
#include "board/IngameMidNode.h"
#include "board/IngameObjectFileName.h"
#include "board/IngameScene.h"
#include "board/PhaseInfo.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "board/SumCandyDirection.h"
#include "core/IngameConstData.h"
#include "core/Util.h"
#include "core/VariableManager.h"
#include "engine/anim/AnimationTable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "fx/SpineVolatile.h"
#include "pieces/BalloonCandy.h"
#include "pieces/BigCandy2x2.h"
#include "pieces/ButterflyCandy.h"
#include "pieces/ButterflyControl.h"
#include "pieces/CanBoxNode.h"
#include "pieces/Candy.h"
#include "pieces/CandySweep.h"
#include "pieces/ColorCandy.h"
#include "pieces/FakeCandy.h"
#include "pieces/ForkBombFusion.h"
#include "pieces/MissionKey.h"
#include "pieces/OneDirectionDestroyerCandy.h"
#include "pieces/PieceFactory.h"
#include "shop/ServerLogManager.h"
#include "ui/UIManager.h"

namespace {

using CandyRef = engine::Ref<Candy>;

// Counted down by Update from the first request of a batch; requests that follow within the batch
// do not start it again.
constexpr float kMarkDelay = 0.03f;
constexpr float kCrossWait = 0.3f;
constexpr float kCrossStep = 0.047727272f;
constexpr float kCrossFirst = 0.05772727f;
constexpr float kVerticalFirst = 0.10545454f;
// Used twice for one blast: as the delay of the drop and as the wait before the fusion lock is
// cleared. Sharing one constant keeps the two in step.
constexpr float kBigBombLockDelay = 0.7f;
constexpr float kBigBalloonStep = 0.075f;
// The stagings of 309 and 313: the order of their animations and effects, the blast's effect, the
// big squeezer's speed as it comes up, its drop below the cell and its second explosion's delay.
constexpr int kStagingOrder = 90;
constexpr int kBlastOrder = 100;
constexpr float kBigSqueezerSpeed = 1.5f;
constexpr float kBigSqueezerDrop = -25.0f;
constexpr float kBigSqueezerSecondBurst = 2.1f;

// The fusion table, rows and partners in the order 55, 54, 50, 140, 62.
constexpr std::array<CandyType, 5> kPartners = {
    CandyType::CandyType_HeightDestroyer, CandyType::CandyType_WidthDestroyer, CandyType::CandyType_Bomb,
    CandyType::CandyType_Balloon, CandyType::CandyType_Butterfly};
// The table is symmetric, so it does not matter which piece is the row and which the partner. The
// numbers are also a ranking: CreateFusionBlock keeps the highest result among the pairs of a
// group, so changing a number can change which fusion wins.
constexpr int kTable[5][5] = {
    {304, 304, 306, 311, 303},  // 55
    {304, 304, 306, 311, 302},  // 54
    {306, 306, 309, 312, 305},  // 50
    {311, 311, 312, 313, 310},  // 140
    {303, 302, 305, 310, 301},  // 62
};

// Gives the row or column of a kind in kTable, or -1 for a kind that cannot fuse.
// CheckSumBlockType uses the same lookup, so adding a partner means extending kPartners and both
// sides of kTable together.
int PartnerIndex(CandyType type) {
    const auto found = std::find(kPartners.begin(), kPartners.end(), type);
    return found == kPartners.end() ? -1 : static_cast<int>(found - kPartners.begin());
}

// Accepts null and answers false, so references whose piece is gone drop out of the mark lists
// without a check of their own.
bool IsPlainCandy(const Candy* candy) {
    return candy && candy->GetCandyType() == CandyType::CandyType_Color;
}

// The limits are those of SpecialForCount and have to change with them, or a mark would announce
// another special than the one made. Max stands for "no mark": it is the result for fewer than
// five, and DeleteMarkImage sets it to clear a piece.
SumCandyType MarkFor(int n) {
    if (n >= 10) return SumCandyType::Balloon;
    if (n >= 8) return SumCandyType::Bomb;
    if (n >= 6) return SumCandyType::Fork;
    if (n == 5) return SumCandyType::Butter;
    return SumCandyType::Max;
}

// False when there is no stage manager. The comparison relies on the order of the GameState
// values, so where a new state is placed in the enum decides whether it counts as earlier.
bool GameStateAtMost(StageManager::GameState state) {
    const StageManager* manager = StageManager::PeekInstance();
    return manager && manager->GetGameState() <= state;
}

void TraceSpecial(const char* event, CandyType kind, ColorType color, int row, int column) {
    if (!engine::Trace::Enabled()) return;
    engine::Trace::Event(event, {{"kind", static_cast<int>(kind)},
                                 {"color", static_cast<int>(color)},
                                 {"row", row},
                                 {"column", column}});
}

}  // namespace

// ---- Life cycle and lock ----

void SumBlockRuleManager::Start() {
    _lstActivateButterfly.clear();
    _isFusion = false;
    // These two calls are made for their side effect: they find or add the helper components now,
    // so later calls normally just hand back the stored references.
    Control();
    Direction();
}

void SumBlockRuleManager::Release() {
    // The flag is written directly and not through SetFusionLock, so a release leaves no lock
    // event in the trace.
    _isFusion = false;
    _lstActivateButterfly.clear();
    _lstMakrReset.clear();
    _markUpdate = false;
    _lstBalloonCandy.clear();
    // Leaving Fusion_BigBalloon also ends the loop in OnFinishBigBalloon, which runs only while
    // that kind is set. The lock that loop would have cleared is already off at this point.
    _fusionCandyType = CandyType::CandyType_Empty;
    _tapLog = {};
}

// A component already on the object is preferred to a new one, so the object does not gather a
// second one. The lookup is repeated whenever the stored reference has become empty.
ButterflyControl* SumBlockRuleManager::Control() {
    if (!_butterflyControl) {
        ButterflyControl* control = gameObject()->GetComponent<ButterflyControl>();
        _butterflyControl = control ? control : gameObject()->AddComponent<ButterflyControl>();
    }
    return _butterflyControl.get();
}

// Found or added in the same way as in Control. LinkDelete reads the field itself instead, so that
// a leaving piece does not cause a component to be added.
SumCandyDirection* SumBlockRuleManager::Direction() {
    if (!_sumCandyDirection) {
        SumCandyDirection* direction = gameObject()->GetComponent<SumCandyDirection>();
        _sumCandyDirection = direction ? direction : gameObject()->AddComponent<SumCandyDirection>();
    }
    return _sumCandyDirection.get();
}

void SumBlockRuleManager::TraceLock() {
    if (engine::Trace::Enabled()) engine::Trace::Event("stage.fusionLock", {{"on", _isFusion}});
}

// The lock is a flag and not a counter: setting it twice and clearing it once leaves it off. Calls
// that change nothing return early, so the trace shows real changes only.
void SumBlockRuleManager::SetFusionLock(bool value) {
    if (_isFusion == value) return;
    _isFusion = value;
    TraceLock();
}

// The value is written when the time is up, whatever happened to the lock in between.
// ActivateBigBomb uses it to clear the lock 0.7 s after the blast is queued.
engine::Routine SumBlockRuleManager::SetDelayFusionLock(bool value, float time) {
    co_await engine::WaitSeconds(time);
    SetFusionLock(value);
}

bool SumBlockRuleManager::CheckSumBlockType(CandyType candyType) const {
    return PartnerIndex(candyType) >= 0;
}

// Empty when either kind has no place in the table. For example, 50 with 140 is row 2 and column
// 3, which gives 312; swapping the two reads row 3 and column 2 and gives 312 again.
CandyType SumBlockRuleManager::GetOutType(CandyType own, CandyType partner) {
    const int row = PartnerIndex(own);
    const int column = PartnerIndex(partner);
    if (row < 0 || column < 0) return CandyType::CandyType_Empty;
    return static_cast<CandyType>(kTable[row][column]);
}

// The tests run from the largest count down, so each limit only needs its lower end: 9 fails the
// first test and gives a bomb, 7 gives a line destroyer whose direction the coin decides, and 4
// falls through to Empty.
CandyType SumBlockRuleManager::SpecialForCount(int candyCount, bool coin) {
    if (candyCount >= 10) return CandyType::CandyType_Balloon;
    if (candyCount >= 8) return CandyType::CandyType_Bomb;
    if (candyCount >= 6)
        return coin ? CandyType::CandyType_HeightDestroyer : CandyType::CandyType_WidthDestroyer;
    if (candyCount == 5) return CandyType::CandyType_Butterfly;
    return CandyType::CandyType_Empty;
}

// ---- Specials from groups ----

void SumBlockRuleManager::CreateSumCandy(int candyCount, const std::vector<CandyRef>& lstCandy,
                                         ColorType colorType, int row, int column) {
    StageManager* stage = StageManager::PeekInstance();
    if (!stage) return;
    // Both fields are reset before the size check, so a group too small for a special does not
    // leave the previous special's kind behind. With fewer than five candies nothing moves and the
    // lock stays as it was.
    _subCandyType = CandyType::CandyType_Empty;
    _sumColorType = colorType;
    if (candyCount < 5) return;
    // The size tests stand before the draw so that a random number is used up only for groups of 6
    // or 7. Drawing for other sizes would shift the results of later draws from the same
    // generator.
    const bool coin =
        candyCount >= 6 && candyCount <= 7 && engine::World::Current().random().Range(0, 2) == 1;
    _subCandyType = SpecialForCount(candyCount, coin);
    ServerLogManager* log = ServerLogManager::GetInstance();
    // Each case logs and sounds its own special, and the cases with a fixed look also drop the
    // colour. Only the balloon, in the default case, keeps the colour of the group it came from.
    switch (_subCandyType) {
        case CandyType::CandyType_Butterfly:
            _sumColorType = ColorType::ColorType_None;
            log->AddLadybugMakeCount();
            SoundManager::PlayEffectSound(EffectSound::sound_block_del_2);
            break;
        case CandyType::CandyType_HeightDestroyer:
        case CandyType::CandyType_WidthDestroyer:
            _sumColorType = ColorType::ColorType_None;
            if (_subCandyType == CandyType::CandyType_HeightDestroyer)
                log->AddColumnForkMakeCount();
            else
                log->AddRowForkMakeCount();
            SoundManager::PlayEffectSound(EffectSound::sound_block_del_3);
            break;
        case CandyType::CandyType_Bomb:
            _sumColorType = ColorType::ColorType_None;
            log->AddLightningballkMakeCount();
            SoundManager::PlayEffectSound(EffectSound::sound_block_del_4);
            break;
        default:
            log->AddSqueezerMakeCount();
            SoundManager::PlayEffectSound(EffectSound::sound_block_del_5);
            break;
    }
    for (const CandyRef& ref : lstCandy)
        if (Candy* candy = ref.get()) candy->IsMissionNotGo(true);
    const engine::Vector3 target = Util::CalcLocalPosition(row, column, CandyType::CandyType_Empty);
    // The result is kept in fields because it is needed again when the movement ends:
    // OnFinishSumBlcokMove takes no arguments and reads the pieces, count, cell, kind and colour
    // from here.
    _lstSumCandy = lstCandy;
    _sumCandyCount = candyCount;
    _sumRow = row;
    _sumColumn = column;
    // The piece in the target cell is marked as busy for the length of the movement;
    // FindFusionMakeList and CreateFusionBlock pass over busy pieces. The finish callback takes
    // the flag off each piece of the group again.
    if (PhaseState* board = stage->GetCurPhaseState())
        if (Candy* tapped = board->GetCandy(row, column)) tapped->SetPlayingAnimation(true);
    // The lock goes on before the movement starts because the finish callback clears it. In the
    // other order, a movement that ended at once would clear the lock first and leave it on
    // afterwards.
    SetFusionLock(true);
    Direction()->StartDirection(lstCandy, target, [this] { OnFinishSumBlcokMove(); });
}

void SumBlockRuleManager::OnFinishSumBlcokMove() {
    // The lock is cleared before the stage is looked up, so it does not stay on when there is no
    // stage. It also has to be off before the mark requests below are served, as ResetMarkImage
    // skips single cells while it is on.
    SetFusionLock(false);
    StageManager* stage = StageManager::PeekInstance();
    if (!stage) return;
    // The list is moved into a local before the loop. LinkDelete erases leaving pieces from the
    // member, so a removal that reports back could otherwise change the list while it is being
    // walked.
    const std::vector<CandyRef> group = std::move(_lstSumCandy);
    _lstSumCandy.clear();
    for (const CandyRef& ref : group) {
        // Pieces are held by reference and may have gone during the movement, in which case they
        // are skipped. Pieces that left the board early were already taken out by LinkDelete and
        // are not removed a second time.
        Candy* candy = ref.get();
        if (!candy) continue;
        if (auto* plain = dynamic_cast<ColorCandy*>(candy)) plain->IsNotPlayEffect(true);
        candy->SetPlayingAnimation(false);
        stage->RemoveCandyNotSound(candy, true, _sumCandyCount, false);
    }
    // The old pieces are removed before the special is made, since its cell belonged to one of
    // them. Note the argument order: SetData takes the column before the row, while AppearCandy
    // takes the row first.
    GenerateCandyData data;
    data.SetData(_subCandyType, _sumColorType, _sumColumn, _sumRow);
    Candy* made = stage->AppearCandy(stage->GetPhaseIndex(), _sumRow, _sumColumn, data, true);
    if (_subCandyType != CandyType::CandyType_Empty) {
        // The new special is counted both for the whole stage and for the current phase, each of
        // which keeps its own totals.
        stage->GetStageState().RecordAddCandyCount(_subCandyType, _sumColorType, 1);
        if (PhaseState* board = stage->GetCurPhaseState())
            board->RecordAddCandyCount(_subCandyType, _sumColorType, 1);
        _tapLog.made.push_back({_subCandyType, _sumColorType, _sumRow, _sumColumn});
        TraceSpecial("stage.special", _subCandyType, _sumColorType, _sumRow, _sumColumn);
    }
    if (made) {
        if (EffectManager* effects = EffectManager::GetInstance())
            effects->PlayPoolEffect(EffectType::fx_combine_spotshot_001, gameObject(),
                                    made->gameObject()->position(), "", 65, true, true);
    }
    // The new piece changes the groups around it, so its own cell and the four beside it are asked
    // to refresh their marks.
    SetMarkUpdate(_sumRow, _sumColumn);
    SetUpDownLeftRightMarkUpdate(_sumRow, _sumColumn);
}

// ---- Fusions ----

std::vector<Candy*> SumBlockRuleManager::FindFusionMakeList(Candy* candy,
                                                            std::vector<Candy*> lstChecked) const {
    // A depth-first walk over touching specials that returns the list it was given plus what it
    // found. A piece that cannot fuse returns the list unchanged, and that is where the walk
    // stops. The start piece is listed without a test of its busy or lock state; CreateFusionBlock
    // tests that later.
    if (!candy || !CheckSumBlockType(candy->GetCandyType())) return lstChecked;
    StageManager* stage = StageManager::PeekInstance();
    const PhaseState* board = stage ? stage->GetCurPhaseState() : nullptr;
    if (!board) return lstChecked;
    lstChecked.push_back(candy);
    static constexpr int kOffsets[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    for (const auto& offset : kOffsets) {
        const int row = candy->GetRow() + offset[0];
        const int column = candy->GetColumn() + offset[1];
        // Only cells inside the active window count: columns from GetEnableColumnCount() up to but
        // not including GetEnableColumnMaxCount(), and rows from 0 to the row count less one.
        if (column >= board->GetEnableColumnMaxCount() || row < 0 || row >= board->GetCandyRowCount() ||
            column < board->GetEnableColumnCount())
            continue;
        // Pieces are compared by cell. Without this test two neighbours would keep calling each
        // other and the recursion would not end.
        const bool seen = std::any_of(lstChecked.begin(), lstChecked.end(), [&](const Candy* listed) {
            return listed->GetRow() == row && listed->GetColumn() == column;
        });
        if (seen) continue;
        Candy* next = board->GetCandy(row, column);
        if (next && !next->IsPlayingAnimation() && !next->IsLockState())
            lstChecked = FindFusionMakeList(next, lstChecked);
    }
    return lstChecked;
}

// Returns true only when a fusion has started: the lock is on and the pieces are moving. On false
// nothing has been locked or moved. A single special without a partner gives a list of one and is
// declined.
bool SumBlockRuleManager::CreateFusionBlock(Candy* clickCandy) {
    if (!clickCandy) return false;
    StageManager* stage = StageManager::PeekInstance();
    _phaseState = stage ? stage->GetCurPhaseState() : nullptr;
    if (!_phaseState || !CheckSumBlockType(clickCandy->GetCandyType())) return false;
    const std::vector<Candy*> found = FindFusionMakeList(clickCandy, {});
    if (found.size() < 2) return false;
    int best = 0;
    ColorType color = ColorType::ColorType_None;
    // Pairs are tried across the whole connected group and need not touch each other. With 55, 50
    // and 140 in a group the pairs give 306, 311 and 312, so the result is 312. Each piece is read
    // again from the board, and pairs with a busy or locked piece are left out.
    for (size_t i = 0; i < found.size(); ++i) {
        for (size_t j = 0; j < found.size(); ++j) {
            if (i == j) continue;
            const Candy* a = _phaseState->GetCandy(found[i]->GetRow(), found[i]->GetColumn());
            const Candy* b = _phaseState->GetCandy(found[j]->GetRow(), found[j]->GetColumn());
            if (!a || !b || a->IsPlayingAnimation() || b->IsPlayingAnimation() || a->IsLockState() ||
                b->IsLockState())
                continue;
            const int t = static_cast<int>(GetOutType(a->GetCandyType(), b->GetCandyType()));
            // Only a strictly higher result replaces the best, so between equal pairs the first
            // one found keeps its colour. The colour is that of the first piece unless it has
            // none: a colourless bomb paired with a red balloon gives red.
            if (t > best) {
                best = t;
                color =
                    a->GetColorType() != ColorType::ColorType_None ? a->GetColorType() : b->GetColorType();
            }
        }
    }
    // A tapped special that is itself busy finds no qualifying pair: the fusion is declined
    // (no lock is set that nothing would clear).
    if (best == 0) return false;
    _lstFusionCandy.clear();
    // All pieces found are merged, not just the winning pair. A group of four specials is
    // therefore used up by one fusion, and the log below counts four pieces.
    for (Candy* candy : found)
        _lstFusionCandy.emplace_back(candy);
    _fusionCandyType = static_cast<CandyType>(best);
    _fusionColorType = color;
    _fusionRow = clickCandy->GetRow();
    _fusionColumn = clickCandy->GetColumn();
    SetFusionLock(true);
    const int pieces = static_cast<int>(found.size());
    _tapLog.fusions.push_back({_fusionCandyType, _fusionColorType, _fusionRow, _fusionColumn, pieces});
    if (engine::Trace::Enabled())
        engine::Trace::Event("stage.fusion", {{"kind", best},
                                              {"color", static_cast<int>(color)},
                                              {"row", _fusionRow},
                                              {"column", _fusionColumn},
                                              {"pieces", pieces}});
    Direction()->StartDirection(_lstFusionCandy, clickCandy->gameObject()->localPosition(),
                                [this] { OnFinishFusionBlcokMove(); });
    return true;
}

// The lock stays on here, unlike at the end of a group merge, because the fusion still has to
// play. It is cleared later by the branch that the fusion kind leads to.
void SumBlockRuleManager::OnFinishFusionBlcokMove() {
    StageManager* stage = StageManager::PeekInstance();
    if (!stage) return;
    const std::vector<CandyRef> merged = std::move(_lstFusionCandy);
    _lstFusionCandy.clear();
    const VariableManager* variables = VariableManager::GetInstance();
    for (const CandyRef& ref : merged) {
        Candy* candy = ref.get();
        if (!candy) continue;
        // The score is added before the removal because its key is read from the piece itself.
        stage->AddScore2(variables->GetScorePivot(candy->GetMissionKey()));
        stage->RemoveCandy(candy->GetRow(), candy->GetColumn(), false, true, true);
    }
    DirectionFusion(_fusionCandyType, _fusionRow, _fusionColumn);
}

// Chooses whether a fusion first plays a staging or takes effect at once. The two big stagings end
// in ActivateFusionCandy themselves, so they get to the same place as the default case, only
// later.
void SumBlockRuleManager::DirectionFusion(CandyType candyType, int row, int column) {
    SoundManager::PlayStrongEffectSound(EffectSound::sound_block_mix_special);
    StageManager* stage = StageManager::PeekInstance();
    switch (candyType) {
        case CandyType::Fusion_3CrossDestroyer:
            // The fusion is recorded once, at its start; the staging plays it.
            if (stage) RecordFusion(*stage, candyType);
            StartCoroutine(OnCrossDestroyer(row, column));
            return;
        case CandyType::Fusion_BigBomb:
            StartBigBombStaging(row, column);
            return;
        case CandyType::Fusion_BigBalloon:
            StartBigSqueezerStaging(row, column);
            return;
        default:
            ActivateFusionCandy(_fusionCandyType, _fusionColorType, row, column);
            return;
    }
}

void SumBlockRuleManager::StartBigBombStaging(int row, int column) {
    // The bomb's "boom" over the cell under its light; the blast goes off as it ends.
    StageManager* stage = StageManager::PeekInstance();
    PhaseState* board = stage ? stage->GetCurPhaseState() : nullptr;
    EffectManager* effects = EffectManager::GetInstance();
    const engine::Vector3 at = board ? board->CandyWorldPosition(row, column) : gameObject()->position();
    SoundManager::PlayStrongEffectSound(EffectSound::sound_block_mix_2bomb);
    // The callback runs when the animation ends, and this object may be gone by then. It therefore
    // holds a reference that it tests, and not a plain pointer to this.
    const engine::Ref<SumBlockRuleManager> self(this);
    const auto boom = [self, at, row, column] {
        SumBlockRuleManager* rules = self.get();
        if (!rules) return;
        if (EffectManager* manager = EffectManager::GetInstance())
            manager->PlayEffect(EffectType::fx_Dual_Bomb_comboexplo_01, rules->gameObject(), at, "",
                                kBlastOrder, true);
        rules->ActivateFusionCandy(rules->_fusionCandyType, rules->_fusionColorType, row, column);
    };
    SpineVolatile* spine =
        effects ? effects->StartVolatileSpine("item_newboom", "boom", "", at, nullptr, 0.0f, true) : nullptr;
    // Without a spine no animation end will come, so the blast is set off directly. Otherwise the
    // fusion would not take effect and its lock would stay on.
    if (!spine) {
        boom();
        return;
    }
    spine->SetDepth(kStagingOrder);
    spine->AddEndAnimationCollback(0, boom, "boom");
    // Without a skeleton to end it, the show ends after the animation's length.
    if (!spine->skeletonAnimation())
        spine->SetDuration(engine::anim::AnimationTable::Duration("item_newboom", "boom"));
    effects->PlayEffectLocalPos(EffectType::fx_Item_Mix_light_002_BombBomb, spine->gameObject(),
                                {0.0f, 0.0f, 1.0f}, "", kStagingOrder, true);
}

void SumBlockRuleManager::StartBigSqueezerStaging(int row, int column) {
    // The big squeezer's "start" and "idle" (at speed 1.5 when it comes up) over the cell, with its
    // two explosions and the rainbow chain; the whole-window blast goes off as "idle" ends.
    StageManager* stage = StageManager::PeekInstance();
    PhaseState* board = stage ? stage->GetCurPhaseState() : nullptr;
    EffectManager* effects = EffectManager::GetInstance();
    const engine::Vector3 at = board ? board->CandyWorldPosition(row, column) : gameObject()->position();
    // A squeezer that is still alive is played again at normal speed, and the end callback is
    // registered only in the branch that creates the spine.
    if (SpineVolatile* shown = _bigSqueezer.get()) {
        shown->PlayAni("start", 0, false, 1.0f);
        shown->AddAnimation(0, "idle", false, 1.0f);
    } else if (SpineVolatile* spine =
                   effects ? effects->StartVolatileSpine(IngameObjectFileName::cSpineSqueezer_0, "start", "",
                                                         at, gameObject(), 0.0f, true)
                           : nullptr) {
        _bigSqueezer = spine;
        spine->PlayAni("start", 0, false, kBigSqueezerSpeed);
        spine->AddAnimation(0, "idle", false, kBigSqueezerSpeed);
        spine->SetDepth(kStagingOrder);
        // The drop is applied to the local position, after the spine has been placed over the cell
        // by its world position.
        engine::Vector3 local = spine->gameObject()->localPosition();
        local.y += kBigSqueezerDrop;
        spine->gameObject()->SetLocalPosition(local);
        const engine::Ref<SumBlockRuleManager> self(this);
        spine->AddEndAnimationCollback(
            0,
            [self] {
                if (SumBlockRuleManager* rules = self.get()) rules->OnFinisnBigBalloonAnimation();
            },
            "idle");
        if (!spine->skeletonAnimation()) {
            const char* asset = IngameObjectFileName::cSpineSqueezer_0;
            // Both animations run faster, so their summed length is divided by the speed: lengths
            // of 1 s and 2 s, for example, would end the show after 3 / 1.5 = 2 s.
            spine->SetDuration((engine::anim::AnimationTable::Duration(asset, "start") +
                                engine::anim::AnimationTable::Duration(asset, "idle")) /
                               kBigSqueezerSpeed);
        }
    } else {
        // With nothing to animate, the end handler runs at once. The return matters: going on
        // would start the rainbow chain after the handler that gives it back has already run.
        OnFinisnBigBalloonAnimation();
        return;
    }
    if (effects) {
        const engine::Vector3 raised{at.x, at.y, at.z + 0.01f};
        effects->PlayEffect(EffectType::fx_Dual_squeezer_explo_01, gameObject(), raised, "", kStagingOrder,
                            true);
        effects->PlayEffect(EffectType::fx_Dual_squeezer_explo_02, gameObject(), raised, "", kStagingOrder,
                            true, kBigSqueezerSecondBurst);
        // The field holds a single chain, so one left from an earlier staging is given back before
        // a new one takes its place. The new chain lies at z - 0.01, on the other side of the cell
        // from the explosions at z + 0.01.
        ReturnRainbowChain();
        if (EffectControl* chain =
                effects->PlayEffect(EffectType::fx_squeezer_chainset_01_on_front_rainbow, gameObject(),
                                    {at.x, at.y, at.z + 0.01f - 0.02f}, "", kStagingOrder, true))
            _effectBigBalloon = chain;
    }
    SoundManager::PlayStrongEffectSound(EffectSound::sound_block_mix_2squeezer);
}

void SumBlockRuleManager::OnFinisnBigBalloonAnimation() {
    // The cell and kind come from the fields set by CreateFusionBlock, so they must still describe
    // this fusion when the animation ends.
    ActivateFusionCandy(_fusionCandyType, _fusionColorType, _fusionRow, _fusionColumn);
    ReturnRainbowChain();
}

// Gives the chain back under the name of its effect type, which has to be the type it was played
// with. With no chain running only the empty reference is reset, so repeated calls do no harm.
void SumBlockRuleManager::ReturnRainbowChain() {
    if (EffectControl* chain = _effectBigBalloon.get())
        if (EffectManager* effects = EffectManager::GetInstance())
            effects->ReturnObject(
                std::string(EffectTypeName(EffectType::fx_squeezer_chainset_01_on_front_rainbow)),
                chain->gameObject());
    _effectBigBalloon.reset();
}

void SumBlockRuleManager::ActivateFusionCandy(CandyType candyType, ColorType colorType, int row, int column) {
    StageManager* stage = StageManager::PeekInstance();
    if (!stage) return;
    // Refreshed here because ActivateFlying places its piece through this field and does not look
    // the phase up itself.
    _phaseState = stage->GetCurPhaseState();
    if (engine::Trace::Enabled())
        engine::Trace::Event("stage.activate",
                             {{"kind", static_cast<int>(candyType)}, {"row", row}, {"column", column}});
    _tapLog.activated.push_back({candyType, colorType, row, column});
    // The branches differ in who clears the lock. The butterfly and flying kinds free the board
    // before they start, the cross and the big bomb clear it after a delay, and the big balloon
    // clears it once its queued removals are done. An unlisted kind clears the lock and returns
    // without being recorded.
    switch (candyType) {
        case CandyType::Fusion_BigFlying:
            SetFusionLock(false);
            ActivateBigButterFly(row, column);
            break;
        case CandyType::Fusion_WidthFlying:
        case CandyType::Fusion_HeightFlying:
        case CandyType::Fusion_FlyingBomb:
            SetFusionLock(false);
            ActivateFlying(candyType, row, column);
            break;
        case CandyType::Fusion_CrossDestroyer:
            StartCoroutine(OnDelayCrossDestroyer(row, column));
            break;
        case CandyType::Fusion_BigBomb:
            ActivateBigBomb(row, column);
            break;
        case CandyType::Fusion_FlyingBalloon:
            ActivateGimmikBalloon(CandyType::CandyType_Butterfly);
            break;
        case CandyType::Fusion_LineBalloon:
            ActivateGimmikBalloon(CandyType::CandyType_WidthDestroyer);
            break;
        case CandyType::Fusion_BombBalloon:
            ActivateGimmikBalloon(CandyType::CandyType_Bomb);
            break;
        case CandyType::Fusion_BigBalloon:
            ActivateBigBalloon(row, column);
            break;
        default:
            SetFusionLock(false);
            return;
    }
    RecordFusion(*stage, candyType);
}

// Four counters are raised: the goal count and the panel count, each for the stage and for the
// current phase. Only the two phase counts depend on a current phase.
void SumBlockRuleManager::RecordFusion(StageManager& stage, CandyType candyType) {
    // Each fusion is recorded once, without colour, for the goal check and the panel alike (the
    // fusion goal sums the kinds).
    stage.GetStageState().RecordRemovedCandyCount(candyType, ColorType::ColorType_None, 1);
    stage.GetStageState().RecordRemovedCandyCountForUI(candyType, ColorType::ColorType_None, 1);
    if (PhaseState* board = stage.GetCurPhaseState()) {
        board->RecordRemovedCandyCount(candyType, ColorType::ColorType_None, 1);
        board->RecordRemovedCandyCountForUI(candyType, ColorType::ColorType_None, 1);
    }
    // The checks come after the counting, so a goal that this very fusion completes is already met
    // when they run.
    if (PhaseInfo* info = stage.GetCurPhaseInfo()) info->CheckFinishInfo();
    stage.CheckFinishInfo();
}

void SumBlockRuleManager::ActivateBigButterFly(int row, int column) {
    StageManager* stage = StageManager::PeekInstance();
    // Three butterflies start from the same cell, and the index 0 to 2 passed to
    // ThreeActivateCandy tells them apart. Each is counted as added through CreateCandy; one that
    // cannot be made is skipped and the others still fly.
    for (int i = 0; i < 3; ++i) {
        auto* butterfly = dynamic_cast<ButterflyCandy*>(
            CreateCandy(CandyType::CandyType_Butterfly, row, column, ColorType::ColorType_None, true));
        if (!butterfly) continue;
        butterfly->SetFusionChildActive(true);
        butterfly->ThreeActivateCandy(i, nullptr);
    }
    if (stage) {
        // One butterfly removal is counted for the whole trio, in addition to the fusion's own
        // record made by ActivateFusionCandy.
        if (PhaseState* board = stage->GetCurPhaseState()) {
            board->RecordRemovedCandyCount(CandyType::CandyType_Butterfly, ColorType::ColorType_None, 1);
            board->RecordRemovedCandyCountForUI(CandyType::CandyType_Butterfly, ColorType::ColorType_None, 1);
        }
        stage->GetStageState().RecordRemovedCandyCount(CandyType::CandyType_Butterfly,
                                                       ColorType::ColorType_None, 1);
        stage->GetStageState().RecordRemovedCandyCountForUI(CandyType::CandyType_Butterfly,
                                                            ColorType::ColorType_None, 1);
    }
    SoundManager::PlayEffectSound(EffectSound::sound_block_ladybug_fly);
}

// The fusion kind itself is passed on as the kind of piece to make, so the flying piece has its
// own type. Its effect comes from that piece's ActivateCandy; when no piece can be made nothing
// flies, and the lock is already off.
void SumBlockRuleManager::ActivateFlying(CandyType kind, int row, int column) {
    Candy* piece = CreateCandy(kind, row, column, ColorType::ColorType_None, true);
    if (!piece) return;
    if (_phaseState) piece->gameObject()->SetPosition(_phaseState->CandyWorldPosition(row, column));
    piece->ActivateCandy(nullptr);
}

engine::Routine SumBlockRuleManager::OnDelayCrossDestroyer(int row, int column) {
    StageManager* stage = StageManager::PeekInstance();
    PhaseState* board = stage ? stage->GetCurPhaseState() : nullptr;
    if (!board) {
        SetFusionLock(false);
        co_return;
    }
    const int first = board->GetEnableColumnCount();
    const int end = board->GetEnableColumnMaxCount();
    const int rows = board->GetCandyRowCount();
    // The four destroyers are held by reference because they have to wait 0.3 s before they start,
    // and each one is tested again afterwards. They are made without counting them as added
    // pieces.
    std::vector<engine::Ref<OneDirectionDestroyerCandy>> pieces;
    for (CandyType kind : {CandyType::CandyType_LeftDestroyer, CandyType::CandyType_RightDestroyer,
                           CandyType::CandyType_TopDestroyer, CandyType::CandyType_BottomDestroyer}) {
        auto* piece = dynamic_cast<OneDirectionDestroyerCandy*>(
            CreateCandy(kind, row, column, ColorType::ColorType_None, false));
        if (!piece) continue;
        piece->gameObject()->SetPosition(board->CandyWorldPosition(row, column));
        piece->SetDestroyerAction();
        pieces.emplace_back(piece);
    }
    // The spot shot at the first destroyer while they wait.
    if (EffectManager* effects = EffectManager::GetInstance(); effects && !pieces.empty() && pieces.front())
        effects->PlayPoolEffect(EffectType::fx_combine_spotshot_001, gameObject(),
                                pieces.front()->gameObject()->position(), "", 65, true, true);
    co_await engine::WaitSeconds(kCrossWait);
    // All four arms use the index of the first destroyer as their link. It is -1 when that piece
    // could not be made or has gone during the wait.
    const int link = !pieces.empty() && pieces.front() ? pieces.front()->GetIndex() : -1;
    for (const auto& ref : pieces)
        if (OneDirectionDestroyerCandy* piece = ref.get())
            piece->ActivateCandyNoScore([this](Candy* candy) { OnFinishDestroyCandy(candy); });
    stage->SetLastUpdated(false);
    SoundManager::PlayStrongEffectSound(EffectSound::sound_block_firecracker_use);
    // The lock is cleared as the arms set off, not when they finish. The end of each destroyer is
    // reported through OnFinishDestroyCandy.
    SetFusionLock(false);
    const int upEnd = OneDirectionDestroyerCandy::UpSweepEnd(end);
    // The four sweeps start beside the fusion's cell and run outward: two along its row with a
    // changing column, two along its column with a changing row. The same pair of delays is passed
    // to each, so the arms advance at the same pace.
    CandySweep::Column(*stage, link, row, column + 1, upEnd - 1, 1, kCrossFirst, kCrossStep);
    CandySweep::Column(*stage, link, row, column - 1, first, -1, kCrossFirst, kCrossStep);
    CandySweep::Row(*stage, link, row - 1, 0, -1, column, kCrossFirst, kCrossStep);
    CandySweep::Row(*stage, link, row + 1, rows, 1, column, kCrossFirst, kCrossStep);
}

engine::Routine SumBlockRuleManager::OnCrossDestroyer(int row, int column) {
    // The fork-and-bomb fusion plays on its own object, made once and reused; the board waits
    // until it has switched itself off.
    StageManager* stage = StageManager::PeekInstance();
    PhaseState* board = stage ? stage->GetCurPhaseState() : nullptr;
    if (!board) {
        SetFusionLock(false);
        co_return;
    }
    if (!_forkBombFusion) _forkBombFusion = ForkBombFusion::Make(gameObject());
    ForkBombFusion* fusion = _forkBombFusion.get();
    if (!fusion) {
        // The lock is cleared in this routine only when the fusion cannot be played; the normal
        // path leaves it on.
        SetFusionLock(false);
        co_return;
    }
    engine::GameObject* object = fusion->gameObject();
    object->SetPosition(board->CandyWorldPosition(row, column));
    object->SetActive(true);
    fusion->StartAnim(_fusionRow, _fusionColumn);
    // A destroyed object counts as switched off, so the wait ends in that case too. A test of the
    // active flag alone would have nothing left to read.
    auto switchedOff = [watched = engine::Ref<engine::GameObject>(object)] {
        return !watched || !watched->activeSelf();
    };
    co_await engine::WaitUntil(std::move(switchedOff));
}

void SumBlockRuleManager::ActivateBigBomb(int row, int column) {
    StageManager* stage = StageManager::PeekInstance();
    PhaseState* board = stage ? stage->GetCurPhaseState() : nullptr;
    if (!board) {
        SetFusionLock(false);
        return;
    }
    const int first = board->GetEnableColumnCount();
    const int end = board->GetEnableColumnMaxCount();
    // Two separate indices are taken: one shared by all the cells of the blast, the other by the
    // can boxes it meets.
    const int link = stage->GetAddCandyIndex();
    const int boxLink = stage->GetAddCandyIndex();
    std::vector<const BigCandy2x2*> boxesMet;
    for (const BigBombMatrix& entry : IngameConstData::cBigBombList) {
        const int r = row + entry._row;
        const int c = column + entry._column;
        // Parts of the pattern that reach past the sides of the active columns are dropped. With
        // first at 0 and the blast in column 0, an entry with a column offset of -1 gives -1 and
        // is skipped.
        if (c < first || c >= end) continue;
        // A can box is hit once by the blast, first at the first of its cells.
        if (const BigCandy2x2* box = board->GetCanBoxNode(r, c);
            box && std::find(boxesMet.begin(), boxesMet.end(), box) == boxesMet.end()) {
            stage->AddDelayRemoveVec(boxLink, r, c, board->GetCandy(r, c), entry._delayTime, false, true);
            // Boxes are remembered by their address, since several cells return the same box. The
            // cell's own record below is added in either case.
            boxesMet.push_back(box);
        }
        DelayRemovePos record;
        record._linkCandyIndex = link;
        record._removeRow = r;
        record._removeColumn = c;
        record._time = entry._delayTime;
        record._localPos = Util::CalcLocalPosition(r, c, CandyType::CandyType_Empty);
        record._deleteSound = false;
        stage->AddDelayRemoveVec(record);
    }
    stage->SetLastMoved(false);
    stage->SetDelayDropTime(kBigBombLockDelay);
    // Started here with the same delay as the drop, so the board stays locked while the queued
    // removals take their turns.
    StartCoroutine(SetDelayFusionLock(false, kBigBombLockDelay));
    if (UIManager* views = UIManager::PeekInstance())
        if (auto* scene = views->GetpnlView<IngameScene>(UI_VIEW::IngameScene)) scene->Earthquake();
    SoundManager::PlayStrongEffectSound(EffectSound::sound_block_bomb_use2);
}

// The balloon is made in the cell and colour of the stored fusion and told which kind to change
// candies into. The lock remains on when this returns, except when no balloon could be made.
void SumBlockRuleManager::ActivateGimmikBalloon(CandyType changeKind) {
    SetFusionLock(true);
    auto* balloon = dynamic_cast<BalloonCandy*>(
        CreateCandy(CandyType::CandyType_Balloon, _fusionRow, _fusionColumn, _fusionColorType, false));
    if (!balloon) {
        SetFusionLock(false);
        return;
    }
    // Set before the activation, so that the kind is known from the balloon's first step on.
    balloon->SetChangeCandy(changeKind);
    balloon->ActivateCandy(nullptr);
    // Kept so that LinkDelete can tell a working balloon about pieces that leave the board.
    _lstBalloonCandy.emplace_back(balloon);
}

void SumBlockRuleManager::ActivateBigBalloon(int row, int column) {
    StageManager* stage = StageManager::PeekInstance();
    PhaseState* board = stage ? stage->GetCurPhaseState() : nullptr;
    if (!board) {
        SetFusionLock(false);
        return;
    }
    const int rows = board->GetCandyRowCount();
    const std::vector<BigCandy2x2*> bigPieces = board->GetBigNodeCandys();
    // Cells share this index unless they belong to a piece that takes four hits; those get an
    // index each from the loop below.
    const int link = stage->GetAddCandyIndex();
    for (int c = board->GetEnableColumnCount(); c < board->GetEnableColumnMaxCount(); ++c) {
        for (int r = 0; r < rows; ++r) {
            // Distances are measured from a 2x2 block whose corner is the fusion's cell, so all
            // four of its cells count as 0. From row 3, column 3, the cell at row 5, column 6 has
            // a = 6 - 3 - 1 = 2 and b = 5 - 3 - 1 = 1, and goes after 3 * 0.075 = 0.225 s.
            const int a = c < column ? column - c : (c > column + 1 ? c - column - 1 : 0);
            const int b = r < row ? row - r : (r > row + 1 ? r - row - 1 : 0);
            // Each cell of a 2x2 piece that takes four hits is a hit of its own.
            int index = link;
            for (const BigCandy2x2* big : bigPieces)
                if (big && big->GetBigBigBalloonDamageFour() && big->IsContainPos(r, c))
                    index = stage->GetAddCandyIndex();
            stage->AddDelayRemoveVec(index, r, c, nullptr, kBigBalloonStep * static_cast<float>(a + b), false,
                                     true);
        }
    }
    SoundManager::PlayEffectSound(EffectSound::sound_block_mix_2squeezer2);
    // Started only after the removals are queued. The routine takes an empty queue as the end of
    // the blast, so starting it earlier could clear the lock at once.
    StartCoroutine(OnFinishBigBalloon());
}

engine::Routine SumBlockRuleManager::OnFinishBigBalloon() {
    // Looks at the queue once a frame until it is empty, then clears the lock and the kind, which
    // also ends the loop. If the kind is changed from outside, the routine stops without touching
    // the lock. A missing stage counts as an empty queue.
    while (_fusionCandyType == CandyType::Fusion_BigBalloon) {
        const StageManager* stage = StageManager::PeekInstance();
        if (stage && stage->DelayRemoveCount() != 0) {
            co_await engine::WaitFrame();
            continue;
        }
        SetFusionLock(false);
        _fusionCandyType = CandyType::CandyType_Empty;
    }
}

// The end callback of each arm of the cross. The line's deletion is handed to the stage first, and
// only then is the stage flagged as updated and moved.
void SumBlockRuleManager::OnFinishDestroyCandy(Candy* candy) {
    StageManager* stage = StageManager::PeekInstance();
    if (!stage || !candy) return;
    stage->LineDelete(candy);
    stage->SetLastUpdated(true);
    stage->SetLastMoved(true);
}

void SumBlockRuleManager::LinkDelete(Candy* candy) {
    // A piece that leaves the board while its group or fusion is pulled together has been
    // counted off by its own removal: the merge's end neither removes nor counts it again.
    const auto left = [candy](const CandyRef& ref) { return ref.get() == candy; };
    std::erase_if(_lstSumCandy, left);
    std::erase_if(_lstFusionCandy, left);
    // Balloons that are gone are skipped here but stay in the list until Release clears it.
    for (const auto& ref : _lstBalloonCandy)
        if (BalloonCandy* balloon = ref.get()) balloon->LinkDelete(candy);
    if (SumCandyDirection* direction = _sumCandyDirection.get()) direction->LinkDelete(candy);
}

// Takes a piece from the factory and shows it over a cell; nothing here enters it in the board's
// grid. The callers use such pieces as actors that are activated directly. Returns null when the
// factory has none to give.
Candy* SumBlockRuleManager::CreateCandy(CandyType candyType, int row, int column, ColorType colorType,
                                        bool recordAdd) {
    StageManager* stage = StageManager::PeekInstance();
    PhaseState* board = stage ? stage->GetCurPhaseState() : nullptr;
    Candy* candy = PieceFactory::TakeCandy(candyType);
    if (!candy) return nullptr;
    GenerateCandyData data;
    data.SetData(candyType, colorType, column, row);
    engine::GameObject* object = candy->gameObject();
    object->SetActive(true);
    candy->SetCandyData(data);
    if (board) {
        candy->SetPhaseStateIndex(stage->GetPhaseIndex());
        IngameMidNode* node = board->GetIngameMidNode();
        // The parent is set before the world position, so the piece ends up over its cell whatever
        // the container's own offset is. Without a board the piece is returned unplaced and
        // uncounted, even if recordAdd is set.
        if (engine::GameObject* container = node ? node->GetCandyContainer() : nullptr)
            object->SetParent(container, true);
        object->SetPosition(board->CandyWorldPosition(row, column));
        if (recordAdd) {
            stage->GetStageState().RecordAddCandyCount(candyType, colorType, 1);
            board->RecordAddCandyCount(candyType, colorType, 1);
        }
    }
    return candy;
}

// ---- Marks ----

void SumBlockRuleManager::SetMarkUpdate(int row, int column) {
    // Only both values at -1 ask for a full refresh. The cell above row 0 in column 4 is (-1, 4)
    // and is treated as a single cell, which ResetMarkImage skips if the board returns no piece
    // for it.
    if (row < 0 && column < 0 && row == -1 && column == -1) return SetMarkUpdateAll();
    StartMarkTimer();
    // A cell is listed once however often it is asked for, as neighbouring changes often name the
    // same cells.
    const bool listed = std::any_of(_lstMakrReset.begin(), _lstMakrReset.end(), [&](const CandyMatrix& cell) {
        return cell.row == row && cell.column == column;
    });
    if (!listed) _lstMakrReset.push_back(CandyMatrix(row, column, -1));
}

void SumBlockRuleManager::SetUpDownLeftRightMarkUpdate(int row, int column) {
    SetMarkUpdate(row - 1, column);
    SetMarkUpdate(row, column - 1);
    SetMarkUpdate(row + 1, column);
    SetMarkUpdate(row, column + 1);
}

// The delay and the frame are noted only for the first request of a batch. A steady flow of
// requests therefore cannot keep pushing the refresh back.
void SumBlockRuleManager::StartMarkTimer() {
    if (!_markUpdate) {
        _time = kMarkDelay;
        _markRequestFrame = engine::Time::frameCount();
    }
    _markUpdate = true;
}

void SumBlockRuleManager::SetMarkUpdateAll() {
    StartMarkTimer();
    // The listed entry makes the next refresh a full one, whatever single cells are waiting beside
    // it.
    _lstMakrReset.push_back(CandyMatrix::NotFound);
}

void SumBlockRuleManager::Update() {
    // The refresh is due 0.03 s after its first request: the time of the frame the request came
    // in had already run before it.
    if (!_markUpdate || engine::Time::frameCount() == _markRequestFrame) return;
    // At 60 frames per second a step is about 0.0167 s: 0.03 falls to about 0.013 in the first
    // frame after the request and below zero in the second, which does the refresh.
    _time -= engine::Time::deltaTime();
    if (_time <= 0.0f) ResetMarkImage();
}

void SumBlockRuleManager::RefreshLinkEffects(const std::vector<CandyRef>& pieces) {
    for (const CandyRef& ref : pieces)
        if (Candy* candy = ref.get(); candy && candy->IsActivateChain() && candy->isFusion())
            candy->LinkEffectUpdate(false);
}

// Works the list down group by group and empties it. Each round removes its front entry first, so
// the loop ends even if the search returns no group.
void SumBlockRuleManager::MarkWorkList(std::vector<CandyRef>& work) {
    StageManager* stage = StageManager::PeekInstance();
    if (!stage) return;
    // From this state on, a mark that would change is set to Max instead, so no new marks appear
    // during scoring.
    const bool scoring = stage->GetGameState() >= StageManager::GameState::ScoringStartPopup;
    std::vector<Candy*> group;
    while (!work.empty()) {
        Candy* piece = work.front().get();
        work.erase(work.begin());
        if (!IsPlainCandy(piece)) continue;
        group.clear();
        // Fills group with the linked candies and returns a number that raises the count. Taking
        // the whole group out of the work list next means it is searched once and not once per
        // member.
        const int twice = stage->GetTweBlockAndLinkedSumCandy(piece, group);
        for (const Candy* member : group)
            std::erase_if(work, [member](const CandyRef& ref) { return ref.get() == member; });
        // Three linked candies with a return value of 1 count as 3 * 2 = 6 and get the fork mark;
        // with 2 they count as 12 and get the balloon mark. With 0 the group counts as its plain
        // size.
        const int n = static_cast<int>(group.size()) * (twice > 0 ? 2 * twice : 1);
        const SumCandyType mark = MarkFor(n);
        // No group gives n = 0 and so the mark Max, which clears whatever mark the single candy
        // still had.
        if (group.empty()) {
            if (auto* plain = dynamic_cast<ColorCandy*>(piece)) plain->SetSumCandyType(mark);
            continue;
        }
        for (Candy* member : group) {
            auto* plain = dynamic_cast<ColorCandy*>(member);
            if (plain && plain->GetSumCandyType() != mark)
                plain->SetSumCandyType(scoring ? SumCandyType::Max : mark);
        }
    }
}

void SumBlockRuleManager::ResetMarkImage() {
    StageManager* stage = StageManager::PeekInstance();
    _phaseState = stage ? stage->GetCurPhaseState() : nullptr;
    // Returns with the request still pending and the time already run out, so Update tries again
    // each frame until the columns are made.
    if (!_phaseState || !_phaseState->IsEnableColumnMade()) return;
    const bool full = std::any_of(_lstMakrReset.begin(), _lstMakrReset.end(), [](const CandyMatrix& cell) {
        return cell.row == -1 && cell.column == -1;
    });
    std::vector<CandyRef> work;
    // Link effects are refreshed only outside a fusion and up to the MissionFailActing state;
    // plain marks do not depend on that state.
    const bool canLink = !_isFusion && GameStateAtMost(StageManager::GameState::MissionFailActing);
    // A full request covers the single cells as well, so the list is dropped at once. Unlike
    // single cells, it is also served while the fusion lock is on.
    if (full) {
        _lstMakrReset.clear();
        const auto window = _phaseState->GetEnableCandyList();
        for (const CandyRef& ref : window)
            if (IsPlainCandy(ref.get())) work.push_back(ref);
        if (canLink) RefreshLinkEffects(window);
    } else if (!_isFusion) {
        for (const CandyMatrix& cell : _lstMakrReset) {
            Candy* candy = _phaseState->GetCandy(cell.row, cell.column);
            // Cells that are empty, or lie in columns before the active window, are skipped.
            if (!candy || cell.column < _phaseState->GetEnableColumnCount()) continue;
            if (candy->IsActivateChain() && candy->isFusion()) {
                if (canLink) candy->LinkEffectUpdate(false);
            } else {
                work.emplace_back(candy);
            }
        }
        _lstMakrReset.clear();
    }
    MarkWorkList(work);
    _markUpdate = false;
}

// Marks the whole phase at once, without the delay. It takes all candies of the phase and not only
// those in the active columns, so waiting single requests are covered and dropped.
void SumBlockRuleManager::ResetMarkImagePhaseState() {
    StageManager* stage = StageManager::PeekInstance();
    _phaseState = stage ? stage->GetCurPhaseState() : nullptr;
    if (!_phaseState) return;
    _lstMakrReset.clear();
    std::vector<CandyRef> work;
    for (const CandyRef& ref : _phaseState->GetCandyList())
        if (IsPlainCandy(ref.get())) work.push_back(ref);
    MarkWorkList(work);
    _markUpdate = false;
}

// Clears the marks in the active window only. Locked candies keep theirs.
void SumBlockRuleManager::DeleteMarkImage() {
    StageManager* stage = StageManager::PeekInstance();
    PhaseState* board = stage ? stage->GetCurPhaseState() : nullptr;
    if (!board) return;
    for (const CandyRef& ref : board->GetEnableColorCandyList())
        if (auto* plain = dynamic_cast<ColorCandy*>(ref.get()); plain && !plain->IsLockState())
            plain->SetSumCandyType(SumCandyType::Max);
}

// ---- Butterflies ----

void SumBlockRuleManager::AddPlayingButterfly(FakeCandy* fakeCandy) {
    // The copies in flight are held by reference, so the list does not hand out one that has gone;
    // such entries are cleared out in DeletePlayingButterfly.
    if (fakeCandy) _lstActivateButterfly.emplace_back(fakeCandy);
}

void SumBlockRuleManager::DeletePlayingButterfly(FakeCandy* fakeCandy) {
    // Exactly the arriving copy leaves the list: butterflies sharing its cell fly on.
    const auto found =
        std::find_if(_lstActivateButterfly.begin(), _lstActivateButterfly.end(),
                     [fakeCandy](const engine::Ref<FakeCandy>& ref) { return ref.get() == fakeCandy; });
    if (found != _lstActivateButterfly.end()) _lstActivateButterfly.erase(found);
    // Entries whose butterfly has disappeared without arriving are dropped on the same occasion.
    std::erase_if(_lstActivateButterfly, [](const engine::Ref<FakeCandy>& ref) { return !ref; });
}

CandyMatrix SumBlockRuleManager::GetButterFlyTarget(int row, int column, int candyIndex) {
    StageManager* stage = StageManager::PeekInstance();
    ButterflyControl* control = Control();
    if (!stage || !control) return CandyMatrix::None;
    // From the scoring popup on the stage's goal no longer matters, so every butterfly follows the
    // normal rule.
    if (stage->GetGameState() >= StageManager::GameState::ScoringStartPopup)
        return control->NormalRule(row, column);
    switch (stage->GetStageInfo().GetFinishType()) {
        case Clear1Tag::COMPLETE1_BLOCKCOUNT: {
            // The block-count rule may find nothing and then returns -1 for both values; the
            // normal rule steps in so that the butterfly still gets a target. Only this rule uses
            // candyIndex.
            const CandyMatrix found = control->BlockCountRule(candyIndex);
            return found.row == -1 && found.column == -1 ? control->NormalRule(row, column) : found;
        }
        case Clear1Tag::COMPLETE1_BLOCKPERCENT:
        case Clear1Tag::COMPLETE1_SAMENUMBER:
        case Clear1Tag::COMPLETE1_KILLGUARDIAN:
        case Clear1Tag::COMPLETE1_SCORE:
        case Clear1Tag::COMPLETE1_FIVE_PUDDING:
            return control->NormalRule(row, column);
        default:
            // A finish type not listed above gets no target. A new type that should send
            // butterflies somewhere needs a case of its own here.
            return CandyMatrix::None;
    }
}

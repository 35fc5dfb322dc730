// Boss mode: the controller's side of the exchange with the boss (its reaction to a cleared
// group, the copies sent to its mouth, shield and basket, its shot and the shot's landing) and
// the special-piece rule switch.

#include <algorithm>
#include <optional>
#include <vector>

#include "board/GenerateCandyData.h"
#include "board/PhaseState.h"
#include "board/StageHud.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "ingame_ui/IngameFrontNode.h"
#include "missions/BossFakeCandy.h"
#include "missions/BossMissionNode.h"
#include "pieces/Candy.h"

namespace {

// The charge at which the boss attacks.
constexpr int kAttackCharge = 3;
// The special-piece rules hold no pass stage yet.
constexpr int kNoPassStage = -1;

// A null object gives the zero vector, so a flight asked for while no HUD exists still gets an end
// point, the world origin.
engine::Vector3 PositionOf(const engine::GameObject* object) {
    return object ? object->position() : engine::Vector3::Zero();
}

}  // namespace

// Tests only against -1: a sequence number of 0 already counts as the rule being on.
bool StageManager::IsSumRule() const {
    return _stageInfo.GetSquenceNum() != kNoPassStage;
}

// Compares the cleared count with the boss's shield and starts the matching HUD reaction. With a
// shield of 5, a count of 4 is blocked and a count of 5 goes through. The eat count is added
// before that test, so blocked groups are counted too. Boss HP is only read here, never lowered.
void StageManager::AskBossAttackOrDamage(int attackCount, CandyType candyType) {
    if (_stageInfo.GetGameMode() != GameMode::GAMEMODE_KILLGUARDIAN) return;
    IngameFrontNode* hud = GetIngameFrontNode();
    if (BossMissionNode* boss = GetBossMissionNode()) boss->AddBossEatCount(attackCount);
    if (attackCount < _stageInfo.GetBossShieldNum()) {
        if (attackCount <= 0) return;
        if (hud) {
            // Only blocked groups charge the boss. With an attack charge of 3, the first two
            // blocks play the defence animation and the third plays the attack.
            _stageState.AddAttackCharge();
            if (_stageState.GetAttackCharge() >= kAttackCharge) {
                hud->StartBossAttackAnimation(candyType);
                // Stays raised until a shot lands, or until AfterBossAttackAnimation finds it
                // launched nothing.
                _isPlayingBossStateDieOrAttack = true;
            } else {
                hud->StartBossDefenseAnimation(candyType);
            }
        }
        _bossState = BossState::State_Defense;
        return;
    }
    if (BossMissionNode* boss = GetBossMissionNode()) boss->BeginEat();
    const float hp = _stageState.GetBossHp();
    // The whole count is set against the HP; the shield takes nothing off it. HP 5 and count 5
    // leave 0, so the boss dies; count 4 leaves 1 and it only eats.
    const bool dies = hp - static_cast<float>(attackCount) <= 0.0f;
    if (hud) hud->StartBossDamagedAnimation(dies, candyType);
    if (dies) {
        // AfterBossDieAnimation lowers this again.
        _isPlayingBossStateDieOrAttack = true;
        _bossState = BossState::State_Happy;
    } else {
        _bossState = BossState::State_Eat;
    }
}

// With a combo multiplier of 3, a nearby activation sends three copies and any other sends one. A
// multiplier of 0 or less sends none, because the callers loop up to this count.
int StageManager::BossCopyCount(bool isNeedNearbyActivate) const {
    return isNeedNearbyActivate ? _comboMultiplier : 1;
}

// The piece must not be null; both callers check that first. The copy takes the piece's data,
// depth and scale before it is activated, so it is not shown half set up. Null means no copy could
// be made, and the callers then stop sending.
BossFakeCandy* StageManager::MakeBossCopyOf(Candy* candy) {
    BossFakeCandy* copy = BossFakeCandy::MakeFakeCandy();
    if (!copy) return nullptr;
    copy->CopyData(candy);
    copy->SetCandyDepth(CandyDepth::Fly);
    if (const engine::GameObject* piece = candy->gameObject())
        if (engine::GameObject* object = copy->gameObject()) object->SetLocalScale(piece->localScale());
    copy->gameObject()->SetActive(true);
    return copy;
}

// Only copies fly: the piece itself is neither moved nor removed here.
void StageManager::GoBossBasket(Candy* pTargetCandy, bool isNeedNearbyActivate) {
    if (!pTargetCandy) return;
    const IngameFrontNode* hud = GetIngameFrontNode();
    BossMissionNode* boss = GetBossMissionNode();
    const engine::Vector3 end = PositionOf(hud ? hud->GetBossBasketWorldPos() : nullptr);
    const int count = BossCopyCount(isNeedNearbyActivate);
    for (int i = 0; i < count; ++i) {
        BossFakeCandy* copy = MakeBossCopyOf(pTargetCandy);
        if (!copy) break;
        // The basket is marked busy as each copy goes, so a basket that gets no copy never
        // holds the finish back.
        if (boss) boss->SetBasketState(true);
        // The node can go away while the copy flies, so the callback holds a Ref and tests it on
        // landing instead of keeping the raw pointer.
        const engine::Ref<BossMissionNode> node(boss);
        copy->StartBossBasket(end, [node](FakeCandy* landed) {
            if (BossMissionNode* target = node.get()) target->AfterMoveCandyBasket(landed);
        });
    }
}

// Sends copies to the mouth when isEat is set and to the shield otherwise. Only mouth copies
// report back on landing; shield copies are started without a callback.
void StageManager::CandyFlyingToBoss(Candy* candy, bool isNeedNearbyActivate, bool isEat) {
    if (!candy) return;
    const IngameFrontNode* hud = GetIngameFrontNode();
    BossMissionNode* boss = GetBossMissionNode();
    const int count = BossCopyCount(isNeedNearbyActivate);
    for (int i = 0; i < count; ++i) {
        BossFakeCandy* copy = MakeBossCopyOf(candy);
        if (!copy) break;
        if (isEat) {
            const engine::Ref<BossMissionNode> node(boss);
            // Each copy joins the eat separately and carries the number it was given back to
            // AfterBossDamagedAnimation. Without a boss node the number is -1 and the callback
            // does nothing.
            const int eat = boss ? boss->JoinEat() : -1;
            copy->SetMoveTargetInCollectAnimation(hud ? hud->GetBossMouthWorldPos() : nullptr);
            copy->StartBossEatAnimation(PositionOf(hud ? hud->GetBossMouthWorldPos() : nullptr),
                                        [node, eat](FakeCandy* landed) {
                                            if (BossMissionNode* target = node.get())
                                                target->AfterBossDamagedAnimation(landed, eat);
                                        });
        } else {
            copy->StartBossDefAnimation(PositionOf(hud ? hud->GetBossDefWorldPos() : nullptr));
        }
    }
}

// Collects the pieces the boss can hit, then launches one copy at each of a random selection of
// them. The hits take effect later, in AfterBossAttackGoCandyAnimation. A counter type that is
// neither ice nor piece leaves the target list empty, which ends the attack at once.
void StageManager::AfterBossAttackAnimation() {
    PhaseState* board = _currPhaseState;
    if (!board) return;
    const BossCounterType kind = _stageInfo.GetBossCounterType();
    const bool iceAttack = kind == BossCounterType::BossCounterType_Shield_1 ||
                           kind == BossCounterType::BossCounterType_Shield_2;
    const bool pieceAttack = kind == BossCounterType::BossCounterType_GenerateCandy;
    std::vector<Candy*> targets;
    const PhaseInfo* phaseInfo = GetCurPhaseInfo();
    if (iceAttack || (pieceAttack && phaseInfo)) {
        // An ice attack takes only pieces that can hold ice; a piece attack takes every listed
        // colour piece.
        for (const CandyRef& ref : board->GetEnableColorCandyList())
            if (Candy* candy = ref.get(); candy && (!iceAttack || candy->IsCanUsingIce()))
                targets.push_back(candy);
    }
    // A piece attack needs the phase's counter piece; without one there is nothing to shoot.
    std::optional<GenerateCandyData> counterPiece;
    if (pieceAttack && phaseInfo) counterPiece = phaseInfo->GetBossCounterGenerateCandyData();
    if (pieceAttack && !counterPiece) targets.clear();

    const IngameFrontNode* hud = GetIngameFrontNode();
    const engine::Vector3 start = PositionOf(hud ? hud->GetMissionIconPosition(0) : nullptr);
    engine::Random& random = engine::World::Current().random();
    int launched = 0;
    nlohmann::json cells = nlohmann::json::array();
    // Ends early when the targets run out: a counter number of 5 with 3 targets gives at most 3
    // shots.
    for (int shot = 0; shot < _stageInfo.GetBossCounterNum() && !targets.empty(); ++shot) {
        // The pick is used directly as an index, so the upper bound has to be exclusive: with 4
        // targets it must stay within 0 to 3.
        const int pick = random.Range(0, static_cast<int>(targets.size()));
        Candy* target = targets[static_cast<size_t>(pick)];
        // Removing the pick keeps two shots from choosing the same piece.
        targets.erase(targets.begin() + pick);
        BossFakeCandy* copy = BossFakeCandy::MakeFakeCandy();
        // A copy that cannot be made still uses up its shot and its target.
        if (!copy) continue;
        GenerateCandyData data;
        if (iceAttack) {
            data.column = target->GetColumn();
            data.row = target->GetRow();
            // The amount of ice comes from the enum's numeric value, so reordering BossCounterType
            // would change how hard the boss hits.
            data.iceCount = static_cast<int>(kind) + 1;
        } else {
            // counterPiece holds a value here: without an ice attack, targets remain only when the
            // phase supplied one. Its own cell is then replaced by the target's, which is where
            // the landing looks.
            data = *counterPiece;
            data.column = target->GetColumn();
            data.row = target->GetRow();
            copy->SliceFlyCandy();
        }
        copy->CopyData(data);
        if (iceAttack) copy->SliceFlyCandy();
        copy->gameObject()->SetPosition(start);
        copy->gameObject()->SetActive(true);
        cells.push_back({{"row", data.row}, {"column", data.column}, {"ice", data.iceCount}});
        // The manager is looked up on landing rather than captured, so a shot that outlives it
        // does nothing.
        copy->BossAttackAnimation(start, [](FakeCandy* landed) {
            if (StageManager* manager = StageManager::PeekInstance())
                manager->AfterBossAttackGoCandyAnimation(landed);
        });
        _isPlayingBossModeMoveAttactCandy = true;
        ++launched;
    }
    engine::Trace::Event("boss.attack", {{"cells", cells}});
    // Counts the shots in flight; each landing takes one off.
    _collectAnimationCount = launched;
    // With no shot there is no landing to lower the flag and restore the charge, so both happen
    // here.
    if (launched == 0) {
        _isPlayingBossStateDieOrAttack = false;
        _stageState.RestoreAttackCharge();
    }
}

// Runs once per landed shot. With three launched, the count goes 2, 1, 0, and only the last
// landing lowers the moving flag; the die-or-attack flag already drops at the first.
void StageManager::AfterBossAttackGoCandyAnimation(FakeCandy* pTargetCandy) {
    _stageState.RestoreAttackCharge();
    if (!pTargetCandy || !_currPhaseState) return;
    --_collectAnimationCount;
    if (_collectAnimationCount <= 0) {
        _isPlayingBossModeMoveAttactCandy = false;
        _isLastUpdated = true;
    }
    _isPlayingBossStateDieOrAttack = false;
    const int row = pTargetCandy->GetRow();
    const int column = pTargetCandy->GetColumn();
    const GenerateCandyData data = pTargetCandy->GetGenerateData();
    _lastBossAttack.push_back({row, column, data.iceCount, static_cast<int>(data.candyType)});
    // An empty record that carries ice only adds ice to the piece standing there. Anything else
    // replaces the piece: the old one has to go before the new one appears in its cell.
    if (!data.IsEmpty() || data.iceCount <= 0) {
        RemoveCandy(row, column, false, false, true);
        AppearCandy(_phaseIndex, row, column, data, true);
        if (SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance()) {
            rules->SetMarkUpdate(row, column);
            rules->SetUpDownLeftRightMarkUpdate(row, column);
        }
    } else if (Candy* candy = _currPhaseState->GetCandy(row, column)) {
        candy->IncreaseIce(data.iceCount);
    }
    // While shots are still flying, _isLastUpdated ends up false whatever the steps above left in
    // it.
    if (_collectAnimationCount > 0) _isLastUpdated = false;
}

// The flags are settled before the finish checks run, and the phase is checked before the stage.
void StageManager::AfterBossDieAnimation() {
    _isLastUpdated = true;
    _isPlayingBossStateDieOrAttack = false;
    if (PhaseInfo* phase = GetCurPhaseInfo()) phase->CheckFinishInfo();
    CheckFinishInfo();
}

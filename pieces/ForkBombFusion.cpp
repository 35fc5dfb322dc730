/*
 * Runs the fork-and-bomb fusion: an animated object plays its clip while a coroutine builds hidden
 * one-direction pieces and queues the hits of their lines. StartAnim clears the flags and starts
 * the coroutine OnAnim, which measures each delay against the clip's end on the unscaled clock, so
 * that work spread over many frames still lands at one moment. Update waits for both the animator
 * to leave the clip and OnAnim to set _finishCreateObj, then drops the light and switches the
 * object off. The fusion lock is released by the pieces' finish callbacks, or at once when there
 * is no board.
 */
#include "pieces/ForkBombFusion.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <utility>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "content/ObjectTemplates.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "pieces/CandySweep.h"
#include "pieces/OneDirectionDestroyerCandy.h"

namespace {

// Delays of the fusion's hits past the end of its animation: the first cell of each run of the
// horizontal lines, of the vertical lines, and the step from cell to cell.
constexpr float kForkAcrossFirst = 0.05772727f;
constexpr float kForkAlongFirst = 0.10545454f;
constexpr float kForkStep = 0.047727272f;

// One controller is built on first use and shared by the animators BuildTemplate makes, so a
// change to it reaches them all.
std::shared_ptr<engine::anim::AnimatorController> ForkBombController() {
    static const auto controller = [] {
        auto made = std::make_shared<engine::anim::AnimatorController>(ForkBombFusion::kTemplateName);
        made->AddState(0, "Idle", true, 1.0f);
        made->AddState(0, ForkBombFusion::_startForkBombFusion);
        made->AddTransition(0, "Idle", ForkBombFusion::_startForkBombFusion, ForkBombFusion::_triggerStart);
        // The exit time of 1 returns the animator to Idle once the clip has played through. Update
        // relies on leaving this state to know that the animation is over.
        made->AddTransition(0, ForkBombFusion::_startForkBombFusion, "Idle").exitTime = 1.0f;
        return made;
    }();
    return controller;
}

}  // namespace

engine::GameObject* ForkBombFusion::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create(kTemplateName, parent);
    // Built switched off: switching the object on is what sets the trigger, in OnEnable, so that
    // must wait until the fusion is really wanted.
    root->SetActive(false);
    root->AddComponent<engine::anim::Animator>()->SetController(ForkBombController());
    // The fork lies across the bomb.
    engine::GameObject* bomb = engine::GameObject::Create("Bomb", root);
    bomb->AddComponent<engine::anim::SkeletonAnimation>("item_newboom");
    engine::GameObject* fork = engine::GameObject::Create("Fork", root);
    fork->SetLocalPosition({0.0f, 10.0f, -1.0f});
    fork->AddComponent<engine::anim::SkeletonAnimation>("Item_LeftRight");
    root->AddComponent<ForkBombFusion>();
    return root;
}

// Prefers the registered template and falls back to the one built in code. A registered template
// may lack this component, so it is added when the lookup fails. Returns null only if no object
// could be made.
ForkBombFusion* ForkBombFusion::Make(engine::GameObject* parent) {
    engine::GameObject* made = ObjectTemplates::Build(kTemplateName, parent);
    if (!made) made = BuildTemplate(parent);
    if (!made) return nullptr;
    if (ForkBombFusion* fusion = made->GetComponent<ForkBombFusion>()) return fusion;
    return made->AddComponent<ForkBombFusion>();
}

void ForkBombFusion::Awake() {
    _animator = gameObject()->GetComponent<engine::anim::Animator>();
    _fork = gameObject()->Find("Fork");
    _bomb = gameObject()->Find("Bomb");
    // The table's length wins over the 1.6 s default. Every delay in OnAnim derives from
    // _animTime, so a clip of another length shifts the hits and the launch with it.
    _animTime = engine::anim::AnimationTable::Has(kTemplateName, _startForkBombFusion)
                    ? engine::anim::AnimationTable::Duration(kTemplateName, _startForkBombFusion)
                    : animTime;
}

// Runs at each reuse of the object: the renderer list is rebuilt from scratch to avoid duplicates,
// and the trigger is set again to replay the clip.
void ForkBombFusion::OnEnable() {
    _arrRender.clear();
    for (engine::anim::Renderer* renderer :
         gameObject()->GetComponentsInChildren<engine::anim::Renderer>(true))
        _arrRender.emplace_back(renderer);
    if (engine::anim::Animator* animator = _animator.get()) animator->SetTrigger(_triggerStart);
    Trace(true);
}

// Idle is also the state before the clip begins, so leaving the clip state is not enough to
// finish; _finishCreateObj must be set too. The flag stays true from the previous use until
// StartAnim clears it, so StartAnim has to run before the first Update after switching on.
void ForkBombFusion::Update() {
    engine::anim::Animator* animator = _animator.get();
    if (animator && !animator->IsInTransition(0) &&
        animator->GetCurrentAnimatorStateInfo(0).IsName(_startForkBombFusion)) {
        ChangeShader();
        return;
    }
    if (!_finishCreateObj) return;
    _end = true;
    ReleaseLight();
    Trace(false);
    gameObject()->SetActive(false);
}

void ForkBombFusion::Trace(bool on) const {
    if (!engine::Trace::Enabled()) return;
    engine::Trace::Event("fx.object", {{"name", kTemplateName}, {"on", on}, {"order", kSortingOrder}});
}

// _Init is never cleared, so the orders are set once in the object's life and later uses keep
// them.
void ForkBombFusion::ChangeShader() {
    if (_Init) return;
    for (const auto& ref : _arrRender)
        if (engine::anim::Renderer* renderer = ref.get()) renderer->sortingOrder = kSortingOrder;
    _Init = true;
}

// Called at the end and also before a new light is made, so a restart does not leave two lights
// burning.
void ForkBombFusion::ReleaseLight() {
    if (EffectControl* light = _effectLoop.get()) EffectManager::RemoveEffect(light);
    _effectLoop.reset();
}

float ForkBombFusion::GetTime(float start) const {
    return _animTime - (engine::Time::unscaledTime() - start);
}

// Restarting is allowed: a routine still running is stopped first, so two of them never fill the
// same flags.
void ForkBombFusion::StartAnim(int row, int column) {
    _end = false;
    _finishCreateObj = false;
    if (_routine.IsRunning()) StopCoroutine(_routine);
    _routine = StartCoroutine(OnAnim(row, column));
}

// Makes an uncoloured piece with its spine hidden until the clip ends. Null when there is no rule
// manager or the made piece is not a one-direction destroyer; OnAnim then just skips that piece.
OneDirectionDestroyerCandy* ForkBombFusion::CreateCandyAndHide(CandyType kind, int row, int column) {
    SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance();
    auto* piece = rules ? dynamic_cast<OneDirectionDestroyerCandy*>(
                              rules->CreateCandy(kind, row, column, ColorType::ColorType_None, false))
                        : nullptr;
    if (!piece) return nullptr;
    piece->SetShowSpine(false);
    piece->SetLowQualityEffect(true);
    return piece;
}

// Runs once for each piece that finishes, so the lock already opens with the first of them; the
// later calls only clear it again.
void ForkBombFusion::OnFinishDestroyCandy(Candy* piece) {
    if (SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance()) {
        rules->OnFinishDestroyCandy(piece);
        rules->SetFusionLock(false);
    }
}

// Builds and fires in stages, with frames between them: horizontal pieces and hits, vertical
// pieces and hits, then the launch. A full plan of 12 pieces takes 5 + 1 + 5 + 12 = 23
// end-of-frame waits, which normally fit well inside the clip.
engine::Routine ForkBombFusion::OnAnim(int row, int column) {
    StageManager* stage = StageManager::PeekInstance();
    PhaseState* board = stage ? stage->GetCurPhaseState() : nullptr;
    if (!board) {
        // No pieces means no callbacks, so the lock must be opened here, and the flag set so that
        // Update can still switch the object off.
        if (SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance()) rules->SetFusionLock(false);
        _finishCreateObj = true;
        co_return;
    }
    const float start = engine::Time::unscaledTime();
    const auto left = [&] { return GetTime(start); };
    SoundManager::PlayStrongEffectSound(EffectSound::sound_block_mix_forkNbomb);
    ReleaseLight();
    if (EffectManager* effects = EffectManager::GetInstance())
        _effectLoop = effects->PlayEffectLocalPos(EffectType::fx_Item_Mix_light_001, gameObject(),
                                                  {0.0f, 0.0f, 1.0f}, "", kSortingOrder, true);
    const int first = board->GetEnableColumnCount();
    const int end = board->GetEnableColumnMaxCount();
    const int rows = board->GetCandyRowCount();
    std::vector<engine::Ref<OneDirectionDestroyerCandy>> pieces;
    // A Left and a Right (or a Top and a Bottom) piece at each cell, one piece a frame.
    using Plan = std::vector<std::tuple<CandyType, int, int>>;
    // Two cells give four entries, a and b at the first cell, then a and b at the second.
    const auto pairsAt = [](CandyType a, CandyType b, const std::vector<std::pair<int, int>>& cells) {
        Plan plan;
        for (const auto& [r, c] : cells) {
            plan.emplace_back(a, r, c);
            plan.emplace_back(b, r, c);
        }
        return plan;
    };
    // The horizontal lines: the columns beside the cell that lie in the window, then its own.
    std::vector<int> columns = {column};
    std::vector<std::pair<int, int>> across;
    for (const int c : {column - 1, column + 1})
        if (c >= first && c < end) {
            across.emplace_back(row, c);
            columns.push_back(c);
        }
    // For row 3, column 4 the cells come out as (3,3), (3,5), (3,4), each with a Left and a Right
    // piece. A neighbour outside the window drops out, leaving four pieces.
    across.emplace_back(row, column);
    const Plan acrossPlan =
        pairsAt(CandyType::CandyType_LeftDestroyer, CandyType::CandyType_RightDestroyer, across);
    // The wait comes between pieces, not before the first, so the first one appears without delay.
    for (size_t i = 0; i < acrossPlan.size(); ++i) {
        if (i > 0) co_await engine::WaitEndOfFrame();
        const auto& [kind, r, c] = acrossPlan[i];
        if (OneDirectionDestroyerCandy* piece = CreateCandyAndHide(kind, r, c)) pieces.emplace_back(piece);
    }
    // The sweeps of both directions share this one index, taken from the first piece made, or from
    // the stage when none could be made.
    const int link =
        !pieces.empty() && pieces.front() ? pieces.front()->GetIndex() : stage->GetAddCandyIndex();
    // A can box on the lines is hit once by the whole fusion.
    CandySweep::CanBoxHits boxes{stage->GetAddCandyIndex(), {}};
    for (int c : columns) {
        // The cell's own row belongs to the second sweep only. For row 3 this one starts at 2 and
        // runs down, the next starts at 3 and runs up, so the row is not swept twice. The time
        // left is read at each call, so frames already spent are deducted.
        CandySweep::Row(*stage, link, row - 1, 0, -1, c, left() + kForkAcrossFirst, kForkStep, &boxes);
        CandySweep::Row(*stage, link, row, rows, 1, c, left() + kForkAcrossFirst, kForkStep, &boxes);
    }
    co_await engine::WaitEndOfFrame();
    // The vertical lines: the rows beside the cell on the board, then its own.
    std::vector<int> rowsList = {row};
    std::vector<std::pair<int, int>> along;
    for (const int r : {row - 1, row + 1})
        if (r >= 0 && r < rows) {
            along.emplace_back(r, column);
            rowsList.push_back(r);
        }
    along.emplace_back(row, column);
    const Plan alongPlan =
        pairsAt(CandyType::CandyType_TopDestroyer, CandyType::CandyType_BottomDestroyer, along);
    for (size_t i = 0; i < alongPlan.size(); ++i) {
        if (i > 0) co_await engine::WaitEndOfFrame();
        const auto& [kind, r, c] = alongPlan[i];
        if (OneDirectionDestroyerCandy* piece = CreateCandyAndHide(kind, r, c)) pieces.emplace_back(piece);
    }
    const int upEnd = OneDirectionDestroyerCandy::UpSweepEnd(end);
    for (int r : rowsList) {
        // The vertical runs start two columns out because the horizontal lines already cover the
        // cell's column and its neighbours: for column 4 they start at 6 and 2, leaving 3 to 5
        // alone.
        CandySweep::Column(*stage, link, r, column + 2, upEnd - 1, 1, left() + kForkAlongFirst, kForkStep,
                           &boxes);
        CandySweep::Column(*stage, link, r, column - 2, first, -1, left() + kForkAlongFirst, kForkStep,
                           &boxes);
    }
    // The three firecrackers of the lines' start.
    for (const float after : {0.0f, 0.2f, 0.4f})
        SoundManager::PlayStrongEffectSound(EffectSound::sound_block_firecracker_use,
                                            std::max(0.0f, left()) + after);
    // The callbacks can outlive this object, so they hold a checked reference instead of the bare
    // pointer; if the fusion is gone, the lock is still released.
    const engine::Ref<ForkBombFusion> self(this);
    for (const auto& ref : pieces) {
        co_await engine::WaitEndOfFrame();
        OneDirectionDestroyerCandy* piece = ref.get();
        // Frames pass between making and firing, so a piece may have gone in the meantime.
        if (!piece) continue;
        piece->gameObject()->SetActive(true);
        piece->gameObject()->SetPosition(board->CandyWorldPosition(piece->GetRow(), piece->GetColumn()));
        piece->SetDestroyerAction();
        // Each piece waits for what is left of the clip: fired 0.5 s into 1.6 s it gets 1.1 s,
        // fired at 0.6 s it gets 1.0 s, so they fly off together. The clamp turns an overrun into
        // an immediate launch.
        piece->ActivateCandyNoScoreAndDelayTIme(std::max(0.0f, left()), [self](Candy* candy) {
            if (ForkBombFusion* fusion = self.get())
                fusion->OnFinishDestroyCandy(candy);
            else if (SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance())
                rules->SetFusionLock(false);
        });
    }
    while (left() > 0.0f)
        co_await engine::WaitFrame();
    for (const auto& ref : pieces)
        if (OneDirectionDestroyerCandy* piece = ref.get()) piece->SetShowSpine(true);
    // Set only after the pieces are shown, since Update may switch the object off from here on.
    _finishCreateObj = true;
    _routine = engine::RoutineHandle();
}

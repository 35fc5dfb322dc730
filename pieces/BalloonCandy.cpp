/*
 * Sends a line from the balloon to each free plain candy of its own colour, then acts on the
 * candies caught. ActivateCandy starts OnUpdate, which builds the links and launches the lines one
 * by one; each line reports to OnFinishLine, which fills _lstCandy. Once the finish count reaches
 * the number of links, one of two ending routines empties that list: with no change kind the
 * candies are removed one after another, otherwise they were replaced on the catch and are now
 * activated. _launching and _finishCount decide whether OnUpdate or OnFinishLine starts the
 * ending.
 */
#include "pieces/BalloonCandy.h"

#include <algorithm>

#include "board/GenerateCandyData.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "core/ConfigManager.h"
#include "core/EaseUtil.h"
#include "core/GameObjectPool.h"
#include "core/IngameConstData.h"
#include "core/VariableManager.h"
#include "engine/anim/AnimationTable.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/LineEffect.h"
#include "fx/SoundManager.h"
#include "pieces/FakeCandy.h"
#include "pieces/MissionKey.h"

namespace {

// ReleaseEffect returns lines under this same key, so taking and returning must keep using one
// name.
constexpr const char* kLinePool = "LineEffect";

// Registers the pool on first use, then hands out an active line hung on the parent. Gives null
// when there is no pool, the registration fails or the pool has no object to give.
LineEffect* TakeLine(engine::GameObject* parent) {
    GameObjectPool* pool = GameObjectPool::GetInstance();
    if (!pool) return nullptr;
    if (!pool->GetWaitingPool(kLinePool)) {
        const auto maker = [](const std::string& key) {
            engine::GameObject* object = engine::GameObject::Create(key);
            object->AddComponent<LineEffect>();
            object->SetActive(false);
            return object;
        };
        if (!pool->RegisterObject(kLinePool, maker, 1)) return nullptr;
    }
    engine::GameObject* object = pool->GetObject(kLinePool);
    if (!object) return nullptr;
    object->SetParent(parent, true);
    object->SetActive(true);
    return object->GetComponent<LineEffect>();
}

// Scores by colour, for the colour ending; a candy replaced in OnFinishLine scores by the plain
// kind alone.
int PlainPivot(ColorType color) {
    return VariableManager::GetInstance()->GetScorePivot(MissionKey::Make(CandyType::CandyType_Color, color));
}

}  // namespace

BalloonCandy::BalloonCandy() : Candy(CandyType::CandyType_Balloon) {
    _isTouch = true;
    _isBossFakeCandyWaiting = true;
    _isTouchBossFakeCandyWaiting = true;
    _isFusion = true;
    _animationName = _animationName_Idle;
}

void BalloonCandy::OnEnable() {
    _isMissionNotGo = true;
}

std::string BalloonCandy::SpineName() const {
    const auto& names = IngameConstData::cLstBalloonCandySpine;
    // A negative colour value counts as index 0; one past the end of the list falls back to the
    // fixed name.
    const auto color = static_cast<size_t>(std::max(0, static_cast<int>(_colorType)));
    return color < names.size() ? names[color] : "Item_squeezer_0";
}

EffectType BalloonCandy::PieceBurst(ColorType color) {
    switch (color) {
        case ColorType::ColorType_Purple:
            return EffectType::fx_squeezer_piece_02;
        case ColorType::ColorType_Red:
            return EffectType::fx_squeezer_piece_03;
        case ColorType::ColorType_Orenge:
            return EffectType::fx_squeezer_piece_04;
        case ColorType::ColorType_Yellow:
            return EffectType::fx_squeezer_piece_05;
        case ColorType::ColorType_Blue:
            return EffectType::fx_squeezer_piece_06;
        default:
            return EffectType::fx_squeezer_piece_01;
    }
}

// Keeps the name and time scale as state, the latter being reused by PlayEndLook; loop and next go
// only into the trace event.
void BalloonCandy::PlayLook(const std::string& name, bool loop, const std::string& next, float timeScale) {
    _animationName = name;
    _animationTimeScale = timeScale;
    if (engine::Trace::Enabled())
        engine::Trace::Event("piece.anim", {{"kind", static_cast<int>(_candyType)},
                                            {"row", _row},
                                            {"column", _column},
                                            {"name", name},
                                            {"loop", loop},
                                            {"next", next},
                                            {"timeScale", timeScale}});
}

// Effects come from a pool, so a pointer alone does not tell whose play it is. The serial taken
// here lets ReturnHeld recognise its own play.
BalloonCandy::HeldEffect BalloonCandy::Hold(EffectControl* effect) {
    return effect ? HeldEffect{engine::Ref<EffectControl>(effect), effect->playSerial()} : HeldEffect{};
}

void BalloonCandy::ReturnHeld(HeldEffect& held) {
    EffectControl* effect = held.effect.get();
    // If the effect was held at serial 7 and now plays as serial 8, it has been taken for another
    // play and must be left running. The handle is cleared either way, so a second call does
    // nothing.
    if (effect && effect->playSerial() == held.serial && effect->gameObject()->activeSelf())
        EffectManager::RemoveEffect(effect);
    held = {};
}

// Places the mark at the given x and y with its own fixed depth, and keeps it in _lstEffectEnd,
// from which the colour ending takes one mark per step.
void BalloonCandy::PlayMark(const engine::Vector3& at) {
    EffectManager* effects = EffectManager::GetInstance();
    if (!effects) return;
    EffectControl* mark = effects->PlayPoolEffect(EffectType::fx_squeezer_chainset_04, gameObject(),
                                                  {at.x, at.y, 0.8f}, "", kEffectOrder, true, false);
    if (!mark) return;
    mark->SetSortLayer(kMarkOrder);
    mark->gameObject()->SetActive(true);
    _lstEffectEnd.push_back(Hold(mark));
}

engine::audio::AudioSource* BalloonCandy::GetLoopSound() const {
    return _audioSoundLoop.get();
}

// Ends the sound but keeps the source; DestroyLoopSound is what frees it and clears the reference.
void BalloonCandy::StopLoopSound() {
    if (engine::audio::AudioSource* loop = _audioSoundLoop.get()) {
        loop->loop = false;
        SoundManager::StopEffectSound(EffectSound::sound_block_squeezer_use);
    }
}

void BalloonCandy::DestroyLoopSound() {
    if (engine::audio::AudioSource* loop = _audioSoundLoop.get()) {
        loop->Stop();
        engine::Destroy(loop->gameObject());
    }
    _audioSoundLoop.reset();
}

// Resets each handle after stopping it, so none is left pointing at an old routine.
void BalloonCandy::StopRoutines() {
    for (engine::RoutineHandle* handle : {&_routineUpdate, &_routineEnd, &_routineColorEnd}) {
        if (handle->IsRunning()) StopCoroutine(*handle);
        *handle = engine::RoutineHandle();
    }
    StopWobbles();
}

// The routines stop before the angles are set to zero, or a running one would tilt its candy again
// on the next frame. The candies are found through _lstCandy, so this must run before that list is
// cleared or drained.
void BalloonCandy::StopWobbles() {
    for (engine::RoutineHandle& handle : _lstRoutineUpdateRot)
        if (handle.IsRunning()) StopCoroutine(handle);
    _lstRoutineUpdateRot.clear();
    for (const engine::Ref<Candy>& ref : _lstCandy)
        if (Candy* candy = ref.get()) candy->gameObject()->SetLocalEulerAngles(engine::Vector3::Zero());
}

// Swings a caught candy between -5 and 5 degrees until StopWobbles stops it or the candy is gone.
// t runs up and down between 0 and 0.1 s; it starts at 0.05, so 0.05 / 0.1 = 0.5 puts the first
// frame near the middle of the swing.
engine::Routine BalloonCandy::OnLinkUpdatRot(engine::Ref<Candy> piece) {
    constexpr float kHalfPeriod = 0.1f;
    constexpr float kAngle = 5.0f;
    float t = kHalfPeriod * 0.5f;
    bool rising = true;
    while (true) {
        co_await engine::WaitFrame();
        Candy* candy = piece.get();
        if (!candy) co_return;
        const float dt = engine::Time::deltaTime();
        if (dt == 0.0f) continue;
        t += rising ? dt : -dt;
        // t may step past either end before the direction turns; with a step of 0.02, 0.09 becomes
        // 0.11. The clamp below holds the angle at its limit for that frame.
        if (t > kHalfPeriod) rising = false;
        if (t <= 0.0f) rising = true;
        candy->gameObject()->SetLocalEulerAngles(
            {0.0f, 0.0f, EaseUtil::easeInOutCubic(-kAngle, kAngle, std::clamp(t / kHalfPeriod, 0.0f, 1.0f))});
    }
}

void BalloonCandy::DataReset() {
    ReturnHeld(_effectAction);
    ReturnHeld(_effectActionLoop);
    StopLoopSound();
    // Must come before _lstCandy.clear() below, since stopping the wobbles straightens the candies
    // still in that list.
    StopRoutines();
    Candy::DataReset();
    _changeCandy = CandyType::CandyType_Empty;
    ReleaseEffect();
    DestroyLoopSound();
    _animationName = _animationName_Idle;
    _animationTimeScale = 1.0f;
    _lstWatingBalloonCandy.clear();
    _lstCandy.clear();
    _finishCount = 0;
    _launching = false;
}

// Chooses what the action does: Empty keeps the caught candies and removes them at the end, while
// another kind replaces them. It has to be set before OnUpdate builds the links, and DataReset
// puts it back to Empty.
void BalloonCandy::SetChangeCandy(CandyType kind) {
    _changeCandy = kind;
    _fusionChildActive = true;
}

// Takes a candy off the caught list so that the ending no longer acts on it. Only the first match
// goes; null or a candy not in the list changes nothing.
void BalloonCandy::LinkDelete(Candy* candy) {
    if (!candy) return;
    const auto found = std::find_if(_lstCandy.begin(), _lstCandy.end(),
                                    [candy](const engine::Ref<Candy>& ref) { return ref.get() == candy; });
    if (found != _lstCandy.end()) _lstCandy.erase(found);
}

// Hands the lines back to their pool and returns the marks. Lines that no longer exist are
// skipped, and both lists end up empty, so it can be called again at any stage of the action.
void BalloonCandy::ReleaseEffect() {
    GameObjectPool* pool = GameObjectPool::PeekInstance();
    for (const engine::Ref<LineEffect>& ref : _lstLineEffect) {
        LineEffect* line = ref.get();
        if (!line) continue;
        line->Release();
        if (pool) pool->ReturnObject(kLinePool, line->gameObject());
    }
    _lstLineEffect.clear();
    for (HeldEffect& mark : _lstEffectEnd)
        ReturnHeld(mark);
    _lstEffectEnd.clear();
}

void BalloonCandy::ActivateCandy(ccFinishAnimation callback) {
    StageManager* manager = StageManager::PeekInstance();
    // A call during a running action, or without a stage manager, returns before the callback is
    // stored or run.
    if (_isPlayingAnimation || !manager) return;
    _isPlayingAnimation = true;
    _ccFinishAnimation = std::move(callback);
    _isMissionNotGo = true;
    SetCandyDepth(CandyDepth::Animation, -1.0f);
    PlayLook(_animationName_fastStart, true, _animationName_fastIdle, kFastTimeScale);
    manager->AddActivityCandy(this);
    ReleaseEffect();
    _finishCount = 0;
    StopRoutines();
    // Set before the routine starts, because OnUpdate clears it itself once its launching is over.
    // While it is true, OnFinishLine only counts and leaves the ending to OnUpdate.
    _launching = true;
    _routineUpdate = StartCoroutine(OnUpdate(0.0f));
    // The chain set behind and in front of the balloon while it acts.
    ReturnHeld(_effectAction);
    ReturnHeld(_effectActionLoop);
    if (EffectManager* effects = EffectManager::GetInstance()) {
        _effectAction = Hold(effects->PlayPoolEffect(EffectType::fx_squeezer_chainset_01_on, gameObject(),
                                                     {0.0f, 0.0f, 1.0f}, "", kActionOrder, false, true));
        _effectActionLoop =
            Hold(effects->PlayPoolEffect(EffectType::fx_squeezer_chainset_01_on_front, gameObject(),
                                         {0.0f, 0.0f, -1.0f}, "", kActionOrder, false, true));
    }
    // The action's looping sound; one left from an earlier action stops first (it would loop on).
    if (_audioSoundLoop) SoundManager::StopEffectSound(EffectSound::sound_block_squeezer_use);
    DestroyLoopSound();
    _audioSoundLoop = SoundManager::CreateAudioSource(EffectSound::sound_block_squeezer_use);
    if (engine::audio::AudioSource* loop = _audioSoundLoop.get()) loop->loop = true;
}

// Collects the targets in two passes, first the board's cells and then the candies still dropping,
// and gives each link a launch delay. Gives an empty list when there is no stage manager or board.
std::vector<BalloonCandy::BalloonLink> BalloonCandy::MakeLinkCandy(CandyType kind, ColorType color) {
    std::vector<BalloonLink> links;
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* board = CurrentPhaseState();
    if (!manager || !board) return links;
    engine::Random& random = engine::World::Current().random();
    CandyType drawn = kind;
    const auto draw = [&] {
        // For either line kind the direction is drawn anew for each board candy, so one action
        // makes a mix of both. Other kinds pass through unchanged.
        if (kind == CandyType::CandyType_WidthDestroyer || kind == CandyType::CandyType_HeightDestroyer)
            drawn = random.Range(0, 2) == 1 ? CandyType::CandyType_HeightDestroyer
                                            : CandyType::CandyType_WidthDestroyer;
        return drawn;
    };
    const auto wanted = [this](const Candy* candy) {
        // A candy in an animation is left out; OnUpdate sets that flag on its targets, so a second
        // balloon does not claim them too.
        return candy && candy->GetCandyType() == CandyType::CandyType_Color &&
               candy->GetColorType() == _colorType && !candy->IsPlayingAnimation();
    };
    for (int c = std::max(board->GetEnableColumnCount(), 0); c < board->GetEnableColumnMaxCount(); ++c) {
        for (int r = 0; r < board->GetCandyRowCount(); ++r) {
            Candy* candy = board->GetCandy(r, c);
            if (!wanted(candy) || candy->IsLockState()) continue;
            BalloonLink link;
            link._candyType = draw();
            link._colorType = color;
            link._row = r;
            link._column = c;
            link._candy = candy;
            links.push_back(std::move(link));
        }
    }
    // Dropping candies are aimed at by their view cell. They make no draw of their own and take
    // the last kind drawn for the board, or the requested kind if the board gave no link.
    for (const engine::Ref<Candy>& ref : manager->GetLstDropCandy()) {
        Candy* candy = ref.get();
        if (!wanted(candy)) continue;
        BalloonLink link;
        link._candyType = drawn;
        link._colorType = color;
        link._row = candy->GetViewRow();
        link._column = candy->GetViewColumn();
        link._candy = candy;
        links.push_back(std::move(link));
    }
    std::vector<float> delays;
    for (size_t i = 0; i < links.size(); ++i) {
        const float value = IngameConstData::cFusionBalloon_CreateLineDelayTime +
                            IngameConstData::cFusionBalloon_CreateLineIntvTime * static_cast<float>(i);
        // Shuffles the launch order while keeping the spacing even. Three links share the delays
        // D, D + s and D + 2s, each used once; the + 1 lets a value also land at the end of the
        // list.
        const int at = random.Range(0, static_cast<int>(delays.size()) + 1);
        delays.insert(delays.begin() + at, value);
    }
    for (size_t i = 0; i < links.size(); ++i)
        links[i]._delayCreateTime = delays[i];
    return links;
}

engine::Routine BalloonCandy::OnUpdate(float delay) {
    if (delay > 0.0f) co_await engine::WaitSeconds(delay);
    _lstWatingBalloonCandy = MakeLinkCandy(_changeCandy, ColorType::ColorType_None);
    // Claims the targets before the first wait, so other actions that check the flag keep off them
    // while the lines are on their way.
    for (BalloonLink& link : _lstWatingBalloonCandy)
        if (Candy* candy = link._candy.get()) candy->SetPlayingAnimation(true);
    // Without targets no line would ever report to OnFinishLine, so the ending has to be started
    // from here.
    if (_lstWatingBalloonCandy.empty()) {
        _launching = false;
        _routineUpdate = engine::RoutineHandle();
        OnActivite();
        co_return;
    }
    float elapsed = 0.0f;
    size_t launched = 0;
    while (launched < _lstWatingBalloonCandy.size()) {
        co_await engine::WaitFrame();
        elapsed += engine::Time::deltaTime();
        const PhaseState* board = CurrentPhaseState();
        for (size_t i = 0; i < _lstWatingBalloonCandy.size(); ++i) {
            BalloonLink& link = _lstWatingBalloonCandy[i];
            // _effect marks a link whose line is already out. The delay must be passed, not just
            // reached: a delay of 0.5 at an elapsed time of exactly 0.5 waits for the next frame.
            if (link._effect || link._delayCreateTime >= elapsed) continue;
            ++launched;
            if (engine::Trace::Enabled())
                engine::Trace::Event("stage.balloonLine", {{"row", link._row},
                                                           {"column", link._column},
                                                           {"delay", link._delayCreateTime},
                                                           {"index", static_cast<int>(i)}});
            LineEffect* line = TakeLine(gameObject());
            const engine::Vector3 from = gameObject()->position();
            // Without a board the line ends where it starts.
            const engine::Vector3 to = board ? board->CandyWorldPosition(link._row, link._column) : from;
            // The line calls back later, when the balloon may be gone, so the callback goes
            // through a Ref and not through this.
            const engine::Ref<Candy> self(this);
            if (!line) {
                OnFinishLine(static_cast<int>(i));
                continue;
            }
            link._effect = line;
            _lstLineEffect.emplace_back(line);
            line->gameObject()->SetPosition(from);
            line->PlayEffect(static_cast<int>(i), from, to, kLineSpeed * FakeCandy::WorldUnit(),
                             [self](int id) {
                                 if (auto* balloon = static_cast<BalloonCandy*>(self.get()))
                                     balloon->OnFinishLine(id);
                             });
        }
    }
    _launching = false;
    _routineUpdate = engine::RoutineHandle();
    // Lines that arrived while launching was still on were only counted. If the last of three
    // arrives before this point, the count is already 3 and no further call would start the
    // ending.
    if (_finishCount >= static_cast<int>(_lstWatingBalloonCandy.size())) {
        if (_changeCandy == CandyType::CandyType_Empty)
            OnColorActivite();
        else
            OnActivite();
    }
}

// Handles the arrival of one line, with the link's index as id; an id outside the current list is
// ignored.
void BalloonCandy::OnFinishLine(int id) {
    if (id < 0 || id >= static_cast<int>(_lstWatingBalloonCandy.size())) return;
    StageManager* manager = StageManager::PeekInstance();
    BalloonLink& link = _lstWatingBalloonCandy[static_cast<size_t>(id)];
    Candy* candy = link._candy.get();
    if (engine::Trace::Enabled())
        engine::Trace::Event("stage.balloonCatch",
                             {{"row", link._row}, {"column", link._column}, {"index", id}});
    // With no kind to change to, the candy stays in place and wobbles until the colour ending
    // removes it.
    if (link._candyType == CandyType::CandyType_Empty) {
        if (candy) {
            _lstCandy.emplace_back(candy);
            _lstRoutineUpdateRot.push_back(StartCoroutine(OnLinkUpdatRot(engine::Ref<Candy>(candy))));
            PlayMark(candy->gameObject()->position());
            SoundManager::PlayEffectSound(EffectSound::sound_block_squeezer_use2);
        }
    } else if (candy && manager) {
        candy->SetLowQualityEffect(true);
        GenerateCandyData data;
        Candy* made = nullptr;
        // A moving candy has no settled cell to fill, so its replacement is built apart, takes
        // over its position and movement data, and joins the drop list. The copying must come
        // before the old candy is removed.
        if (candy->IsMovingAnimation()) {
            if (SumBlockRuleManager* rules = SumBlockRuleManager::GetInstance())
                made = rules->CreateCandy(link._candyType, candy->GetRow(), candy->GetColumn(),
                                          ColorType::ColorType_None, false);
            if (made) {
                made->SetPhaseStateIndex(manager->GetPhaseIndex());
                made->gameObject()->SetPosition(candy->gameObject()->position());
                made->MoveDataCopy(candy);
            }
            manager->RemoveCandyNotSound(candy, false, 0, true);
            if (made) manager->AddDropCandy(made);
        } else {
            // Read while the candy is still there; it is needed after the removal to place the new
            // piece.
            const int column = candy->GetColumn();
            // A replaced candy scores as the colourless plain candy, whatever its colour.
            manager->AddScore2(
                VariableManager::GetInstance()->GetScorePivot(static_cast<int>(CandyType::CandyType_Color)));
            manager->RemoveCandyNotSound(candy, false, 0, true);
            data.SetData(link._candyType, link._colorType, column, link._row);
            made = manager->AppearCandy(manager->GetPhaseIndex(), link._row, column, data, true);
        }
        SoundManager::PlayEffectSound(EffectSound::sound_block_squeezer_use2);
        if (made) {
            made->SetCandyDepth(CandyDepth::Animation, -1.0f);
            // OnAnimatorEnd later activates the pieces gathered here.
            _lstCandy.emplace_back(made);
            const engine::Vector3 at = made->gameObject()->position();
            if (EffectManager* effects = EffectManager::GetInstance())
                effects->PlayPoolEffect(EffectType::fx_squeezer_chainset_03, gameObject(), {at.x, at.y, 0.8f},
                                        "", kEffectOrder, true, true);
            PlayMark(at);
        }
    }
    // Counted even when the candy has gone or no replacement was made; otherwise the total would
    // never be reached and the action would not end.
    ++_finishCount;
    if (!_launching && _finishCount >= static_cast<int>(_lstWatingBalloonCandy.size())) {
        if (link._candyType == CandyType::CandyType_Empty && _changeCandy == CandyType::CandyType_Empty)
            OnColorActivite();
        else
            OnActivite();
    }
}

// Stops a colour ending already under way before starting a new one, as two would drain _lstCandy
// at once. OnActivite does the same for the other ending.
void BalloonCandy::OnColorActivite() {
    if (_routineColorEnd.IsRunning()) StopCoroutine(_routineColorEnd);
    _routineColorEnd = StartCoroutine(OnAnimatorColorEnd());
}

void BalloonCandy::OnActivite() {
    if (_routineEnd.IsRunning()) StopCoroutine(_routineEnd);
    _routineEnd = StartCoroutine(OnAnimatorEnd());
}

void BalloonCandy::PlayEndLook() {
    ReleaseLinkEffect();
    PlayLook(_animationName_faseEnd, false, "", _animationTimeScale);
    // The chain set comes off 0.2 s into the ending; its front loop goes at once.
    const engine::Vector3 at = gameObject()->position();
    // Hung on the effect manager's object, not on the balloon, so it does not depend on the
    // balloon staying in the scene.
    if (EffectManager* effects = EffectManager::GetInstance())
        effects->PlayPoolEffect(EffectType::fx_squeezer_chainset_01_off, effects->gameObject(),
                                {at.x, at.y, 0.8f}, "", kEffectOrder, true, true, 0.2f);
    ReturnHeld(_effectActionLoop);
}

// The ending without a change kind: removes the caught candies one by one, then finishes through
// FinishAnimation. It waits for 60 % of the end animation first, so 0.6 s for one that lasts 1 s.
engine::Routine BalloonCandy::OnAnimatorColorEnd() {
    PlayEndLook();
    co_await engine::WaitSeconds(0.6f *
                                 engine::anim::AnimationTable::Duration(SpineName(), _animationName_faseEnd));
    StopLoopSound();
    ReturnHeld(_effectAction);
    // Straightens the candies while _lstCandy still holds them; the loop below empties it.
    StopWobbles();
    const engine::Vector3 at = gameObject()->position();
    if (EffectManager* effects = EffectManager::GetInstance())
        effects->PlayPoolEffect(PieceBurst(_colorType), effects->gameObject(), {at.x, at.y, 0.8f}, "",
                                kEffectOrder, true, true);
    const float interval = ConfigManager::GetBalloonConfig().ColorDeleteIntv;
    while (!_lstCandy.empty()) {
        // Reading the front anew on each pass keeps the loop valid if LinkDelete shortens the list
        // during a wait.
        Candy* candy = _lstCandy.front().get();
        _lstCandy.erase(_lstCandy.begin());
        StageManager* manager = StageManager::PeekInstance();
        // A caught candy that is gone or has become another kind since is passed over without
        // score.
        if (candy && manager && candy->GetCandyType() == CandyType::CandyType_Color) {
            // Kept before RemoveCandy, since the score afterwards depends on it.
            const ColorType color = candy->GetColorType();
            manager->RemoveCandy(candy, false, true, 0, true, true);
            manager->AddScore2(PlainPivot(color));
        }
        if (!_lstEffectEnd.empty()) {
            ReturnHeld(_lstEffectEnd.front());
            _lstEffectEnd.erase(_lstEffectEnd.begin());
        }
        // An interval of zero or less removes the whole list within one frame.
        if (interval > 0.0f) co_await engine::WaitSeconds(interval);
    }
    ReleaseEffect();
    _isVisible = false;
    co_await engine::WaitSeconds(0.2f);
    // The handle and the visibility are put right before FinishAnimation, so a reset that follows
    // from it finds no routine to stop here.
    _routineColorEnd = engine::RoutineHandle();
    _isVisible = true;
    FinishAnimation();
}

// The ending with a change kind, also used when there was nothing to catch: the balloon
// disappears, the new pieces are set off in turn, and the balloon then removes itself.
engine::Routine BalloonCandy::OnAnimatorEnd() {
    StopLoopSound();
    PlayEndLook();
    co_await engine::WaitSeconds(0.6f *
                                 engine::anim::AnimationTable::Duration(SpineName(), _animationName_faseEnd));
    ReturnHeld(_effectAction);
    _isVisible = false;
    co_await engine::WaitSeconds(kStartActivateDelay);
    ReleaseEffect();
    while (!_lstCandy.empty()) {
        Candy* candy = _lstCandy.front().get();
        _lstCandy.erase(_lstCandy.begin());
        // A piece that an earlier one has already set off is playing and is skipped, as are locked
        // ones. The wait below follows in either case, so skipped entries still take their time.
        if (candy && !candy->IsPlayingAnimation() && !candy->IsLockState()) candy->ActivateCandy(nullptr);
        co_await engine::WaitSeconds(kActivateDelay);
    }
    _routineEnd = engine::RoutineHandle();
    _isVisible = true;
    if (SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance()) {
        // The fusion lock is lifted only after the last piece has had its turn, and the balloon's
        // cell is marked while the balloon still holds its row and column.
        rules->SetFusionLock(false);
        rules->SetMarkUpdate(_row, _column);
    }
    if (StageManager* manager = StageManager::PeekInstance())
        manager->RemoveCandy(this, false, true, 0, true, true);
}

void BalloonCandy::OnAfterCandyAnimation(Candy* /*target*/) {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    // The score is read from the balloon before its removal.
    manager->AddScore2(GetBaseScore());
    manager->RemoveCandy(this, false, true, 0, true, true);
}

// Lists the board candies the balloon would hit, without changing anything. It tests kind, colour
// and lock as MakeLinkCandy does for the board, but also takes candies in an animation and does
// not look at the drop list.
std::vector<Candy*> BalloonCandy::GetExpectRemove() {
    std::vector<Candy*> found;
    const PhaseState* board = CurrentPhaseState();
    if (!board) return found;
    for (const engine::Ref<Candy>& ref : board->GetEnableCandyList()) {
        Candy* candy = ref.get();
        if (candy && candy->GetCandyType() == CandyType::CandyType_Color &&
            candy->GetColorType() == _colorType && !candy->IsLockState())
            found.push_back(candy);
    }
    return found;
}

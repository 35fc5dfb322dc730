/*
 * Runs a 2x2 dish whose jellies are knocked off one at a time, by matching colour or by a random
 * draw. SetBigCandyNode builds the slots and starts the idle routine; ActivateColor then takes a
 * jelly, nudges the others and, once no slot is shown, removes the whole block. A slot's index is
 * its colour's value minus 1 in the per-slot arrays. Whether a jelly is left is recorded only by
 * the active flag of its anchor, which IsShown reads for the hits, the colour list and the state
 * mark.
 */
#include "pieces/FiveColorNewCandy.h"

#include "board/GenerateInfo.h"
#include "board/IngameScene.h"
#include "board/PhaseInfo.h"
#include "board/StageManager.h"
#include "core/CandyConstData.h"
#include "core/Util.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Tweens.h"
#include "fx/EffectManager.h"
#include "fx/FxPool.h"
#include "fx/SoundManager.h"

namespace {

constexpr int kExplosionSortingOrder = 100;

// Indexed by slot, so the order must match kSlotNames. The None at index 3 belongs to the slot
// with the empty name, which is never shown and so never bursts.
constexpr std::array<EffectType, FiveColorNewCandy::kSlotCount> kExplosions = {
    EffectType::fx_Pudding_explo_01_green,  EffectType::fx_Pudding_explo_01_purple,
    EffectType::fx_Pudding_explo_01_red,    EffectType::None,
    EffectType::fx_Pudding_explo_01_yellow, EffectType::fx_Pudding_explo_01_blue};

engine::Random& Random() {
    return engine::World::Current().random();
}

}  // namespace

FiveColorNewCandy::FiveColorNewCandy() : BigCandy2x2(CandyType::CandyType_BigFiveColor) {
    _butterflyTargetCenter = true;
}

void FiveColorNewCandy::SetBigCandyNode(const CandyMatrix& cell) {
    BigCandy2x2::SetBigCandyNode(cell);
    _bigBigBalloonDamageOne = true;
    // The loop below appends the jellies again, so without this a second call would list them
    // twice for the idle routine.
    _lstIdleSpine.clear();
    const auto& skeletons = CandyConstData::cDicCandySpineResourceName;
    const auto jellyAsset = skeletons.find(CandyType::CandyType_BigFiveColorMission);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const std::string name = kSlotNames[static_cast<size_t>(slot)];
        // Slot 3 is skipped here, so its anchor, skeleton and renderer entries stay null and
        // IsShown(3) is false.
        if (name.empty()) continue;
        engine::GameObject* anchor = gameObject()->Find(name);
        if (!anchor) {
            // The code-built dish lays its slots out around the block's centre.
            anchor = engine::GameObject::Create(name, gameObject());
            // 1.047 radians is about 60 degrees, so six slots share one turn: slot 1 lands near
            // (17, 31).
            const float angle = static_cast<float>(slot) * 1.047f;
            anchor->SetLocalPosition({std::cos(angle) * 34.0f, std::sin(angle) * 36.0f, 0.0f});
        }
        _lstFiveColorTrm[static_cast<size_t>(slot)] = anchor;
        // A jelly loaded by an earlier call is kept; only a slot without one loads a skeleton, and
        // none is loaded if the resource table has no entry for the jelly kind.
        if (!_lstSpineFiveColor[static_cast<size_t>(slot)] && jellyAsset != skeletons.end()) {
            if (engine::GameObject* jelly = FxPool::LoadSpineObject(jellyAsset->second, anchor)) {
                engine::Vector3 local = jelly->localPosition();
                local.z += _jellyPosAddY;
                jelly->SetLocalPosition(local);
                auto* skeleton = jelly->GetComponent<engine::anim::SkeletonAnimation>();
                if (skeleton) skeleton->skeleton().SetSkin(name);
                _lstSpineFiveColor[static_cast<size_t>(slot)] = skeleton;
                _lstFiveColorRender[static_cast<size_t>(slot)] =
                    jelly->GetComponent<engine::anim::MeshRenderer>();
            }
        }
        if (engine::anim::SkeletonAnimation* skeleton = _lstSpineFiveColor[static_cast<size_t>(slot)].get())
            _lstIdleSpine.emplace_back(skeleton);
        // A dish bone named like the slot overrides the x and y set so far, including the ring
        // layout above; the anchor keeps its own z.
        if (engine::anim::SkeletonAnimation* dish = _skeletonAnimation.get())
            if (const engine::anim::Bone* bone = dish->skeleton().FindBone(name))
                anchor->SetLocalPosition({bone->x, bone->y, anchor->localPosition().z});
    }
    // A preset whose first entry's first extra text is "1" starts without the yellow jelly.
    if (StageManager* manager = StageManager::PeekInstance()) {
        if (const PhaseInfo* info = manager->GetCurPhaseInfo()) {
            if (const GenerateInfo* preset = info->GetCandyGenerator(_presetIndex)) {
                const std::vector<std::string>* extra = preset->GetNewData(0);
                if (extra && !extra->empty() && extra->front() == "1") {
                    const size_t yellow = static_cast<size_t>(GetColorIndex(ColorType::ColorType_Yellow));
                    // Switching the anchor off is enough to make the slot count as taken: it
                    // cannot be hit or drawn, and the dish can empty without it. The idle list
                    // holds skeletons rather than slots, so it needs its own removal.
                    if (engine::GameObject* anchor = _lstFiveColorTrm[yellow].get()) anchor->SetActive(false);
                    std::erase_if(_lstIdleSpine,
                                  [&](const auto& ref) { return ref == _lstSpineFiveColor[yellow]; });
                }
            }
        }
    }
    // Runs after the loop because it copies the dish's sorting order to the jelly renderers
    // collected there.
    SetBigCandyDepth(CandyDepth::Normal);
    _gone = false;
    _updateIdle = StartCoroutine(UpdateIdle());
    RefreshMark();
}

// Keeps the jellies on the dish's sorting order after the base class has set the depth. Without a
// dish renderer it stops early, and the z position is left alone too. A negative row or column
// means there is no cell to derive z from.
void FiveColorNewCandy::SetBigCandyDepth(CandyDepth depth) {
    BigCandy2x2::SetBigCandyDepth(depth);
    engine::anim::MeshRenderer* renderer = _meshRender.get();
    if (!renderer) return;
    const int order = renderer->sortingOrder;
    for (const auto& jelly : _lstFiveColorRender)
        if (engine::anim::MeshRenderer* r = jelly.get()) r->sortingOrder = order;
    if (_row >= 0 && _column >= 0) {
        engine::Vector3 local = gameObject()->localPosition();
        local.z = CandyConstData::GetCandyPosZ(_row, _column, _candyType);
        gameObject()->SetLocalPosition(local);
    }
}

bool FiveColorNewCandy::IsShown(int slot) const {
    if (slot < 0 || slot >= kSlotCount) return false;
    const engine::GameObject* anchor = _lstFiveColorTrm[static_cast<size_t>(slot)].get();
    return anchor && anchor->activeSelf();
}

// Takes at most one jelly per call. Orange, and any hit on an emptied dish, is turned away before
// AcceptRoot is asked about the root index. A colour whose jelly is already gone passes AcceptRoot
// but then changes nothing.
void FiveColorNewCandy::ActivateColor(ColorType color, int rootCandyIndex) {
    if (color == ColorType::ColorType_Orenge || _gone) return;
    if (!AcceptRoot(rootCandyIndex)) return;
    int slot = static_cast<int>(color) - 1;
    if (color == ColorType::ColorType_None) {
        std::vector<int> shown;
        for (int s = 0; s < kSlotCount; ++s)
            if (IsShown(s)) shown.push_back(s);
        if (shown.empty()) return;
        // As built: the draw runs to count - 2, so the last slot listed is drawn only when alone.
        const int count = static_cast<int>(shown.size());
        const int pick = count > 1 ? Random().Range(0, count - 1) : 0;
        // Goes from slot to colour and back to an index: slot 4 holds colour 5, and 5 - 1 gives 4
        // again.
        slot = kSlotColors[static_cast<size_t>(shown[static_cast<size_t>(pick)])] - 1;
    }
    // Also the bounds check for the array accesses below, since IsShown is false for an index
    // outside 0 to 5.
    if (!IsShown(slot)) return;
    engine::GameObject* hit = _lstFiveColorTrm[static_cast<size_t>(slot)].get();
    const engine::Vector3 hitWorld = hit->position();
    const engine::Vector3 hitLocal = hit->localPosition();
    hit->SetActive(false);
    engine::anim::SkeletonAnimation* jelly = _lstSpineFiveColor[static_cast<size_t>(slot)].get();
    // Expired references are dropped in the same pass, so the idle routine draws only from jellies
    // still on the dish.
    std::erase_if(_lstIdleSpine, [jelly](const auto& ref) { return !ref || ref.get() == jelly; });
    RecordRemoval(CandyType::CandyType_BigFiveColorMission, true);
    RefreshMark();

    PlayAnimation("action", false);
    EffectManager* effects = EffectManager::GetInstance();
    if (effects) {
        effects->PlayPoolEffect(kExplosions[static_cast<size_t>(slot)], effects->gameObject(), hitWorld, "",
                                kExplosionSortingOrder, true);
        effects->PlayPoolEffect(EffectType::fx_pudding_dish_damage_001, gameObject(), {0.0f, 0.0f, -50.0f},
                                "", 2);
    }
    SoundManager::PlayEffectSound(EffectSound::sound_block_pudding);

    const auto* scene = engine::World::Current().FindObjectOfType<IngameScene>();
    // One shake at a time: each anchor's home is read from its current position, so a second shake
    // started midway would take a displaced point as home and leave the anchor there.
    if (!_isPlayingAnimation && !_puddingAnim && scene && !scene->IsEarthquakeing()) {
        _puddingAnim = true;
        for (int s = 0; s < kSlotCount; ++s) {
            engine::GameObject* anchor = _lstFiveColorTrm[static_cast<size_t>(s)].get();
            if (!anchor || s == slot) continue;
            const engine::Vector3 home = anchor->localPosition();
            // Pushes the anchor away from the hit slot by 0.3 of their distance: with home x 10
            // and hit x 30, away is 10 - 20 * 0.3 = 4. The path then leads back to home.
            engine::Vector3 away = home + (home - hitLocal) * 0.3f;
            away.z = home.z;
            ++_shakesRunning;
            // The tween may complete after the dish is gone, so the callback holds a reference it
            // can test instead of a bare this. The last shake to finish clears _puddingAnim.
            const engine::Ref<FiveColorNewCandy> self(this);
            engine::ui::Tweens::LocalMovePath(anchor, {away, home}, kShakeTime)
                .SetEase(engine::ui::Ease::InOutQuad)
                .OnComplete([self] {
                    FiveColorNewCandy* dish = self.get();
                    if (dish && --dish->_shakesRunning <= 0) dish->OnFinishPuddingAnim();
                });
            if (engine::anim::SkeletonAnimation* other = _lstSpineFiveColor[static_cast<size_t>(s)].get())
                other->state().SetAnimation(0, _anim_Action[static_cast<size_t>(Random().Range(0, 2))],
                                            false);
        }
        // With no anchor moved, no callback would come to clear the flag, and later hits could not
        // shake.
        if (_shakesRunning == 0) _puddingAnim = false;
    }

    for (int s = 0; s < kSlotCount; ++s)
        if (IsShown(s)) return;
    // The last jelly: the dish goes, its cells uncounted and without score.
    _gone = true;
    if (_updateIdle.IsRunning()) StopCoroutine(_updateIdle);
    StageManager* manager = StageManager::PeekInstance();
    if (manager && manager->GetCurPhaseState()) {
        for (const CandyMatrix& cell : CellsOf(_row, _column))
            manager->RemoveCandy(cell.row, cell.column, false, false, true);
    }
    if (effects)
        effects->PlayPoolEffect(EffectType::fx_Pudding_explo_finish, effects->gameObject(),
                                gameObject()->position(), "", kExplosionSortingOrder, true);
    RecordRemoval(_candyType, true);
    Hide();
    SoundManager::PlayEffectSound(EffectSound::sound_block_pudding_del);
}

// Plays an idle clip on one random jelly at a time until ActivateColor stops the routine. The
// countdown stands still while the dish plays an animation or the frame time is zero.
engine::Routine FiveColorNewCandy::UpdateIdle() {
    while (true) {
        co_await engine::WaitFrame();
        const float dt = engine::Time::deltaTime();
        if (!_isPlayingAnimation && dt > 0.0f) _time -= dt;
        if (_time > 0.0f || _lstIdleSpine.empty()) continue;
        int index = Random().Range(0, static_cast<int>(_lstIdleSpine.size()));
        // The same jelly is not picked twice running; the timer is still spent, so the next frame
        // draws again.
        if (index == _playSpineIndex) continue;
        if (index < 0 || index >= static_cast<int>(_lstIdleSpine.size())) index = 0;
        if (engine::anim::SkeletonAnimation* jelly = _lstIdleSpine[static_cast<size_t>(index)].get())
            jelly->state().SetAnimation(0, _anim_Idle[static_cast<size_t>(_Idleindex % 2)], false);
        // The draw gives 0 to 99, so the clip switches between idle_1 and idle_2 after 69 in 100
        // plays on average.
        if (Random().Range(0, 100) > 30) ++_Idleindex;
        // The next idle follows after 0.4 to 0.6 s of counted time.
        _time = Random().Range(0.8f, 1.2f) * _timeMax;
        _playSpineIndex = index;
    }
}

std::vector<ColorType> FiveColorNewCandy::GetShownColors() const {
    std::vector<ColorType> colors;
    for (int s = 0; s < kSlotCount; ++s)
        if (IsShown(s)) colors.push_back(static_cast<ColorType>(s + 1));
    return colors;
}

engine::anim::SkeletonAnimation* FiveColorNewCandy::GetJelly(int slot) const {
    if (slot < 0 || slot >= kSlotCount) return nullptr;
    return _lstSpineFiveColor[static_cast<size_t>(slot)].get();
}

// A full dish gives "dish 1 2 3 5 6"; with the yellow jelly taken it is "dish 1 2 3 6", and an
// emptied dish gives an empty string.
std::string FiveColorNewCandy::GetStateMark() const {
    if (_gone) return {};
    std::string mark = "dish";
    for (const ColorType color : GetShownColors())
        mark += " " + std::to_string(static_cast<int>(color));
    return mark;
}

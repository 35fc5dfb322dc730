/*
 * Runs the bus as a state machine in which the end of one animation drives the next state. State
 * changes go through busState, which brings the character up to date, takes its present pose as
 * the start of a blend and starts the state's animation on track 0. Update then carries the blend
 * frame by frame, while OnComplete, called by the character's animation state, picks the state
 * that follows. busState also stores the started entry in _trackEntry, which PauseAnimation
 * freezes and ResumeAnimation sets going again and lets go.
 */
#include "worldmap/StageBus.h"

#include <algorithm>
#include <cmath>

#include "content/BuiltinResources.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/VariableManager.h"
#include "deco/DecorationData.h"
#include "engine/anim/Renderer.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/SoundManager.h"
#include "worldmap/LobbyScene.h"
#include "worldmap/WorldMapScroll.h"

using engine::GameObject;
using engine::Vector3;
namespace anim = engine::anim;

namespace {

constexpr float kPoseSpeed = 2.0f;  // a new pose is reached in 0.5 s
// Seconds added before rounding down, so 5.99996 counts as 6 whole seconds, not 5.
constexpr float kWholeSecondSlack = 1e-4f;

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

void SetLayerDeep(GameObject* object, int layer) {
    object->SetLayer(layer);
    for (const auto& child : object->children())
        SetLayerDeep(child.get(), layer);
}

// Null passes through, so callers can hand over an empty character reference and test only the
// result.
anim::MeshRenderer* MeshOf(anim::SkeletonAnimation* character) {
    return character ? character->gameObject()->GetComponent<anim::MeshRenderer>() : nullptr;
}

}  // namespace

// The final return covers a value outside the enum, which no case catches.
const char* StageBus::StateName(BusState state) {
    switch (state) {
        case BusState::None:
            return "None";
        case BusState::Intro:
            return "Intro";
        case BusState::Stand:
            return "Stand";
        case BusState::Back:
            return "Back";
        case BusState::Forward:
            return "Forward";
        case BusState::Idle01:
            return "Idle01";
        case BusState::Fail:
            return "Fail";
        case BusState::Jump:
            return "Jump";
    }
    return "None";
}

void StageBus::Awake() {
    // Every character comes from the decoration it wears.
    std::vector<GameObject*> children;
    // The children are copied out first because destroying one at once changes the list being
    // walked.
    for (const auto& child : gameObject()->children())
        children.push_back(child.get());
    for (GameObject* child : children)
        engine::DestroyImmediate(child);
}

// The callback sits on the character's animation state, so it is taken off here. The reference is
// tested because the character may already be gone.
void StageBus::OnDestroy() {
    if (anim::SkeletonAnimation* listened = _listened.get())
        listened->state().Complete.Remove(_completeListener);
}

// The worn decoration counts only if its table row exists, names a file and the loader confirms
// the asset. If any link is absent, the default character's name is returned, so the result is
// never empty.
std::string StageBus::CharacterName() const {
    const DecorationData* decorations = LocalData::decorationData.get();
    const VariableManager* variables = VariableManager::PeekInstance();
    if (decorations && variables) {
        const std::string decoId = decorations->GetCurrentBusDecoId();
        const DecorationTableData* row =
            decoId.empty() ? nullptr : variables->GetDecoTableDataByLayer(decoId);
        ResourceLoaderManager* loader = ResourceLoaderManager::PeekInstance();
        if (row && !row->fileName.empty() && loader && loader->IsDecorationAssetCheck(row->fileName))
            return row->fileName;
    }
    return kDefaultCharacter;
}

void StageBus::LoadSpineBusAnimation() {
    const std::string name = CharacterName();
    anim::SkeletonAnimation* shown = _busAnimation.get();
    // The object's name is the key: it was set to the decoration's file name on loading, so an
    // unchanged decoration ends here and keeps its listener.
    if (shown && shown->gameObject()->name() == name) return;
    if (shown) {
        GameObject* kept = gameObject()->Find(name);
        // The old character is hidden, not destroyed, so changing back to its decoration finds it
        // by name and skips loading.
        shown->gameObject()->SetActive(false);
        _busAnimation = nullptr;
        if (kept) {
            if (auto* character = kept->GetComponent<anim::SkeletonAnimation>()) {
                _busAnimation = engine::Ref<anim::SkeletonAnimation>(character);
                kept->SetActive(true);
            }
        }
    }
    if (!_busAnimation) {
        GameObject* object = nullptr;
        if (ResourceLoaderManager* loader = ResourceLoaderManager::PeekInstance())
            object = loader->LoadDecorationObject(name, gameObject());
        // The default bus is the client's own, there without any content.
        if (!object && name == kDefaultCharacter)
            object = BuiltinResources::BuildObject(AssetType::Spine, name, gameObject());
        auto* character = object ? object->GetComponent<anim::SkeletonAnimation>() : nullptr;
        // An object without a skeleton is of no use and is removed. _busAnimation stays null, so
        // Update does nothing and busState tries to load again on its next call.
        if (!character) {
            if (object) engine::DestroyImmediate(object);
            return;
        }
        object->SetActive(true);
        object->SetName(name);
        SetLayerDeep(object, WorldMapScroll::kStageScrollLayer);
        if (!character->valid()) character->Initialize(false);
        if (anim::MeshRenderer* mesh = MeshOf(character)) mesh->sortingOrder = kCharacterOrder;
        _busAnimation = engine::Ref<anim::SkeletonAnimation>(character);
    }
    // One completion listener, on the character now shown.
    if (anim::SkeletonAnimation* listened = _listened.get())
        listened->state().Complete.Remove(_completeListener);
    anim::SkeletonAnimation* character = _busAnimation.get();
    // The callback holds a reference, not a bare pointer, so a completion arriving after the bus
    // is destroyed finds null and does nothing.
    const engine::Ref<StageBus> self(this);
    _completeListener = character->state().Complete.Add([self](anim::TrackEntry& entry) {
        if (StageBus* bus = self.get()) bus->OnComplete(entry);
    });
    // Kept apart from _busAnimation because, on a change of character, that one already points to
    // the new character when the old one's listener has to be removed.
    _listened = _busAnimation;
}

// Loading comes before the state tests, so even a call that is then ignored brings the decoration
// up to date.
void StageBus::busState(BusState value) {
    LoadSpineBusAnimation();
    anim::SkeletonAnimation* character = _busAnimation.get();
    if (!character) return;
    if (value == _busState) return;
    // Only None (or the intro's own end) takes the bus out of its intro.
    if (_busState == BusState::Intro && value != BusState::None) return;
    // Starting from the current pose avoids a jump when a blend is cut short: halfway from scale
    // 1.0 to 0.95 the character is at 0.975, and a change to Forward goes on from there to 1.03.
    _beginScale = character->gameObject()->localScale();
    _beginPos = character->gameObject()->localPosition();
    scaleTime_ = 0.0f;
    _busState = value;
    engine::Trace::Event("bus.state", {{"state", StateName(value)}});
    anim::AnimationState& state = character->state();
    switch (value) {
        case BusState::None:
            // Start and target are made equal, so the character holds its pose. The animation on
            // track 0 is left alone.
            _targetScale = _beginScale;
            _targetPos = _beginPos;
            return;
        case BusState::Intro:
            SetPose(_standScale, _standPos);
            _trackEntry = state.SetAnimation(0, "intro", false);
            StartCoroutine(TipAfter(introDuration));
            return;
        case BusState::Stand:
            SetPose(_standScale, _standPos);
            _trackEntry = state.SetAnimation(0, "stand", true);
            // Drawn anew on each entry to Stand, so the pause before a jump varies.
            _nextStandLoop = engine::World::Current().random().Range(2, 6);
            return;
        case BusState::Back:
            SetPose(_backScale, _backPos);
            _trackEntry = state.SetAnimation(0, "back", true);
            return;
        case BusState::Forward:
            SetPose(_forwardScale, _forwardPos);
            _trackEntry = state.SetAnimation(0, "forward", true);
            return;
        case BusState::Idle01:
            SetPose(_standScale, _standPos);
            _trackEntry = state.SetAnimation(0, "idle01", false);
            SoundManager::PlayEffectSound(EffectSound::sound_ui_friends_react);
            return;
        case BusState::Fail:
            SetPose(_standScale, _standPos);
            state.SetAnimation(0, "fail", false);
            // The state stays Fail while the queued "stand" loops. OnComplete counts those loops
            // as it does for Stand, and the count of 2 set below leads to the jump.
            _trackEntry = state.AddAnimation(0, "stand", true, 0.0f);
            _nextStandLoop = 2;
            StartCoroutine(TipAfter(failDuration));
            return;
        case BusState::Jump:
            SetPose(_standScale, _standPos);
            _trackEntry = state.SetAnimation(0, "jump", false);
            return;
    }
}

void StageBus::SetPose(const Vector3& scale, const Vector3& pos) {
    _targetScale = scale;
    _targetPos = pos;
}

void StageBus::Update() {
    anim::SkeletonAnimation* character = _busAnimation.get();
    if (!character) return;
    // Once the clamp holds the value at 1, the target pose is still written each frame, so a pose
    // set on the character from elsewhere does not last.
    scaleTime_ = std::clamp(scaleTime_ + kPoseSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
    character->gameObject()->SetLocalScale(Lerp(_beginScale, _targetScale, scaleTime_));
    character->gameObject()->SetLocalPosition(Lerp(_beginPos, _targetPos, scaleTime_));
}

void StageBus::OnComplete(anim::TrackEntry& entry) {
    if (entry.trackIndex() != 0) return;
    switch (_busState) {
        case BusState::Intro:
            // busState refuses everything but None during Intro, so Stand can only follow by way
            // of None.
            busState(BusState::None);
            busState(BusState::Stand);
            return;
        case BusState::Stand:
        case BusState::Fail: {
            // Whole seconds played over whole seconds of one loop (none under a second). The
            // summed frame steps may fall a hair short of a loop's end, which completes the loop.
            const auto whole = [](float seconds) {
                return static_cast<int>(std::floor(seconds + kWholeSecondSlack));
            };
            const int length = whole(entry.duration());
            // With a 2 s "stand" and _nextStandLoop at 3, the third completion comes at about 6 s:
            // 6 / 2 = 3, and the bus jumps. The first two give 1 and 2 and change nothing.
            const int loops = length < 1 ? 0 : whole(entry.trackTime()) / length;
            if (loops == _nextStandLoop) busState(BusState::Jump);
            return;
        }
        case BusState::Back:
        case BusState::Forward:
        case BusState::Idle01:
        case BusState::Jump:
            // Back and Forward are started as loops, yet the first completed loop ends them. A
            // wheel still turning leans the bus again through SetBusAnimation.
            busState(BusState::Stand);
            return;
        case BusState::None:
            return;
    }
}

// From 10.0 to 9.7 the step is -0.3 and the bus leans forward; from 9.7 to 9.8 it is 0.1 and the
// state stays. The angles are subtracted as given, with no wrap at a full turn.
void StageBus::SetBusAnimation(float prevAngleZ, float nextAngleZ) {
    const float step = nextAngleZ - prevAngleZ;
    if (step < -kLeanStep) {
        if (_busState != BusState::Forward) busState(BusState::Forward);
    } else if (step > kLeanStep) {
        if (_busState != BusState::Back) busState(BusState::Back);
    }
}

void StageBus::PauseAnimation(bool visible) {
    if (!_trackEntry) return;
    if (!visible)
        if (anim::MeshRenderer* mesh = MeshOf(_busAnimation.get())) mesh->visible = false;
    // Only the animation stops; Update goes on blending scale and position.
    _trackEntry->timeScale = 0.0f;
}

void StageBus::ResumeAnimation() {
    // An entry already at normal speed was not paused, so neither sound nor dust is played for it.
    if (!_trackEntry || _trackEntry->timeScale == 1.0f) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_friends_clear);
    anim::SkeletonAnimation* character = _busAnimation.get();
    if (anim::MeshRenderer* mesh = MeshOf(character)) mesh->visible = true;
    _trackEntry->timeScale = 1.0f;
    // With the entry let go, a further PauseAnimation has no effect until a state change stores a
    // new one.
    _trackEntry = nullptr;
    if (_busState != BusState::Intro || !character) return;
    if (!character->valid()) character->Initialize(false);
    const anim::Bone* bone = character->skeleton().FindBone(kFxBone);
    if (!bone) return;
    // At most one dust effect is kept, so an earlier one goes before the next is made.
    if (GameObject* old = _effectBusDust.get()) engine::Destroy(old);
    _effectBusDust = nullptr;
    // A bone's world position is measured within its skeleton, so it serves as a local position
    // under the character.
    EffectControl* dust = EffectManager::GetInstance()->PlayEffectLocalPos(
        EffectType::bus_dust, character->gameObject(), {bone->worldX, bone->worldY, 0.0f}, "UI", kDustOrder);
    if (!dust) return;
    GameObject* object = dust->gameObject();
    for (const auto& child : object->children())
        SetLayerDeep(child.get(), WorldMapScroll::kStageScrollLayer);
    object->SetLayer(WorldMapScroll::kStageScrollLayer);
    for (anim::Renderer* renderer : object->GetComponentsInChildren<anim::Renderer>(true)) {
        renderer->sortingLayerName = "UI";
        renderer->sortingOrder = kDustOrder;
    }
    _effectBusDust = engine::Ref<GameObject>(object);
}

// Started on entering Intro and Fail. Nothing here cancels the wait when the state changes, so the
// tip call can come in a later state.
engine::Routine StageBus::TipAfter(float seconds) {
    co_await engine::WaitSeconds(seconds);
    SetTutorialTipTween();
}

void StageBus::SetTutorialTipTween() {
    // Without a lobby scene the call does nothing.
    if (LobbyScene* lobby = LobbyScene::Find()) lobby->SetTutoTipTween();
}

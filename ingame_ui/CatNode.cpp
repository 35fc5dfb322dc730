/*
 * Runs the character beside the board as a small state machine driven from two sides. Game code
 * calls StartEmotion, which picks an animation and its effects for track 0, and the animation's
 * Complete event comes back through OnEndedCatAnimation, which chooses the next idle loop or
 * starts the follow-up emotion. LoadResourceChar has to succeed first, because StartEmotion
 * returns at once without a character. _curEmotion decides which requests are refused, and
 * _lastEmotion decides where a finished joy returns to. The three fail effect handles are shared
 * between StartEmotion, which clears them through Init, and a coroutine that chains one effect
 * into the next.
 */
#include "ingame_ui/CatNode.h"

#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Panel.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/EffectType.h"
#include "fx/FxPool.h"
#include "fx/SoundManager.h"
#include "ingame_ui/IngameFrontNode.h"

namespace {

using engine::GameObject;
using Emotion = CatNode::CatEmotionType;

// The order matters: PlayFailEffects takes two neighbouring entries by character, from index 0 for
// Char_A, 2 for Char_B and 4 for Char_Earthquake, and Awake fills _posEffectChaFail with the same
// indices.
constexpr const char* kFailAnchors[6] = {"EffectChaAFail1", "EffectChaAFail2", "EffectChaBFail1",
                                         "EffectChaBFail2", "EffectChaEFail1", "EffectChaEFail2"};

// Searching backwards from position 0 can only match at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Takes the sorting layer from the panel found for the parent, so that the effect sorts with the
// UI around it. Returns null when there is no effect manager or no parent, which lets callers pass
// an anchor that was not found.
EffectControl* PlayUnder(EffectType type, GameObject* parent, engine::Vector3 local, int sortingOrder,
                         bool pooled, bool autoDelete = true) {
    EffectManager* effects = EffectManager::GetInstance();
    if (!effects || !parent) return nullptr;
    const engine::ui::Panel* panel = engine::ui::Panel::Find(parent);
    const std::string layer = panel ? panel->sortingLayerName : std::string();
    if (pooled) return effects->PlayPoolEffect(type, parent, local, layer, sortingOrder, false, autoDelete);
    return effects->PlayEffectLocalPos(type, parent, local, layer, sortingOrder, autoDelete);
}

}  // namespace

// The component is added last because Awake looks the children up by path and needs them to exist
// by then.
CatNode* CatNode::BuildTemplate(GameObject* parent) {
    GameObject* root = GameObject::Create(kObjectName, parent);
    GameObject* pos = GameObject::Create("Pos", root);
    GameObject::Create("EffectSub", pos);
    GameObject::Create("EffectHappy01", pos);
    for (const char* anchor : kFailAnchors)
        GameObject::Create(anchor, pos);
    return root->AddComponent<CatNode>();
}

const char* CatNode::EmotionName(CatEmotionType emotion) {
    switch (emotion) {
        case Emotion::CatEmotionType_None:
            return "None";
        case Emotion::CatEmotionType_Define:
            return "Define";
        case Emotion::CatEmotionType_Normal:
            return "Normal";
        case Emotion::CatEmotionType_Intro:
            return "Intro";
        case Emotion::CatEmotionType_Happy:
            return "Happy";
        case Emotion::CatEmotionType_HappyEndless:
            return "HappyEndless";
        case Emotion::CatEmotionType_Disappoint:
            return "Disappoint";
        case Emotion::CatEmotionType_Impatient:
            return "Impatient";
        case Emotion::CatEmotionType_Sleep:
            return "Sleep";
    }
    return "None";
}

void CatNode::Awake() {
    GameObject* root = gameObject();
    _posCharAB = root->Find("Pos");
    _posEffectSub = root->Find("Pos/EffectSub");
    for (size_t i = 0; i < _posEffectChaFail.size(); ++i)
        _posEffectChaFail[i] = root->Find(std::string("Pos/") + kFailAnchors[i]);
    _posScaleHappy1 = root->Find("Pos/EffectHappy01");
    if (GameObject* happy = _posScaleHappy1.get()) happy->SetActive(false);
}

// The object is reached through the spine reference each time, so once that reference is empty,
// callers get null and skip their work.
GameObject* CatNode::CharacterObject() const {
    const engine::anim::SkeletonAnimation* spine = _catSpine.get();
    return spine ? spine->gameObject() : nullptr;
}

bool CatNode::HasCharacter() const {
    return _catSpine.get() != nullptr;
}

// Switches the whole node; StartEmotion and SetTrack switch only the character object below it, so
// the two states are independent.
void CatNode::Show(bool show) {
    if (GameObject* object = gameObject()) object->SetActive(show);
}

bool CatNode::LoadResourceChar(GameMode /*gameMode*/) {
    // The old character goes before the new one is loaded, and its reference and asset name are
    // cleared with it, so a failed load leaves the node without a character and not with the
    // former one.
    if (GameObject* old = CharacterObject()) engine::Destroy(old);
    _catSpine = {};
    _assetName.clear();
    _finishIntro = false;
    const bool league = IngameFrontNode::IsChampionsIngameMode();
    _charType = league ? CharType::Char_B : CharType::Char_A;
    const char* asset = league ? IngameObjectFileName::cChar_2 : IngameObjectFileName::cChar_1;
    GameObject* pos = _posCharAB ? _posCharAB.get() : gameObject();
    GameObject* object = FxPool::LoadSpineObject(asset, pos);
    auto* spine = object ? object->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
    // An object without a skeletal animation is of no use here and would stay under "Pos" with
    // nothing referring to it.
    if (object && !spine) engine::Destroy(object);
    if (spine) {
        // The character stays hidden after loading until StartEmotion or SetTrack activates it.
        object->SetActive(false);
        object->SetLocalPosition({0.0f, 0.0f, 0.0f});
        if (!spine->valid()) spine->Initialize(asset);
        _catSpine = spine;
        _assetName = asset;
        // The listener holds a reference and checks it on each event, so an animation that
        // completes after this node is gone does nothing.
        const engine::Ref<CatNode> self(this);
        _completeListener = spine->state().Complete.Add([self](engine::anim::TrackEntry& entry) {
            if (CatNode* cat = self.get()) cat->OnEndedCatAnimation(entry.animationName());
        });
        if (auto* renderer = object->GetComponent<engine::anim::MeshRenderer>()) {
            renderer->sortingOrder = kLoadedSortingOrder;
            if (const engine::ui::Panel* panel = engine::ui::Panel::Find(gameObject()))
                renderer->sortingLayerName = panel->sortingLayerName;
        }
    }
    // Back to None, so that the next StartEmotion is not dropped as a repeat, and so that a
    // HappyEndless of the former character no longer blocks every request.
    _curEmotion = Emotion::CatEmotionType_None;
    return spine != nullptr;
}

void CatNode::Init() {
    _idleLoopCount = 0;
    DestroyEffect(_effectFail01);
    DestroyEffect(_effectFail02);
    DestroyEffect(_effectFail03);
}

// Emptying the handle also matters to OnDestoryFailEffect, whose loop ends as soon as it finds
// _effectFail01 empty.
void CatNode::DestroyEffect(engine::Ref<EffectControl>& effect) {
    EffectManager::RemoveEffect(effect.get());
    effect = {};
}

void CatNode::StartEmotion(CatEmotionType emotionType) {
    GameObject* character = CharacterObject();
    if (!character) return;
    character->SetActive(true);
    // Three requests are refused: the emotion already playing, anything after HappyEndless, and a
    // Happy during Disappoint. A HappyEndless can still replace a Disappoint.
    if (emotionType == _curEmotion || _curEmotion == Emotion::CatEmotionType_HappyEndless ||
        (emotionType == Emotion::CatEmotionType_Happy && _curEmotion == Emotion::CatEmotionType_Disappoint))
        return;
    // Must run before the switch, since PlayFailEffects stores a new effect in _effectFail01 that
    // a later Init would remove again.
    Init();
    _lastEmotion = _curEmotion;
    _curEmotion = emotionType;
    if (emotionType == Emotion::CatEmotionType_Disappoint)
        SoundManager::PlayEffectSound(EffectSound::sound_mission_fail, kFailSoundDelay);

    std::string animation;
    std::string queued;
    bool loop = false;
    switch (emotionType) {
        case Emotion::CatEmotionType_Define:
            // The character waits, unseen, for its intro.
            character->SetActive(false);
            break;
        case Emotion::CatEmotionType_Normal:
        case Emotion::CatEmotionType_Sleep:
            animation = kAnimationStand1;
            loop = true;
            break;
        case Emotion::CatEmotionType_Intro:
            animation = kAnimationIntro;
            _catSpine->timeScale = 1.0f;
            break;
        case Emotion::CatEmotionType_Happy: {
            // One draw selects both the animation and the effect variant, so the two stay matched.
            const bool first = engine::World::Current().random().Range(0, 2) == 0;
            animation = first ? kAnimationHappy1 : kAnimationHappy2;
            PlayJoyEffects(false, first);
            break;
        }
        case Emotion::CatEmotionType_HappyEndless:
            animation = kAnimationHappy2;
            loop = true;
            PlayJoyEffects(true, true);
            break;
        case Emotion::CatEmotionType_Disappoint:
            // The fail animation plays once, and its loop is queued behind it and holds until
            // another emotion replaces the track.
            animation = kAnimationResultFail;
            queued = kAnimationResultFailLoop;
            PlayFailEffects();
            break;
        case Emotion::CatEmotionType_Impatient:
            animation = kAnimationUneasy;
            loop = true;
            // Only Char_B gets a queued loop; for the others this is empty and kAnimationUneasy
            // itself keeps looping.
            queued = GetAnimationUneasyLoop();
            break;
        case Emotion::CatEmotionType_None:
            break;
    }
    Trace(_lastEmotion, _curEmotion, animation);
    // Define and None leave the name empty. Skipping SetTrack is what keeps the character hidden
    // in Define, because SetTrack activates it.
    if (!animation.empty()) SetTrack(animation, loop, queued);
}

// Replaces whatever is on track 0. The loop flag applies to the first animation only; a queued one
// always loops.
void CatNode::SetTrack(const std::string& animation, bool loop, const std::string& queued) {
    engine::anim::SkeletonAnimation* spine = _catSpine.get();
    if (!spine) return;
    spine->gameObject()->SetActive(true);
    spine->state().SetAnimation(0, animation, loop);
    if (!queued.empty()) spine->state().AddAnimation(0, queued, true, 0.0f);
    if (auto* renderer = spine->gameObject()->GetComponent<engine::anim::MeshRenderer>())
        renderer->sortingOrder = kEmotionSortingOrder;
}

void CatNode::PlayJoyEffects(bool endless, bool firstVariant) {
    GameObject* pos = _posCharAB.get();
    const auto* renderer =
        CharacterObject() ? CharacterObject()->GetComponent<engine::anim::MeshRenderer>() : nullptr;
    // StartEmotion calls this before SetTrack, so the order read here is the one left by earlier
    // calls: 20 straight after loading, 21 once an animation has been set.
    const int order = renderer ? renderer->sortingOrder : kEmotionSortingOrder;
    if (endless || firstVariant) {
        GameObject* happy = _posScaleHappy1.get();
        if (happy) happy->SetActive(true);
        // The first joy's sparkles belong to the normal character only; the endless joy has them always.
        if (endless || _charType == CharType::Char_A) {
            PlayUnder(EffectType::normal_happy_01, happy, {0.0f, 0.0f, 1.0f}, order, true);
            PlayUnder(EffectType::normal_happy_01_01, pos, {0.0f, 0.0f, 1.0f}, order, true);
        }
        return;
    }
    PlayUnder(EffectType::normal_happy_02, pos, {0.0f, 0.0f, 0.0f}, order, true);
    PlayUnder(EffectType::normal_happy_02_01, pos, {0.0f, 0.0f, -1.0f}, order, true);
}

void CatNode::PlayFailEffects() {
    const auto* renderer =
        CharacterObject() ? CharacterObject()->GetComponent<engine::anim::MeshRenderer>() : nullptr;
    const int order = renderer ? renderer->sortingOrder : kEmotionSortingOrder;
    // For Char_B the pair starts at 2, so the loop plays at entries 2 and 3, "EffectChaBFail1" and
    // "EffectChaBFail2".
    const size_t pair = _charType == CharType::Char_B ? 2 : _charType == CharType::Char_Earthquake ? 4 : 0;
    for (size_t i = pair; i < pair + 2; ++i)
        PlayUnder(EffectType::normal_fail, _posEffectChaFail[i].get(), {}, order, false);
    DestroyEffect(_effectFail01);
    // Played without automatic deletion, because the coroutine polls this handle to learn when the
    // effect has finished.
    _effectFail01 = PlayUnder(EffectType::normal_fail_01, _posCharAB.get(), {}, order, false, false);
    if (_effectFail01) StartCoroutine(OnDestoryFailEffect());
}

// Waits frame by frame for the first fail effect to finish, then starts the second one order
// behind the third and removes the first. The handle is read anew each frame, since a new emotion
// may have removed the effect in between; in that case the loop ends and no follow-up is played.
engine::Routine CatNode::OnDestoryFailEffect() {
    while (EffectControl* first = _effectFail01.get()) {
        if (!first->IsAlive()) {
            const auto* renderer =
                CharacterObject() ? CharacterObject()->GetComponent<engine::anim::MeshRenderer>() : nullptr;
            const int order = renderer ? renderer->sortingOrder : kEmotionSortingOrder;
            _effectFail02 =
                PlayUnder(EffectType::normal_fail_02, _posCharAB.get(), {}, order - 1, false, false);
            _effectFail03 = PlayUnder(EffectType::normal_fail_03, _posCharAB.get(), {}, order, false, false);
            DestroyEffect(_effectFail01);
            break;
        }
        co_await engine::WaitFrame{};
    }
}

// With random set, counts up to 2 give the first stand and counts 3 to 6 draw for the second. For
// example, a draw of 40 at count 3 returns stand2 and resets the count to 0, so the next loop end
// makes it 1 and returns stand1.
std::string CatNode::GetAnimationRanderStand(bool random, int loopCount) {
    if (!random) return kAnimationStand1;
    // After more than six loops every loop is the second stand, until the next emotion resets the count.
    if (loopCount > 6) return kAnimationStand2;
    if (loopCount >= 3 && engine::World::Current().random().Range(0, 100) < 50) {
        _idleLoopCount = 0;
        return kAnimationStand2;
    }
    return kAnimationStand1;
}

std::string CatNode::GetAnimationUneasyLoop() const {
    return _charType == CharType::Char_B ? kAnimationUneasyLoop : "";
}

void CatNode::OnEndedCatAnimation(const std::string& animationName) {
    // Both Normal and Sleep play a stand, so both get these idle variants. The track is changed
    // directly and not through StartEmotion, which would refuse the repeated emotion and reset the
    // idle count.
    if (StartsWith(animationName, kAnimationStand)) {
        ++_idleLoopCount;
        const std::string next = GetAnimationRanderStand(true, _idleLoopCount);
        if (engine::anim::SkeletonAnimation* spine = _catSpine.get())
            spine->state().SetAnimation(0, next, true);
        return;
    }
    if (animationName == kAnimationIntro || animationName == kAnimationIntroIdleOut) {
        // The callback runs before the flag is set and before Normal starts, so on the first intro
        // after loading IsFinishIntro() is still false inside it.
        if (_funcFinishIntro) _funcFinishIntro();
        _finishIntro = true;
        StartEmotion(Emotion::CatEmotionType_Normal);
        return;
    }
    // HappyEndless loops an animation that also begins with "happy" and completes on each cycle,
    // so it has to be ruled out here by emotion.
    if (_curEmotion == Emotion::CatEmotionType_HappyEndless || !StartsWith(animationName, kAnimationHappy))
        return;
    // Only Impatient is resumed: Impatient, Happy, then the end of the joy leads back to
    // Impatient, while Sleep followed by Happy ends in Normal.
    StartEmotion(_lastEmotion == Emotion::CatEmotionType_Impatient ? Emotion::CatEmotionType_Impatient
                                                                   : Emotion::CatEmotionType_Normal);
}

std::string CatNode::currentAnimation() const {
    const engine::anim::SkeletonAnimation* spine = _catSpine.get();
    if (!spine) return {};
    const auto entry = spine->state().GetCurrent(0);
    return entry ? entry->animationName() : std::string();
}

void CatNode::Trace(CatEmotionType from, CatEmotionType to, const std::string& animation) const {
    engine::Trace::Event("hud.emotion",
                         {{"from", EmotionName(from)}, {"to", EmotionName(to)}, {"animation", animation}});
}

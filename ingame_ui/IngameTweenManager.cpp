/*
 * Two tables indexed by the tween type drive this code: one gives a preset's child path and
 * component kind, the other its built-in values. GetInstance either binds the presets of a manager
 * found in the scene or creates a manager and fills it from the second table, and both ways end in
 * BindPresets, which stores the components in _presets. The play methods read a preset from there,
 * add the caller's values to it and pass the sums to the copy methods, which overwrite the
 * caller's tween and start it. Playing only reads a preset, so one preset can serve many targets
 * at the same time.
 */
#include "ingame_ui/IngameTweenManager.h"

#include <cmath>
#include <numbers>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"

using engine::GameObject;
using engine::Vector3;
using engine::ui::Tweener;
using engine::ui::TweenPosition;
using engine::ui::TweenRotation;
using engine::ui::TweenScale;

namespace {

using Type = IngameTweenManager::TweenType;
using Kind = IngameTweenManager::PresetKind;

// The child path is relative to the manager's object, with a slash between levels.
struct PresetEntry {
    const char* child;
    Kind kind;
};

// The enum's number is the index, so the rows must stay in the order of TweenType. A row of kind
// None keeps its place in the table but is skipped by both BindPresets and MakeDefaultPresets.
constexpr PresetEntry kPresets[IngameTweenManager::kTweenTypeCount] = {
    {"CandyShake", Kind::Position},
    {"CandyShakeScale", Kind::Scale},
    {"CandyDrop", Kind::Position},
    {"CandyBounce", Kind::Position},
    {"CandyColorSnowScale", Kind::Scale},
    {"BalanceShake", Kind::Rotation},
    {"CandyBombPushOutIn", Kind::Position},
    {"", Kind::None},
    {"CandyBombScale", Kind::Scale},
    {"CandyLeftMove", Kind::Position},
    {"CandyPressedAction", Kind::Scale},
    {"CandyStageItemPressedAction", Kind::Scale},
    {"CandyHammerPushOutIn", Kind::Position},
    {"CandyScaleBossAttack", Kind::Scale},
    {"CandyScaleBossEat", Kind::Scale},
    {"CandyScaleBossEat1", Kind::Scale},
    {"CandyScaleBossEat2", Kind::Scale},
    {"CandyJackDown", Kind::Scale},
    {"MissionFail/MissionFailJackCandyScale", Kind::Scale},
    {"MissionFail/MissionFailJackCandyMove1", Kind::Position},
    {"MissionFail/MissionFailJackCandyMove2", Kind::Position},
    {"MissionFail/MissionFailThrongCandyScale", Kind::Scale},
    {"MissionFail/MissionFailThrongCandyMove", Kind::Position},
    {"BossAttackCandyPushOutIn", Kind::Position},
    {"BossAttackCandyPos", Kind::Position},
    {"CandyScaleMission", Kind::Scale},
    {"BoxBrokeIce", Kind::Position},
    {"CandyBrokeIce", Kind::Position},
};

// Guards the array lookups: -1 and 28 are refused, 0 and 27 pass. The enum is based on int, so a
// caller can cast such outside values to it.
bool ValidType(Type type) {
    const int value = static_cast<int>(type);
    return value >= 0 && value < IngameTweenManager::kTweenTypeCount;
}

// Curves of the built-in presets. A bump goes out and comes back (0 -> 1 -> 0); a shake swings
// around the middle and settles on it (0.5 at both ends).
float Bump(float t) {
    // The sine of a float pi is not exactly 0, so the end is pinned to make the target land
    // exactly on its start value. At t = 0.5 the curve is 1, so a bounce with an end of y = 6
    // peaks at 6 and returns to 0.
    return t >= 1.0f ? 0.0f : std::sin(std::numbers::pi_v<float> * t);
}
float Shake(float t) {
    if (t >= 1.0f) return 0.5f;
    // Three full swings whose size shrinks evenly to nothing. At t = 1/12 the sine is 1 and the
    // factor 11/12, giving about 0.96; between -3 and 3 that is an offset of about 2.75. The rest
    // position is the middle of from and to, which is why the shake presets use ends of opposite
    // sign.
    return 0.5f + 0.5f * std::sin(6.0f * std::numbers::pi_v<float> * t) * (1.0f - t);
}

enum class Shape { Line, EaseIn, EaseOut, Bump, Shake };

struct DefaultPreset {
    Vector3 from;
    Vector3 to;
    float duration;
    Shape shape;
};

// Built-in values: small offsets and short durations that read well on a 66 x 70 cell.
constexpr Vector3 kZero{0, 0, 0};
constexpr Vector3 kOne{1, 1, 1};
// Same row order as kPresets. Position rows with zero at both ends give only timing and curve,
// because the caller's start and end are added to them. Scale rows already hold the full scale, so
// a caller that passes zero offsets gets them unchanged.
const DefaultPreset kDefaults[IngameTweenManager::kTweenTypeCount] = {
    {{-3, 0, 0}, {3, 0, 0}, 0.25f, Shape::Shake},   // CANDY_SHAKE
    {kOne, {1.08f, 1.08f, 1}, 0.25f, Shape::Bump},  // CANDY_SHAKE_SCALE
    {kZero, kZero, 0.3f, Shape::EaseIn},            // CANDY_DROP
    {kZero, {0, 6, 0}, 0.2f, Shape::Bump},          // CANDY_BOUNCE
    {kOne, {1.15f, 1.15f, 1}, 0.3f, Shape::Bump},   // CANDY_SNOWSCALE
    {{0, 0, -3}, {0, 0, 3}, 0.5f, Shape::Shake},    // BALANCE_SHAKE
    {kZero, kZero, 0.3f, Shape::Bump},              // BOMB_PUSH_OUTIN
    {kZero, kZero, 0.0f, Shape::Line},              // BOMB_PUSH_OUT (none)
    {kOne, {0.85f, 0.85f, 1}, 0.3f, Shape::Bump},   // BOMB_SCALE
    {kZero, kZero, 0.15f, Shape::EaseOut},          // CANDY_LEFT_MOVE
    {kOne, {1.15f, 1.15f, 1}, 0.4f, Shape::Bump},   // CANDY_PRESSED_ACTION
    {kOne, {1.15f, 1.15f, 1}, 0.5f, Shape::Bump},   // CANDY_PRESSED_STAGE_ACTION
    {kZero, kZero, 0.3f, Shape::Bump},              // CANDY_HAMMER_PUSH_OUTIN
    {kOne, {1.2f, 1.2f, 1}, 0.3f, Shape::Bump},     // CANDY_BOSS_ATTACK
    {kOne, {0, 0, 1}, 0.3f, Shape::Line},           // CANDY_BOSS_EAT
    {kOne, {0, 0, 1}, 0.3f, Shape::Line},           // CANDY_BOSS_EAT1
    {kOne, {0, 0, 1}, 0.3f, Shape::Line},           // CANDY_BOSS_EAT2
    {kOne, {1.1f, 0.9f, 1}, 0.2f, Shape::Bump},     // CANDY_JACKCANDY_DOWN
    {kOne, {1.2f, 1.2f, 1}, 0.5f, Shape::Bump},     // MISSIONFAIL_JACKCANDY_SCALE
    {kZero, kZero, 0.5f, Shape::EaseOut},           // MISSIONFAIL_JACKCANDY_MOVE1
    {kZero, kZero, 0.5f, Shape::EaseOut},           // MISSIONFAIL_JACKCANDY_MOVE2
    {kOne, {1.2f, 1.2f, 1}, 0.5f, Shape::Bump},     // MISSIONFAIL_THRONGCANDY_SCALE
    {kZero, kZero, 0.5f, Shape::EaseOut},           // MISSIONFAIL_THRONGCANDY_MOVE
    {kZero, kZero, 0.3f, Shape::Bump},              // BOSSATTACK_CANDY_OUTIN
    {kZero, kZero, 0.5f, Shape::EaseOut},           // BOSSATTACK_CANDY_Curva
    {kOne, {1.3f, 1.3f, 1}, 0.3f, Shape::Bump},     // CANDY_SCALE_MISSION
    {{-2, 0, 0}, {2, 0, 0}, 0.25f, Shape::Shake},   // BOX_BROKE_ICE
    {{-2, 0, 0}, {2, 0, 0}, 0.25f, Shape::Shake},   // CANDY_BROKE_ICE
};

// Curve and method are both reset first, so a shape keeps nothing from an earlier one and Line
// needs no work of its own.
void ApplyShape(Tweener& tween, Shape shape) {
    tween.customCurve = nullptr;
    tween.method = engine::ui::TweenMethod::Linear;
    switch (shape) {
        case Shape::Line:
            break;
        case Shape::EaseIn:
            tween.method = engine::ui::TweenMethod::EaseIn;
            break;
        case Shape::EaseOut:
            tween.method = engine::ui::TweenMethod::EaseOut;
            break;
        case Shape::Bump:
            tween.customCurve = Bump;
            break;
        case Shape::Shake:
            tween.customCurve = Shake;
            break;
    }
}

// Reuses a tween of this type if the child has one and overwrites its values; MakeDefaultPresets
// calls it only when there is none.
template <class T>
T* AddPreset(GameObject* child, const DefaultPreset& values) {
    T* tween = child->GetComponent<T>();
    if (!tween) tween = child->AddComponent<T>();
    // A preset is a store of values, so it is kept from playing on its own child.
    tween->SetEnabled(false);
    tween->from = values.from;
    tween->to = values.to;
    tween->delay = 0.0f;
    tween->duration = values.duration;
    tween->style = engine::ui::TweenStyle::Once;
    ApplyShape(*tween, values.shape);
    return tween;
}

// Walks the path one level at a time and creates the levels that are missing. For
// "MissionFail/MissionFailJackCandyScale" the first pass yields "MissionFail" and moves start to
// 12, and the second yields the leaf. Later paths with the same first level find that node and
// share it.
GameObject* FindOrMakeChild(GameObject* root, const std::string& path) {
    GameObject* node = root;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string name =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        GameObject* next = node->Find(name);
        if (!next) next = GameObject::Create(name, node);
        node = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return node;
}

// Copies the play settings of a preset onto a caller's tween.
void CopySettings(Tweener& out, const Tweener& base, float delay, float duration,
                  IngameTweenManager::Callback cb) {
    // The base tween's own delay and duration are not read here; the arguments are the final
    // values.
    out.style = base.style;
    out.method = base.method;
    out.animationCurve = base.animationCurve;
    out.customCurve = base.customCurve;
    out.delay = delay;
    out.duration = duration;
    // The caller's tween may have been set to ignore the time scale by earlier use; the copy
    // follows it again.
    out.ignoreTimeScale = false;
    // Drops callbacks left from an earlier play of the same tween, even when no new one is given,
    // so they do not run again at the end of this one.
    out.ClearOnFinished();
    if (cb) out.SetOnFinished(std::move(cb));
}

}  // namespace

// Returns null when there is no cached manager and no world, so callers must check the result.
IngameTweenManager* IngameTweenManager::GetInstance() {
    if (IngameTweenManager* alive = instance.get()) return alive;
    if (engine::World* world = engine::World::CurrentOrNull()) {
        if (IngameTweenManager* found = world->FindObjectOfType<IngameTweenManager>()) {
            instance = found;
            // Bound at once because the manager's Start may not have run yet and the caller may
            // ask for a preset right away. Presets that the found manager lacks stay null; the
            // built-in ones are not added to it.
            found->BindPresets();
            return found;
        }
    } else {
        return nullptr;
    }
    GameObject* object = GameObject::Create("IngameTweenManager");
    auto* created = object->AddComponent<IngameTweenManager>();
    created->MakeDefaultPresets();
    // Replaces whatever the cache held, so the next call returns this manager without a search.
    instance = created;
    return created;
}

const char* IngameTweenManager::PresetChildName(TweenType type) {
    return ValidType(type) ? kPresets[static_cast<int>(type)].child : "";
}

IngameTweenManager::PresetKind IngameTweenManager::PresetKindOf(TweenType type) {
    return ValidType(type) ? kPresets[static_cast<int>(type)].kind : PresetKind::None;
}

void IngameTweenManager::Awake() {
    // The first manager to wake keeps the cache; a later one does not take it over.
    if (!instance) instance = this;
}

void IngameTweenManager::Start() {
    BindPresets();
}

void IngameTweenManager::OnDestroy() {
    // Only the cached manager clears the cache, so destroying a second one leaves the first in
    // use.
    if (instance.get() == this) instance.reset();
}

void IngameTweenManager::BindPresets() {
    GameObject* root = gameObject();
    if (!root) return;
    for (int i = 0; i < kTweenTypeCount; ++i) {
        // Cleared before the lookup, so binding again after a child was removed leaves null and
        // not the old tween.
        _presets[i].reset();
        const PresetEntry& entry = kPresets[i];
        if (entry.kind == Kind::None) continue;
        GameObject* child = root->Find(entry.child);
        if (!child) continue;
        // A child that has no tween of the listed kind leaves the preset null, the same as a
        // missing child.
        switch (entry.kind) {
            case Kind::Position:
                _presets[i] = child->GetComponent<TweenPosition>();
                break;
            case Kind::Scale:
                _presets[i] = child->GetComponent<TweenScale>();
                break;
            case Kind::Rotation:
                _presets[i] = child->GetComponent<TweenRotation>();
                break;
            case Kind::None:
                break;
        }
    }
}

// Fills gaps only: a child that already has a tween of the right kind keeps its values. Running it
// again therefore changes no existing preset.
void IngameTweenManager::MakeDefaultPresets() {
    GameObject* root = gameObject();
    if (!root) return;
    for (int i = 0; i < kTweenTypeCount; ++i) {
        const PresetEntry& entry = kPresets[i];
        if (entry.kind == Kind::None) continue;
        GameObject* child = FindOrMakeChild(root, entry.child);
        switch (entry.kind) {
            case Kind::Position:
                if (!child->GetComponent<TweenPosition>()) AddPreset<TweenPosition>(child, kDefaults[i]);
                break;
            case Kind::Scale:
                if (!child->GetComponent<TweenScale>()) AddPreset<TweenScale>(child, kDefaults[i]);
                break;
            case Kind::Rotation:
                if (!child->GetComponent<TweenRotation>()) AddPreset<TweenRotation>(child, kDefaults[i]);
                break;
            case Kind::None:
                break;
        }
    }
    // Bound once after the loop, which also picks up the tweens that were there before.
    BindPresets();
}

Tweener* IngameTweenManager::GetTween(TweenType type) const {
    if (!ValidType(type)) return nullptr;
    return _presets[static_cast<int>(type)].get();
}

TweenPosition* IngameTweenManager::PlayTweenPosition(TweenType type, TweenPosition* outTween, Vector3 from,
                                                     Vector3 to, Callback callback, bool isWorld, float delay,
                                                     float duration) {
    // The kind test and the null test below return without running the callback, so a caller that
    // waits for it must check for null. A null outTween with a valid preset goes on to the copy
    // method, which does run it.
    if (PresetKindOf(type) != PresetKind::Position) return nullptr;
    auto* preset = dynamic_cast<TweenPosition*>(GetTween(type));
    if (!preset) return nullptr;
    // With CANDY_BOUNCE, a start and end of y = 10 and an added duration of 0, the piece goes from
    // 10 to 16 and back in 0.2 s. To play faster than the preset the caller passes a negative
    // duration: -0.05 gives 0.15 s.
    return CopyToPlayTweenPosition(outTween, preset, preset->from + from, preset->to + to,
                                   std::move(callback), isWorld, preset->delay + delay,
                                   preset->duration + duration);
}

TweenScale* IngameTweenManager::PlayTweenScale(TweenType type, TweenScale* outTween, Vector3 from, Vector3 to,
                                               Callback callback, float delay, float duration) {
    if (PresetKindOf(type) != PresetKind::Scale) return nullptr;
    auto* preset = dynamic_cast<TweenScale*>(GetTween(type));
    if (!preset) return nullptr;
    // The offsets are added, not multiplied. For CANDY_SCALE_MISSION zero offsets give 1 to 1.3,
    // while an end offset of 0.2 gives 1.5.
    return CopyToPlayTweenScale(outTween, preset, preset->from + from, preset->to + to, std::move(callback),
                                preset->delay + delay, preset->duration + duration);
}

TweenPosition* IngameTweenManager::CopyToPlayTweenPosition(TweenPosition* outTween,
                                                           const TweenPosition* baseTween, Vector3 from,
                                                           Vector3 to, Callback callback, bool isWorld,
                                                           float delay, float duration) {
    // The callback runs before this method returns, so a sequence chained on it goes on even
    // though nothing moves.
    if (!outTween || !baseTween) {
        if (callback) callback();
        return nullptr;
    }
    // Only style and curves come from baseTween; from, to, delay and duration are used as given,
    // with nothing added.
    CopySettings(*outTween, *baseTween, delay, duration, std::move(callback));
    outTween->worldSpace = isWorld;
    outTween->from = from;
    outTween->to = to;
    // Rewinds after the space and both ends are set, so a tween that has already run starts again
    // with the new values.
    outTween->ResetToBeginning();
    outTween->PlayForward();
    return outTween;
}

TweenScale* IngameTweenManager::CopyToPlayTweenScale(TweenScale* outTween, const TweenScale* baseTween,
                                                     Vector3 from, Vector3 to, Callback callback, float delay,
                                                     float duration) {
    // Same rule as for positions: the callback runs at once and null is returned.
    if (!outTween || !baseTween) {
        if (callback) callback();
        return nullptr;
    }
    CopySettings(*outTween, *baseTween, delay, duration, std::move(callback));
    outTween->from = from;
    outTween->to = to;
    outTween->ResetToBeginning();
    outTween->PlayForward();
    return outTween;
}

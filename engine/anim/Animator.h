#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animated.h"
#include "engine/anim/AnimationTable.h"
#include "engine/scene/Event.h"

namespace engine::anim {

// A clip that an override table puts into a state's motion slot.
struct AnimationClip {
    std::string name;
    float length = 0.0f;
    bool loop = false;
};

// A state of an animator layer. Its length is `length` when set (>= 0), else the clip that the
// override table puts into its motion slot, else the timing table's entry for the controller
// and the motion (the state's name when no motion is named).
struct AnimatorState {
    std::string name;
    std::string motion;
    float length = -1.0f;
    bool loop = false;
    float speed = 1.0f;
};

// Moves a layer from one state (any state when `from` is empty) to another, when its trigger
// is set (if it names one), its bool parameter holds (if it names one) and the state's
// normalized time has reached exitTime (if exitTime >= 0). A transition with a duration keeps
// the layer "in transition" for that many seconds before the new state becomes current.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string trigger;
    std::string boolParameter;
    bool boolValue = true;
    float exitTime = -1.0f;
    float duration = 0.0f;
};

struct AnimatorLayer {
    std::string name;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    const AnimatorState* FindState(std::string_view state) const;
};

// The states and transitions of an animator, built in code by the object that uses it.
class AnimatorController {
public:
    explicit AnimatorController(std::string name = {}) : name(std::move(name)) {}

    AnimatorLayer& AddLayer(std::string layerName);
    // Adds a state to a layer (made when missing); the first state of a layer is its default.
    AnimatorState& AddState(int layer, std::string stateName, bool loop = false, float length = -1.0f);
    AnimatorTransition& AddTransition(int layer, std::string from, std::string to, std::string trigger = {});

    std::string name;
    std::vector<AnimatorLayer> layers;
};

// A controller with some motion slots filled by other clips (slot name -> clip).
class AnimatorOverrideController {
public:
    explicit AnimatorOverrideController(std::shared_ptr<AnimatorController> base = nullptr)
        : runtimeAnimatorController(std::move(base)) {}

    // A null clip empties the slot again.
    void SetClip(std::string_view slot, std::shared_ptr<AnimationClip> clip);
    std::shared_ptr<AnimationClip> GetClip(std::string_view slot) const;
    size_t overridesCount() const { return clips_.size(); }

    std::shared_ptr<AnimatorController> runtimeAnimatorController;

private:
    std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> clips_;
};

struct AnimatorStateInfo {
    std::string name;
    int shortNameHash = 0;
    // Time in the state divided by its length; grows past 1 (a looping state counts its
    // cycles, a finished one stays past 1).
    float normalizedTime = 0.0f;
    float length = 0.0f;
    bool loop = false;
    float speed = 1.0f;
    bool IsName(std::string_view stateName) const { return name == stateName; }
};

// Plays the states of a controller, layer by layer, advanced once a frame by the scaled frame
// time times speed. Parameters (triggers, bools, ints, floats) steer the transitions; a trigger
// stays set until a transition uses it or it is reset. Events listed in the timing table for
// a state's motion are raised by name in the frame their time passes.
class Animator : public CloneableComponent<Animator, Animated> {
public:
    Animator() = default;
    Animator(const Animator& other);

    static int StringToHash(std::string_view name);

    void SetController(std::shared_ptr<AnimatorController> controller);
    void SetOverrideController(std::shared_ptr<AnimatorOverrideController> overrides);
    // The controller played (the override table's base when one is set).
    std::shared_ptr<AnimatorController> runtimeAnimatorController() const { return controller_; }
    // The override table, when the controller is one; null otherwise.
    std::shared_ptr<AnimatorOverrideController> overrideController() const { return overrides_; }
    std::string controllerName() const { return controller_ ? controller_->name : std::string{}; }

    int layerCount() const { return static_cast<int>(layers_.size()); }
    std::string GetLayerName(int layer) const;

    void SetTrigger(std::string_view name) { triggers_.insert(std::string(name)); }
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const { return triggers_.find(name) != triggers_.end(); }
    void SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value) { ints_[std::string(name)] = value; }
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    float GetFloat(std::string_view name) const;

    // Makes the state current on the layer at once, at the given normalized time. Layer -1
    // picks the first layer that has the state. False when no such state exists.
    bool Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // Back to every layer's default state, parameters cleared.
    void Rebind();

    void Advance(float seconds) override;

    float speed = 1.0f;

    // The value of a keyed value of the layer's current state at its time (a looping state's
    // time within its cycle); false when the state has no such curve.
    bool SampleCurve(std::string_view name, float& value, int layer = 0) const;

    // Raised with the event's name (the method an animation event calls).
    Event<const std::string&> animationEvent;
    // Raised with the whole event (its name and its int, float and text arguments) right after
    // animationEvent.
    Event<const AnimationEventData&> animationEventData;
    Event<int, const AnimatorStateInfo&> stateEntered;
    Event<int, const AnimatorStateInfo&> stateExited;

private:
    struct LayerRun {
        int current = -1;
        float time = 0.0f;
        int next = -1;
        float nextTime = 0.0f;
        float transitionTime = 0.0f;
        float transitionDuration = 0.0f;
        bool entered = false;
    };

    const AnimatorLayer* Layer(int layer) const;
    float LengthOf(const AnimatorState& state) const;
    AnimatorStateInfo Info(int layer, int state, float time) const;
    void Enter(int layer, int state, float time);
    void Exit(int layer);
    void FireEvents(int layer, int state, float from, float to);
    bool Conditions(const AnimatorTransition& t, float normalizedTime) const;
    void Reset();

    std::shared_ptr<AnimatorController> controller_;
    std::shared_ptr<AnimatorOverrideController> overrides_;
    std::vector<LayerRun> layers_;
    std::set<std::string, std::less<>> triggers_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine::anim

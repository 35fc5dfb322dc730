/*
 * Builds animator controllers and plays them, with one current state per layer. Reset gives each
 * controller layer a fresh LayerRun; Advance then adds time to it, fires the events passed, and
 * finishes a blend or starts a transition. State changes during play go through Exit and Enter,
 * which raise the signals. Events and curves come from AnimationTable, as do lengths that neither
 * the state nor an override clip sets. Listeners run in the middle of a step and may move the
 * layer or swap the controller.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

namespace engine::anim {

const AnimatorState* AnimatorLayer::FindState(std::string_view state) const {
    for (const auto& s : states)
        if (s.name == state) return &s;
    return nullptr;
}

AnimatorLayer& AnimatorController::AddLayer(std::string layerName) {
    layers.push_back(AnimatorLayer{});
    layers.back().name = std::move(layerName);
    return layers.back();
}

// Creates the layers missing up to the index: index 2 on an empty controller adds Base Layer,
// Layer 1 and Layer 2. The first state added becomes the layer's default. The reference points
// into a vector, so adding another state to that layer can invalidate it.
AnimatorState& AnimatorController::AddState(int layer, std::string stateName, bool loop, float length) {
    while (static_cast<int>(layers.size()) <= layer)
        AddLayer(layers.empty() ? "Base Layer" : "Layer " + std::to_string(layers.size()));
    AnimatorLayer& l = layers[std::max(0, layer)];
    if (l.defaultState.empty()) l.defaultState = stateName;
    AnimatorState state;
    state.name = std::move(stateName);
    state.loop = loop;
    state.length = length;
    l.states.push_back(std::move(state));
    return l.states.back();
}

// Names aren't checked here; Advance looks up the target when the transition fires and skips it if
// there is none. Transitions are tried in the order added, and the first that fits wins.
AnimatorTransition& AnimatorController::AddTransition(int layer, std::string from, std::string to,
                                                      std::string trigger) {
    while (static_cast<int>(layers.size()) <= layer)
        AddLayer(layers.empty() ? "Base Layer" : "Layer " + std::to_string(layers.size()));
    AnimatorLayer& l = layers[std::max(0, layer)];
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.trigger = std::move(trigger);
    l.transitions.push_back(std::move(t));
    return l.transitions.back();
}

void AnimatorOverrideController::SetClip(std::string_view slot, std::shared_ptr<AnimationClip> clip) {
    if (clip)
        clips_[std::string(slot)] = std::move(clip);
    else if (auto it = clips_.find(slot); it != clips_.end())
        clips_.erase(it);
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::GetClip(std::string_view slot) const {
    const auto it = clips_.find(slot);
    return it == clips_.end() ? nullptr : it->second;
}

// The copy shares the controller and overrides but starts its layers afresh, without the source's
// parameters or playing state.
Animator::Animator(const Animator& other)
    : CloneableComponent(other),
      speed(other.speed),
      controller_(other.controller_),
      overrides_(other.overrides_) {
    Reset();
}

int Animator::StringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    overrides_.reset();
    controller_ = std::move(controller);
    Reset();
}

// The base controller is taken from the overrides now; changing it there later has no effect until
// this is called again.
void Animator::SetOverrideController(std::shared_ptr<AnimatorOverrideController> overrides) {
    overrides_ = std::move(overrides);
    controller_ = overrides_ ? overrides_->runtimeAnimatorController : nullptr;
    Reset();
}

void Animator::Reset() {
    layers_.assign(controller_ ? controller_->layers.size() : 0, LayerRun{});
}

std::string Animator::GetLayerName(int layer) const {
    const AnimatorLayer* l = Layer(layer);
    return l ? l->name : std::string{};
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}

bool Animator::GetBool(std::string_view name) const {
    const auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

int Animator::GetInteger(std::string_view name) const {
    const auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

float Animator::GetFloat(std::string_view name) const {
    const auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

// The controller is shared and can gain layers after Reset. Such a layer has no run in layers_, so
// it counts as absent until the next Reset.
const AnimatorLayer* Animator::Layer(int layer) const {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(controller_->layers.size())) return nullptr;
    if (layer >= static_cast<int>(layers_.size())) return nullptr;
    return &controller_->layers[layer];
}

// A negative length means unset. Then an override clip for the motion decides, and last the table;
// the motion is the state's name when none is given.
float Animator::LengthOf(const AnimatorState& state) const {
    if (state.length >= 0.0f) return state.length;
    const std::string& motion = state.motion.empty() ? state.name : state.motion;
    if (overrides_)
        if (auto clip = overrides_->GetClip(motion)) return std::max(0.0f, clip->length);
    return AnimationTable::Duration(controllerName(), motion);
}

AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
    AnimatorStateInfo info;
    const AnimatorLayer* l = Layer(layer);
    if (!l || state < 0 || state >= static_cast<int>(l->states.size())) return info;
    const AnimatorState& s = l->states[state];
    info.name = s.name;
    info.shortNameHash = StringToHash(s.name);
    info.length = LengthOf(s);
    info.loop = s.loop;
    info.speed = s.speed;
    // Not wrapped for loops: 5 s into a 2 s state gives 2.5. A state of zero length is at 0 until
    // time passes and then at 1, which avoids a division by zero.
    info.normalizedTime = info.length > 0.0f ? time / info.length : (time > 0.0f ? 1.0f : 0.0f);
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!Layer(layer)) return {};
    const LayerRun& run = layers_[layer];
    return Info(layer, run.current, run.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!Layer(layer)) return {};
    const LayerRun& run = layers_[layer];
    return run.next >= 0 ? Info(layer, run.next, run.nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return Layer(layer) && layers_[layer].next >= 0;
}

// The run is complete before the signal goes out, so a listener that asks for the current state
// sees the new one. Clearing next cancels a blend in progress.
void Animator::Enter(int layer, int state, float time) {
    LayerRun& run = layers_[layer];
    run.current = state;
    run.time = time;
    run.next = -1;
    run.entered = true;
    stateEntered.Raise(layer, Info(layer, state, time));
}

void Animator::Exit(int layer) {
    LayerRun& run = layers_[layer];
    if (run.current < 0) return;
    const AnimatorStateInfo info = Info(layer, run.current, run.time);
    // Cleared first, so listeners find no current state and a nested Exit does nothing; info still
    // holds the final time.
    run.current = -1;
    stateExited.Raise(layer, info);
}

// A negative layer searches them in order and takes the first match. The start is a share of the
// length: 0.5 of a 2 s state begins at 1 s. Enter marks the layer as entered, so Advance won't
// replace this state with the default.
bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!controller_) return false;
    int target = -1, index = -1;
    for (int l = 0; l < static_cast<int>(controller_->layers.size()); ++l) {
        if (layer >= 0 && l != layer) continue;
        const auto& states = controller_->layers[l].states;
        for (int s = 0; s < static_cast<int>(states.size()); ++s)
            if (states[s].name == state) {
                target = l;
                index = s;
                break;
            }
        if (target >= 0) break;
    }
    if (target < 0 || target >= static_cast<int>(layers_.size())) return false;
    Exit(target);
    const float length = LengthOf(controller_->layers[target].states[index]);
    Enter(target, index, std::max(0.0f, normalizedTime) * length);
    return true;
}

void Animator::Rebind() {
    triggers_.clear();
    bools_.clear();
    ints_.clear();
    floats_.clear();
    Reset();
}

bool Animator::Conditions(const AnimatorTransition& t, float normalizedTime) const {
    if (!t.trigger.empty() && !IsTriggerSet(t.trigger)) return false;
    if (!t.boolParameter.empty() && GetBool(t.boolParameter) != t.boolValue) return false;
    if (t.exitTime >= 0.0f && normalizedTime + kTimeEpsilon < t.exitTime) return false;
    // A transition with no condition at all would fire every frame; it waits for the state's end.
    if (t.trigger.empty() && t.boolParameter.empty() && t.exitTime < 0.0f)
        return normalizedTime + kTimeEpsilon >= 1.0f;
    return true;
}

// Raises the events after from, up to and including to, plus those at 0 when the span starts at 0.
// In a 1 s loop with an event at 0.25, a step from 0.9 to 1.3 covers cycles 0 and 1: 0.25 is
// already past and 1.25 fires. The same tolerance at both ends keeps an event near a boundary from
// firing in two adjoining steps.
void Animator::FireEvents(int layer, int state, float from, float to) {
    const AnimatorLayer* l = Layer(layer);
    if (!l || state < 0) return;
    const AnimatorState& s = l->states[state];
    const auto events = AnimationTable::Events(controllerName(), s.motion.empty() ? s.name : s.motion);
    if (events.empty()) return;
    const float length = LengthOf(s);
    int firstCycle = 0, lastCycle = 0;
    if (s.loop && length > 0.0f) {
        firstCycle = static_cast<int>(std::floor(from / length));
        lastCycle = static_cast<int>(std::floor((to + kTimeEpsilon) / length));
        // Bounds the work of a huge step: at most the last 65 cycles are looked at.
        firstCycle = std::max(firstCycle, lastCycle - 64);
    }
    for (int cycle = firstCycle; cycle <= lastCycle; ++cycle)
        for (const auto& e : events) {
            const float at = e.time + static_cast<float>(cycle) * length;
            if ((at > from + kTimeEpsilon || (from == 0.0f && at <= kTimeEpsilon)) &&
                at <= to + kTimeEpsilon) {
                animationEvent.Raise(e.name);
                animationEventData.Raise(e);
            }
        }
}

// Reads the current state only, even during a blend, and leaves value untouched when it returns
// false. A looping state's time is wrapped: 2.5 s in a 1 s loop samples at 0.5.
bool Animator::SampleCurve(std::string_view name, float& value, int layer) const {
    const AnimatorLayer* l = Layer(layer);
    if (!l || layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
    const LayerRun& run = layers_[layer];
    if (run.current < 0) return false;
    const AnimatorState& s = l->states[run.current];
    const auto curves = AnimationTable::Curves(controllerName(), s.motion.empty() ? s.name : s.motion);
    for (const AnimationCurveData& curve : curves) {
        if (curve.name != name) continue;
        const float length = LengthOf(s);
        float time = run.time;
        if (s.loop && length > 0.0f) time = std::fmod(time, length);
        value = curve.Sample(time);
        return true;
    }
    return false;
}

void Animator::Advance(float seconds) {
    if (!controller_) return;
    const auto keep = controller_;  // listeners may swap the controller while it steps
    const float step = seconds * speed;
    for (int layer = 0; layer < static_cast<int>(layers_.size()); ++layer) {
        const AnimatorLayer* l = Layer(layer);
        if (!l || l->states.empty()) continue;
        if (!layers_[layer].entered) {
            int def = 0;
            for (int s = 0; s < static_cast<int>(l->states.size()); ++s)
                if (l->states[s].name == l->defaultState) def = s;
            Enter(layer, def, 0.0f);
            if (!Layer(layer)) return;  // a listener changed the controller
        }
        LayerRun& run = layers_[layer];
        if (run.current < 0) continue;
        const AnimatorState& state = l->states[run.current];
        const float from = run.time;
        run.time += step * state.speed;
        FireEvents(layer, run.current, from, run.time);
        if (controller_ != keep) return;
        if (run.current < 0 || &l->states[run.current] != &state) continue;  // a listener moved the layer

        if (run.next >= 0) {
            const float nextFrom = run.nextTime;
            run.nextTime += step * l->states[run.next].speed;
            FireEvents(layer, run.next, nextFrom, run.nextTime);
            if (controller_ != keep) return;
            if (run.next < 0) continue;
            // Blend time ignores the states' own speeds. With a duration of 0.25 and steps of 0.1
            // the blend ends on the third step, and the next state carries on from the time it has
            // gathered instead of restarting.
            run.transitionTime += step;
            if (run.transitionTime + kTimeEpsilon >= run.transitionDuration) {
                const int next = run.next;
                const float nextTime = run.nextTime;
                Exit(layer);
                Enter(layer, next, nextTime);
            }
            continue;
        }
        const float normalized = Info(layer, run.current, run.time).normalizedTime;
        for (const auto& t : l->transitions) {
            if (!t.from.empty() && t.from != state.name) continue;
            // A transition from any state must not re-enter its own target without a trigger, or
            // it could restart that state again and again.
            if (t.from.empty() && t.to == state.name && t.trigger.empty()) continue;
            if (!Conditions(t, normalized)) continue;
            int target = -1;
            for (int s = 0; s < static_cast<int>(l->states.size()); ++s)
                if (l->states[s].name == t.to) target = s;
            if (target < 0) continue;
            // The trigger is spent only once a target is found. Layers share the triggers, so the
            // first layer that uses one takes it from those after it.
            if (!t.trigger.empty()) ResetTrigger(t.trigger);
            // A blend leaves the old state current and raises no entry until it ends; a zero
            // duration switches at once.
            if (t.duration > 0.0f) {
                run.next = target;
                run.nextTime = 0.0f;
                run.transitionTime = 0.0f;
                run.transitionDuration = t.duration;
            } else {
                Exit(layer);
                Enter(layer, target, 0.0f);
            }
            break;
        }
    }
}

}  // namespace engine::anim

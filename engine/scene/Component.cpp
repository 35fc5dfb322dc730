/*
 * Implements what components share: switching on and off, type names, routines and delayed calls.
 * The component keeps its own flags, while the current World runs the callbacks and holds the
 * routines and delayed calls, so most methods check state here and then hand over to it.
 */
#include "engine/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string_view>
#include <typeinfo>

#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RoutineState.h"
#include "engine/scene/SceneEdits.h"
#include "engine/scene/World.h"

namespace engine {

// Only these two fields are copied; the rest keep their defaults, so a clone starts unattached and
// not yet awoken.
Component::Component(const Component& other)
    : Object(other), enabled_(other.enabled_), frameCallbacks_(other.frameCallbacks_) {}

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    SceneEdits::NoteStructure();
    // The flag has changed even on an inactive object; only the callbacks are left out.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return;
    World& world = World::Current();
    if (enabled)
        world.AwakeAndEnable(this);
    else
        world.Disable(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && onEnableCalled_ && gameObject_ && gameObject_->activeInHierarchy();
}

std::string Component::TypeName() const {
    return DemangledTypeName(typeid(*this));
}

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    const char* mangled = type.name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const std::string_view full = status == 0 && demangled ? demangled : mangled;
    // Scope separators "::" read as ".", left to right. Built by appending: an in-place replace
    // draws a false overlap warning from GCC 12 at -O3.
    std::string name;
    name.reserve(full.size());
    size_t start = 0;
    for (size_t pos = full.find("::"); pos != std::string_view::npos; pos = full.find("::", start)) {
        name.append(full.substr(start, pos - start));
        name.push_back('.');
        start = pos + 2;
    }
    name.append(full.substr(start));
    // Freed only after the last append, because full points into this buffer. Freeing null is
    // harmless.
    std::free(demangled);
    return name;
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!routine.valid()) return {};
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) {
        Log::Warning("routine not started: ", TypeName(), " on '", gameObject_ ? gameObject_->name() : "",
                     "' is not active");
        return {};
    }
    return World::Current().StartRoutine(this, std::move(routine), nullptr);
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    auto state = handle.state().lock();
    // The state may be gone already, and a routine started by another component is left running.
    if (state && state->ownerRaw == this) World::Current().StopRoutine(state);
}

void Component::StopAllCoroutines() {
    World::Current().StopRoutinesOf(this);
}

uint64_t Component::Invoke(float seconds, std::function<void()> fn) {
    return World::Current().DelayFor(this, seconds, std::move(fn), false);
}

void Component::CancelInvoke(uint64_t id) {
    World::Current().CancelDelay(id);
}

void Component::CancelInvoke() {
    // Calls are emptied in place rather than erased, so the list keeps its size and order.
    for (auto& call : World::Current().delayed_)
        if (call.owned && call.owner.get() == this) call.fn = nullptr;
}

}  // namespace engine

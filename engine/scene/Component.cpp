#include "engine/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RoutineState.h"
#include "engine/scene/World.h"

namespace engine {

Component::Component(const Component& other)
    : Object(other), enabled_(other.enabled_), frameCallbacks_(other.frameCallbacks_) {}

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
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
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    for (size_t pos = name.find("::"); pos != std::string::npos; pos = name.find("::", pos + 1))
        name.replace(pos, 2, ".");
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
    for (auto& call : World::Current().delayed_)
        if (call.owned && call.owner.get() == this) call.fn = nullptr;
}

}  // namespace engine

/*
 * Picks idle variants by a random walk over _arrIdleName and decides when to move on. SetIdle
 * starts a variant and sets the time of the next change, and OnEndedIdle acts only on a completion
 * after that time, so a loop is not cut short by it. Both take the name from GetIdle, which moves
 * _idleIndex with each call when there are variants.
 */
#include "fx/SpineRandomIdle.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using engine::anim::SkeletonAnimation;

namespace {
float NextChangeTime() {
    engine::World& world = engine::World::Current();
    return world.realtimeSinceStartup() +
           world.random().Range(SpineRandomIdle::_randomMin, SpineRandomIdle::_randomMax);
}
}  // namespace

void SpineRandomIdle::Awake() {
    FindSkeleton();
}

void SpineRandomIdle::FindSkeleton() {
    _skeletonAnimation = gameObject()->GetComponentInChildren<SkeletonAnimation>(true);
}

void SpineRandomIdle::Init(std::string idle, std::vector<std::string> arrIdle) {
    _animationName_idle = std::move(idle);
    _arrIdleName = std::move(arrIdle);
    FindSkeleton();
}

std::string SpineRandomIdle::GetIdle() {
    if (_arrIdleName.empty()) return _animationName_idle;
    engine::Random& random = engine::World::Current().random();
    // An index of -1 means that no variant has been picked yet.
    if (_idleIndex == -1)
        _idleIndex = random.Range(0, 3);
    else
        _idleIndex += random.Range(0, 2) == 1 ? 1 : -1;
    const int count = static_cast<int>(_arrIdleName.size());
    // With four variants, a step down from 0 gives -1 and wraps to 3, and a step up from 3 gives 4
    // and wraps to 0. The wrap also keeps -1 from being left behind as "not picked yet". With
    // fewer than three variants, a first pick past the end becomes 0.
    if (_idleIndex == -1) _idleIndex = count - 1;
    if (_idleIndex >= count) _idleIndex = 0;
    return _arrIdleName[static_cast<size_t>(_idleIndex)];
}

void SpineRandomIdle::SetIdle() {
    if (SkeletonAnimation* skeleton = _skeletonAnimation.get())
        skeleton->state().SetAnimation(0, GetIdle(), true);
    _timeChangeIdle = NextChangeTime();
}

void SpineRandomIdle::OnEndedIdle(engine::anim::TrackEntry& trackEntry) {
    if (engine::Time::realtimeSinceStartup() < _timeChangeIdle) return;
    // Another animation that completes on any track is left playing; only the change time moves
    // on.
    if (IsIdleName(trackEntry.animationName()))
        if (SkeletonAnimation* skeleton = _skeletonAnimation.get())
            skeleton->state().SetAnimation(0, GetIdle(), true);
    _timeChangeIdle = NextChangeTime();
}

bool SpineRandomIdle::IsIdle(const engine::anim::AnimationState& state, int trackIndex) const {
    const auto entry = state.GetCurrent(trackIndex);
    return entry && IsIdleName(entry->animationName());
}

bool SpineRandomIdle::IsIdleName(const std::string& name) const {
    // Variants are recognised by prefix, so their names must begin with the base idle name, or
    // OnEndedIdle will not replace them.
    return name.starts_with(_animationName_idle);
}

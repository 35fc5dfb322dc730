/*
 * Runs one show on a pooled skeletal object and cleans up after it. Create borrows the object and
 * subscribes to its completions; SetDuration can swap that trigger for a timer or end the show at
 * once. Every way to the end leads through OnTimerEndedAnimation, which lets only one call past
 * ended_ and puts the end off while the stage is paused. After the end the setters that touch the
 * borrowed object do nothing, since it may already serve another show.
 */
#include "fx/SpineVolatile.h"

#include "engine/scene/GameObject.h"
#include "fx/FxPool.h"

using engine::GameObject;
using engine::anim::MeshRenderer;
using engine::anim::SkeletonAnimation;
using engine::anim::TrackEntry;

namespace {
// One query serves all shows. As a function-local static it is built on first use, so it can be
// set at any point of start-up.
std::function<bool()>& PauseQuery() {
    static std::function<bool()> query;
    return query;
}
bool StagePaused() {
    const auto& query = PauseQuery();
    // Calling an empty std::function throws, so an unset query is tested first and counts as not
    // paused.
    return query && query();
}
}  // namespace

void SpineVolatile::SetPauseQuery(std::function<bool()> isPaused) {
    PauseQuery() = std::move(isPaused);
}

void SpineVolatile::Create(const std::string& spineName, std::string_view animationName) {
    _fileName = spineName;
    GameObject* object = FxPool::Take(spineName, gameObject());
    if (!object) return;
    // Stored before the skeleton is looked up, so an object without one still goes back to its
    // pool at the end.
    spineObject_ = object;
    object->SetLocalPosition({});
    auto* skeleton = object->GetComponent<SkeletonAnimation>();
    if (!skeleton) return;
    _skeletonAnimation = skeleton;
    skeleton->state().SetAnimation(0, animationName, true);
    Subscribe();
    _meshRender = object->GetComponent<MeshRenderer>();
    if (MeshRenderer* renderer = _meshRender.get()) renderer->sortingOrder = kSortingOrder;
    skeleton->Advance(0.0f);
}

void SpineVolatile::SetDuration(float duration) {
    if (ended_) return;  // the skeletal object is back in its pool
    _duration = duration;
    if (duration > 0.0f) {
        // A completion must no longer end the show, or a short animation would cut the duration
        // off.
        Unsubscribe();
        // Only the latest duration counts; an earlier timer would end the show at its own time.
        if (timer_ != 0) CancelInvoke(timer_);
        timer_ = Invoke(duration, [this] {
            // This timer has fired, so its id is dropped before the end routine looks for a timer
            // to cancel.
            timer_ = 0;
            OnTimerEndedAnimation();
        });
    } else if (duration < 0.0f) {
        Unsubscribe();
        OnTimerEndedAnimation();
    }
}

void SpineVolatile::SetSkin(std::string_view skinName) {
    if (ended_) return;  // the skeletal object is back in its pool
    if (skinName.empty()) return;
    if (SkeletonAnimation* skeleton = _skeletonAnimation.get()) skeleton->skeleton().SetSkin(skinName);
}

void SpineVolatile::PlayAni(std::string_view aniName, int index, bool loop, float timeScale) {
    if (ended_) return;  // the skeletal object is back in its pool
    SkeletonAnimation* skeleton = _skeletonAnimation.get();
    if (!skeleton) return;
    if (auto entry = skeleton->state().SetAnimation(index, aniName, loop)) entry->timeScale = timeScale;
}

// Unless a finishing name is set or a duration has replaced the completion trigger, the current
// entry's completion ends the show before the queued one plays.
void SpineVolatile::AddAnimation(int index, std::string_view animationName, bool loop, float timeScale) {
    if (ended_) return;
    SkeletonAnimation* skeleton = _skeletonAnimation.get();
    if (!skeleton) return;
    if (auto entry = skeleton->state().AddAnimation(index, animationName, loop, 0.0f))
        entry->timeScale = timeScale;
}

void SpineVolatile::AddEndAnimationCollback(int index, Callback del, std::string finishAniName) {
    _index = index;
    _ccEndAnimationCallback = std::move(del);
    _finishAnmiationName = std::move(finishAniName);
}

void SpineVolatile::SetDepth(int sortingOrder) {
    if (ended_) return;  // the skeletal object is back in its pool
    if (MeshRenderer* renderer = _meshRender.get()) renderer->sortingOrder = sortingOrder;
}

void SpineVolatile::SetLayer(const std::string& layer) {
    if (ended_) return;  // the skeletal object is back in its pool
    if (MeshRenderer* renderer = _meshRender.get()) renderer->sortingLayerName = layer;
}

void SpineVolatile::SetShadow(Callback shadowRelease) {
    _shadowCandy = std::move(shadowRelease);
}

void SpineVolatile::OnDestroy() {
    // The handler captures this, and the skeletal object can outlive this component, so the
    // handler must not stay behind.
    Unsubscribe();
}

void SpineVolatile::Subscribe() {
    SkeletonAnimation* skeleton = _skeletonAnimation.get();
    // A nonzero id means a handler is already in place; a second one could not be removed, as only
    // one id is kept.
    if (!skeleton || subscription_ != 0) return;
    subscription_ = skeleton->state().Complete.Add([this](TrackEntry& entry) { OnEndedAnimation(entry); });
}

void SpineVolatile::Unsubscribe() {
    if (subscription_ == 0) return;
    if (SkeletonAnimation* skeleton = _skeletonAnimation.get())
        skeleton->state().Complete.Remove(subscription_);
    subscription_ = 0;
}

void SpineVolatile::OnEndedAnimation(TrackEntry& trackEntry) {
    // The match is by name alone, whatever track the entry is on.
    if (!_finishAnmiationName.empty() && _finishAnmiationName != trackEntry.animationName()) return;
    OnTimerEndedAnimation();
}

void SpineVolatile::OnTimerEndedAnimation() {
    if (ended_) return;
    if (StagePaused()) {
        // Held until the pause is over, so a show never stays out of its pool.
        if (!waitingForResume_) {
            // Further ends during the same pause find the flag set and do not start a second wait.
            waitingForResume_ = true;
            StartCoroutine(EndAfterPause());
        }
        return;
    }
    // Set before the callback, so a callback that calls SetDuration cannot end the show a second
    // time.
    ended_ = true;
    if (_ccEndAnimationCallback) {
        const Callback callback = _ccEndAnimationCallback;
        callback();
    }
    // Must come before the return to the pool, or the object's next user would trigger this show's
    // handler.
    Unsubscribe();
    if (timer_ != 0) {
        CancelInvoke(timer_);
        timer_ = 0;
    }
    if (GameObject* object = spineObject_.get()) FxPool::Return(_fileName, object);
    if (_shadowCandy) {
        // Moved out and nulled first, so the release cannot run twice even if it leads back here.
        const Callback release = std::move(_shadowCandy);
        _shadowCandy = nullptr;
        release();
    }
    engine::Destroy(gameObject());
}

engine::Routine SpineVolatile::EndAfterPause() {
    co_await engine::WaitUntil([] { return !StagePaused(); });
    // Lowered before the retry, so that if the stage is paused again by then, a new wait can
    // start.
    waitingForResume_ = false;
    OnTimerEndedAnimation();
}

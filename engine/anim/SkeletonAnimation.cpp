/*
 * Plays named animations on numbered tracks and keeps the bones and mesh that go with them.
 * SkeletonAnimation::Advance hands scaled time to AnimationState::Update, which advances the
 * playing entry of each track, raises its events and swaps in the next queued entry when its time
 * has come. tracks_ holds the playing entries, and those waiting behind them are chained through
 * next_. Event handlers may replace or clear a track while it is being advanced, which is why the
 * code tests whether an entry is still current after raising.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Renderer.h"
#include "engine/scene/GameObject.h"

namespace engine::anim {

namespace {
// A frame that spans more cycles than this (a tiny duration) reports only the last ones.
constexpr int kMaxCyclesPerStep = 64;
}  // namespace

float TrackEntry::animationTime() const {
    // A negative track time is a delay still running and counts as zero. With a duration of 2,
    // animationStart 0 and a track time of 5, a looping entry is at 1 and a single one holds at 2.
    const float time = std::max(trackTime_, 0.0f) + animationStart;
    if (time <= 0.0f) return 0.0f;
    if (loop && duration_ > 0.0f) return std::fmod(time, duration_);
    return std::min(time, duration_);
}

std::shared_ptr<TrackEntry> AnimationState::MakeEntry(int track, std::string_view name, bool loop) const {
    auto entry = std::make_shared<TrackEntry>();
    entry->animationName_ = std::string(name);
    entry->trackIndex_ = track;
    entry->loop = loop;
    entry->duration_ = AnimationTable::Duration(asset_, name);
    entry->events_ = AnimationTable::Events(asset_, name);
    return entry;
}

void AnimationState::EndEntry(TrackEntry& entry) {
    if (entry.ended_) return;
    // Marked before raising, so a handler that ends the same entry again does nothing. Entries
    // queued behind it are unlinked without events, and an entry that never started raises no End.
    entry.ended_ = true;
    entry.next_.reset();
    if (!entry.started_) return;
    entry.End.Raise(entry);
    End.Raise(entry);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    if (track < 0) return nullptr;
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(track + 1);
    auto old = std::move(tracks_[track]);
    auto entry = MakeEntry(track, name, loop);
    // The new entry is in place before the old one's End is raised, so handlers already see it as
    // current.
    tracks_[track] = entry;
    if (old) EndEntry(*old);
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view name, bool loop,
                                                         float delay) {
    if (track < 0) return nullptr;
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(track + 1);
    auto entry = MakeEntry(track, name, loop);
    if (!tracks_[track]) {
        // On an empty track the delay is a negative track time: a delay of 0.5 starts at -0.5, and
        // Start is raised once the time reaches zero.
        entry->trackTime_ = -std::max(0.0f, delay);
        tracks_[track] = entry;
        return entry;
    }
    TrackEntry* last = tracks_[track].get();
    while (last->next_)
        last = last->next_.get();
    const float lastTime = std::max(0.0f, last->trackTime_);
    float startAt;
    // startAt_ is measured on the previous entry's track time. A positive delay counts from that
    // entry's start, while zero or less counts back from its end.
    if (delay > 0.0f) {
        startAt = delay;
    } else {
        float end = last->duration_;
        // A looping entry hands over at the end of the cycle it is in.
        if (last->loop && last->duration_ > 0.0f)
            end = last->duration_ * (std::floor(lastTime / last->duration_) + 1.0f);
        startAt = end + delay;
    }
    // Never earlier than the time the previous entry has already reached.
    entry->startAt_ = std::max(startAt, lastTime);
    last->next_ = entry;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[track];
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
    auto old = std::move(tracks_[track]);
    if (old) EndEntry(*old);
}

void AnimationState::ClearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i)
        ClearTrack(static_cast<int>(i));
    tracks_.clear();
}

void AnimationState::Update(float seconds) {
    const float step = seconds * timeScale;
    // Handlers can resize tracks_ or replace an entry during the loop, hence the index and the
    // shared_ptr copy, which keeps the entry alive.
    for (size_t i = 0; i < tracks_.size(); ++i) {
        auto entry = tracks_[i];
        if (entry) Advance(static_cast<int>(i), entry, step * entry->timeScale);
    }
}

void AnimationState::FireEvents(const std::shared_ptr<TrackEntry>& entry, float from, float to, bool first) {
    if (entry->events_.empty()) return;
    const float d = entry->duration_;
    const int track = entry->trackIndex_;
    auto current = [&] { return static_cast<size_t>(track) < tracks_.size() && tracks_[track] == entry; };
    int firstCycle = 0, lastCycle = 0;
    if (entry->loop && d > 0.0f) {
        // Track time is not wrapped, so a long step covers several cycles. With a duration of 1
        // and an event at 0.25, a step from 0.9 to 2.3 fires it at 1.25 and 2.25.
        firstCycle = static_cast<int>(std::floor(from / d));
        lastCycle = static_cast<int>(std::floor((to + kTimeEpsilon) / d));
        firstCycle = std::max(firstCycle, lastCycle - kMaxCyclesPerStep);
    }
    for (int cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        for (const auto& e : entry->events_) {
            if (!entry->loop && e.time > d) continue;
            const float at = e.time + static_cast<float>(cycle) * d;
            // The window leaves out its start and includes its end, so an event on the border of
            // two steps fires once. The first step also takes events at or before its start, such
            // as one at time 0.
            const bool passed =
                (at > from + kTimeEpsilon || (first && at <= from + kTimeEpsilon)) && at <= to + kTimeEpsilon;
            if (!passed) continue;
            entry->EventFired.Raise(*entry, e);
            EventFired.Raise(*entry, e);
            if (!current()) return;
        }
    }
}

void AnimationState::Advance(int track, const std::shared_ptr<TrackEntry>& entry, float seconds) {
    auto current = [&] { return static_cast<size_t>(track) < tracks_.size() && tracks_[track] == entry; };
    const float from = entry->trackTime_;
    const float to = from + seconds;
    // Stored before anything is raised, so handlers read the new time.
    entry->trackTime_ = to;
    if (to + kTimeEpsilon < 0.0f) return;  // a delayed first entry still waits
    const bool first = !entry->started_;
    if (first) {
        // Set before Start is raised, so an entry replaced by a Start handler still gets its End.
        entry->started_ = true;
        entry->Start.Raise(*entry);
        Start.Raise(*entry);
        if (!current()) return;
    }
    // Time spent waiting below zero belongs to the delay and must not count as playback.
    const float begin = std::max(0.0f, from);
    FireEvents(entry, begin, to, first);
    if (!current()) return;

    const float d = entry->duration_;
    bool completed = false;
    if (entry->loop) {
        if (d > 0.0f)
            completed = std::floor((to + kTimeEpsilon) / d) > std::floor((begin + kTimeEpsilon) / d) ||
                        (first && to + kTimeEpsilon >= d);
        else
            completed = first || seconds > 0.0f;
    } else {
        // Track time runs on past the end, so the count keeps a single play from completing again.
        completed = entry->completeCount_ == 0 && to + kTimeEpsilon >= d;
    }
    if (completed) {
        ++entry->completeCount_;
        entry->Complete.Raise(*entry);
        if (!current()) return;
        Complete.Raise(*entry);
        if (!current()) return;
    }

    // This copy keeps the next entry alive when EndEntry drops the link to it.
    auto next = entry->next_;
    if (next && to + kTimeEpsilon >= next->startAt_) {
        float rest = std::max(0.0f, to - next->startAt_);
        // The overshoot is turned back into unscaled time, then scaled for the next entry: 0.2 at
        // a scale of 2 becomes 0.1 at a scale of 1.
        if (entry->timeScale > 0.0f) rest = rest / entry->timeScale * next->timeScale;
        tracks_[track] = next;
        EndEntry(*entry);
        if (current() || tracks_[track] != next) return;
        // Recursion lets a short queued entry start, finish and hand over within the same step.
        Advance(track, next, rest);
    }
}

Vector3 Bone::GetWorldPosition(const GameObject& skeletonObject) const {
    // worldX and worldY are relative to the skeleton's object, so its transform still has to be
    // applied.
    return skeletonObject.TransformPoint({worldX, worldY, 0.0f});
}

Bone* Skeleton::FindBone(std::string_view name) {
    for (Bone& b : bones_)
        if (b.name == name) return &b;
    return nullptr;
}

const Bone* Skeleton::FindBone(std::string_view name) const {
    return const_cast<Skeleton*>(this)->FindBone(name);
}

Bone& Skeleton::SetBone(std::string_view name, float x, float y) {
    Bone* bone = FindBone(name);
    if (!bone) {
        // A bone added here is not part of setup_, so SetToSetupPose removes it when a setup pose
        // exists.
        bones_.push_back(Bone{});
        bone = &bones_.back();
        bone->name = std::string(name);
    }
    bone->x = x;
    bone->y = y;
    UpdateWorldTransform();
    return *FindBone(name);
}

bool Skeleton::SetSkin(std::string_view skin) {
    if (skin.empty()) return false;
    skin_ = std::string(skin);
    return true;
}

void Skeleton::SetToSetupPose() {
    if (!setup_.empty()) bones_ = setup_;
    UpdateWorldTransform();
}

void Skeleton::UpdateWorldTransform() {
    // Bones have no parent here: each takes only the skeleton's scale, so x = 3 under a scaleX of
    // -1 gives worldX = -3.
    for (Bone& b : bones_) {
        b.worldX = b.x * scaleX;
        b.worldY = b.y * scaleY;
        b.worldScaleX = b.scaleX * scaleX;
        b.worldScaleY = b.scaleY * scaleY;
    }
}

SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : CloneableComponent(other),
      skeletonDataAsset(other.skeletonDataAsset),
      initialSkinName(other.initialSkinName),
      animationName(other.animationName),
      loop(other.loop),
      timeScale(other.timeScale),
      generateMesh(other.generateMesh),
      meshVertices(other.meshVertices) {}

void SkeletonAnimation::EnsureParts() {
    GameObject* object = gameObject();
    if (!object) return;
    if (!object->GetComponent<MeshRenderer>()) object->AddComponent<MeshRenderer>();
    if (!object->GetComponent<MeshFilter>()) object->AddComponent<MeshFilter>();
}

void SkeletonAnimation::Awake() {
    EnsureParts();
    if (!initialized_ && !skeletonDataAsset.empty()) Initialize(false);
}

void SkeletonAnimation::Initialize(bool overwrite) {
    if (initialized_ && !overwrite) return;
    EnsureParts();
    // Ends the running entries, raising their End, before the state that holds them is replaced.
    state_.ClearTracks();
    state_ = AnimationState(skeletonDataAsset);
    skeleton_ = Skeleton{};
    for (const BoneData& data : AnimationTable::Bones(skeletonDataAsset))
        skeleton_.bones_.push_back(Bone{data});
    // Taken while the bones still have their table values, as this is the pose SetToSetupPose
    // returns to.
    skeleton_.setup_ = skeleton_.bones_;
    skeleton_.UpdateWorldTransform();
    const auto skins = AnimationTable::Skins(skeletonDataAsset);
    skeleton_.SetSkin(!initialSkinName.empty() ? initialSkinName
                                               : (skins.empty() ? "default" : skins.front()));
    // Without an asset it stays uninitialized, so a later Initialize(false) can still build
    // everything.
    initialized_ = !skeletonDataAsset.empty();
    if (!animationName.empty()) state_.SetAnimation(0, animationName, loop);
}

void SkeletonAnimation::Advance(float seconds) {
    // This scale multiplies with those of the state and the entry: 0.1 seconds at 2, 1 and 0.5
    // moves a track by 0.1.
    state_.Update(seconds * timeScale);
    skeleton_.UpdateWorldTransform();
    if (!generateMesh || meshVertices.empty()) return;
    if (auto* filter = GetComponent<MeshFilter>(); filter && filter->mesh) {
        filter->mesh->vertices = meshVertices;
        filter->mesh->RecalculateBounds();
    }
}

}  // namespace engine::anim

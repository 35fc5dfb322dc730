#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animated.h"
#include "engine/anim/AnimationTable.h"
#include "engine/scene/Event.h"
#include "engine/scene/Math.h"

namespace engine {
class GameObject;
}

namespace engine::anim {

class AnimationState;

// One animation playing (or queued) on a track. Handed out by shared pointer: it stays valid
// after it has left its track, and then no longer changes.
class TrackEntry {
public:
    const std::string& animationName() const { return animationName_; }
    int trackIndex() const { return trackIndex_; }
    // Seconds of one cycle, from the timing table.
    float duration() const { return duration_; }
    // Seconds played so far (scaled by both time scales); negative while a delayed first
    // entry waits.
    float trackTime() const { return trackTime_; }
    // Position inside the current cycle.
    float animationTime() const;
    // A non-looping entry has reached its end; a looping one has finished a cycle.
    bool isComplete() const { return completeCount_ > 0; }
    int completeCount() const { return completeCount_; }
    bool hasStarted() const { return started_; }
    bool hasEnded() const { return ended_; }
    // The entry queued to follow this one, if any.
    std::shared_ptr<TrackEntry> next() const { return next_; }

    bool loop = false;
    float timeScale = 1.0f;
    // Where in the animation the entry starts (seconds): the pose shown at track time t is that
    // of animationStart + t. The state's completion still runs on track time.
    float animationStart = 0.0f;
    // Kept for the drawing backend; the headless state switches without blending.
    float mixDuration = 0.0f;

    // Raised for this entry only, before the state's own events.
    Event<TrackEntry&> Start;
    Event<TrackEntry&> End;
    Event<TrackEntry&> Complete;
    Event<TrackEntry&, const AnimationEventData&> EventFired;

private:
    friend class AnimationState;
    std::string animationName_;
    int trackIndex_ = 0;
    float duration_ = 0.0f;
    float trackTime_ = 0.0f;
    float startAt_ = 0.0f;  // track time of the previous entry at which this one takes over
    int completeCount_ = 0;
    bool started_ = false;
    bool ended_ = false;
    std::vector<AnimationEventData> events_;
    std::shared_ptr<TrackEntry> next_;
};

// Tracks of named animations. Durations and events come from the timing table under the
// skeleton's asset name, so a headless run completes every animation on time: an entry
// completes in the frame in which its track time passes its duration, and an event fires in
// the frame in which the track time passes the event's time (each cycle, when looping).
class AnimationState {
public:
    explicit AnimationState(std::string asset = {}) : asset_(std::move(asset)) {}

    const std::string& asset() const { return asset_; }
    void SetAsset(std::string asset) { asset_ = std::move(asset); }

    // Plays the animation on the track now, replacing what plays there and what was queued.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    // Queues the animation after the last entry of the track. delay > 0: it starts that many
    // seconds after the previous entry started; delay <= 0: it starts when the previous entry
    // ends its (current) cycle, moved earlier by -delay. On an empty track it starts after
    // delay seconds.
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay);
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    // Advances every track by the given seconds times timeScale.
    void Update(float seconds);

    float timeScale = 1.0f;

    Event<TrackEntry&> Start;
    Event<TrackEntry&> End;
    Event<TrackEntry&> Complete;
    Event<TrackEntry&, const AnimationEventData&> EventFired;

private:
    std::shared_ptr<TrackEntry> MakeEntry(int track, std::string_view name, bool loop) const;
    void Advance(int track, const std::shared_ptr<TrackEntry>& entry, float seconds);
    void EndEntry(TrackEntry& entry);
    void FireEvents(const std::shared_ptr<TrackEntry>& entry, float from, float to, bool first);

    std::string asset_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
};

// A bone of a skeleton: its placement in the skeleton's space (as the content lists it, then
// moved by game code) and where that puts it.
struct Bone : BoneData {
    // In the skeleton's space after the skeleton's own scale (UpdateWorldTransform).
    float worldX = 0.0f;
    float worldY = 0.0f;
    float worldScaleX = 1.0f;
    float worldScaleY = 1.0f;

    // The bone's position in the scene, for a skeleton drawn by the given object.
    Vector3 GetWorldPosition(const GameObject& skeletonObject) const;
};

// Bones, skin and tint of a skeletal animation.
class Skeleton {
public:
    Bone* FindBone(std::string_view name);
    const Bone* FindBone(std::string_view name) const;
    // Adds a bone or moves an existing one (content set-up and tests).
    Bone& SetBone(std::string_view name, float x, float y);
    const std::vector<Bone>& bones() const { return bones_; }

    // Any name is accepted (the skins live in the art); an empty name changes nothing.
    bool SetSkin(std::string_view skin);
    const std::string& skinName() const { return skin_; }
    void SetSlotsToSetupPose() {}
    void SetToSetupPose();
    void UpdateWorldTransform();

    Color color = Color::White();
    float scaleX = 1.0f;
    float scaleY = 1.0f;

private:
    friend class SkeletonAnimation;
    std::vector<Bone> bones_;
    std::vector<Bone> setup_;
    std::string skin_;
};

// A skeletal animation on a scene object: a skeleton and its animation state, advanced once a
// frame by the scaled frame time times timeScale. Adds a MeshRenderer and a MeshFilter to its
// object when they are missing. While generateMesh is on, every advance rewrites the mesh from
// meshVertices (the skeleton's own pose); a component that bends the mesh itself turns it off.
class SkeletonAnimation : public CloneableComponent<SkeletonAnimation, Animated> {
public:
    SkeletonAnimation() = default;
    explicit SkeletonAnimation(std::string asset) : skeletonDataAsset(std::move(asset)) {}
    SkeletonAnimation(const SkeletonAnimation& other);

    // Loads the skeleton named by skeletonDataAsset (bones and skins from the timing table),
    // resets the state, applies initialSkinName and starts animationName when set.
    void Initialize(bool overwrite = true);
    void Initialize(std::string asset) {
        skeletonDataAsset = std::move(asset);
        Initialize(true);
    }
    bool valid() const { return initialized_; }

    Skeleton& skeleton() { return skeleton_; }
    const Skeleton& skeleton() const { return skeleton_; }
    AnimationState& state() { return state_; }
    const AnimationState& state() const { return state_; }
    // Whether the skeleton's timing table lists the animation.
    bool HasAnimation(std::string_view name) const { return AnimationTable::Has(skeletonDataAsset, name); }

    void Awake() override;
    // One step: the state by seconds times timeScale, then the pose and the mesh.
    void Advance(float seconds) override;

    std::string skeletonDataAsset;
    std::string initialSkinName;
    std::string animationName;
    bool loop = false;
    float timeScale = 1.0f;
    bool generateMesh = true;
    std::vector<Vector3> meshVertices;

private:
    void EnsureParts();

    Skeleton skeleton_;
    AnimationState state_;
    bool initialized_ = false;
};

}  // namespace engine::anim

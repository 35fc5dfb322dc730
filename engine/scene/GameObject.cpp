/*
 * Keeps the tree of scene objects consistent while they are created, moved, reordered, switched on
 * or off and given components. An object in the tree is owned by one list, the children_ of its
 * parent_ or, when parent_ is null, the roots_ of its scene_, so those two fields must agree with
 * the list that holds it. World transforms are pulled on demand: setters change local values and
 * mark the subtree stale, and Frame later composes and caches the result from the ancestors down.
 * Changes of effective activity go to World, and edits of the tree are noted in SceneEdits.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "engine/io/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneEdits.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// The local point of a world point in a frame standing at position with this rotation and scale.
Vector3 InverseOf(const Vector3& position, const Quaternion& rotation, const Vector3& scale,
                  const Vector3& world) {
    // Undoes TransformPoint in reverse order: position off first, then rotation, then scale.
    Vector3 rel = world - position;
    // Most frames are not turned. Turning back by the identity (+0 parts, w 1) leaves each finite
    // part as it is, except that a zero comes out +0, so that turn is skipped; anything else
    // (an infinity, a turn) takes the whole turn.
    const bool unturned = (std::bit_cast<uint32_t>(rotation.x) | std::bit_cast<uint32_t>(rotation.y) |
                           std::bit_cast<uint32_t>(rotation.z)) == 0 &&
                          rotation.w == 1.0f;
    if (unturned && std::isfinite(rel.x) && std::isfinite(rel.y) && std::isfinite(rel.z)) {
        // Adding +0 turns a -0 into +0 and changes no other finite value, so this path gives the
        // same bits as the full turn would.
        rel.x += 0.0f;
        rel.y += 0.0f;
        rel.z += 0.0f;
    } else {
        rel = rotation.Inverse() * rel;
    }
    // An axis scaled to zero has no inverse, so it gives 0 rather than an infinity or NaN.
    return {scale.x == 0.0f ? 0.0f : rel.x / scale.x, scale.y == 0.0f ? 0.0f : rel.y / scale.y,
            scale.z == 0.0f ? 0.0f : rel.z / scale.z};
}

}  // namespace

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

// The explicit clears fix the order. Left to the language, members go in reverse order of
// declaration, which would take components_ before children_. The object's own life flag drops
// last, in ~Object, after this body has run.
GameObject::~GameObject() {
    // Children first, then components, so every handle into the subtree reads null afterwards.
    children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    World& world = World::Current();
    // The constructor is private, so std::make_unique could not call it from here.
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    if (parent) {
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        // A new object has activeSelf_ set, so its effective state is simply the parent's.
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(object));
    } else {
        Scene& scene = world.activeScene();
        raw->scene_ = &scene;
        raw->activeInHierarchy_ = true;
        scene.roots_.push_back(std::move(object));
    }
    SceneEdits::NoteStructure();
    return raw;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

// The walk starts at the object itself, so an object counts as its own child here. SetParent
// relies on that to refuse a move under itself as well as under a descendant.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

// Hands ownership to the caller, who must put the object into another list or it dies with the
// returned pointer. The object must be in the list its parent_ and scene_ point to, as the result
// of the search is used without a test. scene_ is left as it was, which lets SetParent(nullptr)
// find the roots to join.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    SceneEdits::NoteStructure();
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    // From the back: an object moved off a parent is most often one of its last comers (a pooled
    // object taken from its pool's holder, a flying copy leaving the board).
    auto found = std::find_if(list.rbegin(), list.rend(), [this](const auto& p) { return p.get() == this; });
    // A reverse iterator's base() is one past its element: for the last of three, base() is end()
    // and prev gives index 2.
    auto it = std::prev(found.base());
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    return self;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_)
        child->SetSceneRecursive(scene);
}

// Moves the object to the end of the new list. Passing the current parent returns at once, so it
// does not change the sibling order.
void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("cannot move '", name(), "' under its own descendant '", newParent->name(), "'");
        return;
    }
    // The world frame to keep (read before the move); without it the move only marks the
    // subtree's frames for working out again.
    const WorldFrame was = worldPositionStays ? Frame() : WorldFrame{};
    // Taken before the move, since the state is compared with the one under the new parent to
    // decide whether World has to be told.
    const bool wasActive = activeInHierarchy_;

    std::unique_ptr<GameObject> self = DetachFromParent();
    if (newParent) {
        parent_ = newParent;
        if (scene_ != newParent->scene_) SetSceneRecursive(newParent->scene_);
        newParent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }

    if (worldPositionStays) {
        // The new parent's frame once, as SetPosition, SetRotation and lossyScale each read it.
        const WorldFrame up =
            parent_ ? parent_->Frame() : WorldFrame{{}, Quaternion::Identity(), Vector3::One()};
        // With a parent at x 10, scale 2 and no turn, a kept world x of 16 becomes local (16 - 10)
        // / 2 = 3.
        localPosition_ = parent_ ? InverseOf(up.position, up.rotation, up.scale, was.position) : was.position;
        localRotation_ = parent_ ? up.rotation.Inverse() * was.rotation : was.rotation;
        const Vector3 parentScale = up.scale;
        // Unlike positions, a scale under a zero parent scale keeps its world figure as the local
        // one.
        auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
        localScale_ = {div(was.scale.x, parentScale.x), div(was.scale.y, parentScale.y),
                       div(was.scale.z, parentScale.z)};
    }
    // The local fields were written directly, not through the setters, so the subtree has to be
    // marked here. It is also needed when they did not change, because the parent did.
    MarkWorldStale();

    const bool nowActive = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (wasActive == nowActive) return;
    World& world = World::Current();
    // When switching on, the flags of the whole subtree are set before World::Activate gets the
    // object. When switching off, World::Deactivate gets it with activeInHierarchy_ still set.
    if (nowActive) {
        UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
        world.Activate(this);
    } else {
        world.Deactivate(this);
    }
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// The index is the final position, clamped to the list. In [A, B, C, D], moving A to 2 erases it
// first, leaving [B, C, D], then inserts at 2 for [B, C, A, D].
void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const int from = GetSiblingIndex();
    if (from < 0) return;
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    SceneEdits::NoteStructure();
    std::unique_ptr<GameObject> self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
}

void GameObject::SetAsLastSibling() {
    // Any index past the end would do; the clamp brings it down to the last place.
    SetSiblingIndex(1 << 30);
}
void GameObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Takes the first child matching each part and does not go back: if two children are named "a" and
// only the second holds "b", "a/b" gives null. An empty path also gives null, not the object
// itself.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->children_)
            if (child->name() == part) {
                next = child.get();
                break;
            }
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(current == this ? nullptr : current);
}

GameObject* GameObject::FindDeep(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name() == name) return child.get();
        if (GameObject* found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

std::string GameObject::Path() const {
    std::string path = name();
    for (const GameObject* o = parent_; o; o = o->parent_)
        path = o->name() + "/" + path;
    return path;
}

// Each level passes down its own result, so a child switched off by its own flag keeps everything
// below it inactive.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto& child : children_)
        child->UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    SceneEdits::NoteStructure();
    const bool parentActive = !parent_ || parent_->activeInHierarchy_;
    const bool was = activeInHierarchy_;
    activeSelf_ = active;
    const bool now = active && parentActive;
    // Under an inactive parent only activeSelf_ changes; it takes effect once the ancestors become
    // active.
    if (was == now) return;
    World& world = World::Current();
    if (now) {
        UpdateActiveInHierarchy(parentActive);
        world.Activate(this);
    } else {
        world.Deactivate(this);
    }
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner is set and the component stored before World sees it, so code run by Register or
    // AwakeAndEnable can already reach the object.
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    SceneEdits::NoteStructure();
    World& world = World::Current();
    world.Register(raw);
    if (activeInHierarchy_ && !destroyed_) world.AwakeAndEnable(raw);
    return raw;
}

// Climbs to the nearest ancestor with a fresh frame, or to the root, and refreshes each object on
// the way back. A fresh object therefore has only fresh ancestors, the rule that lets
// MarkWorldStale stop early. The reference is to the cache, so copy it if it must outlive a
// transform change.
const GameObject::WorldFrame& GameObject::Frame() const {
    if (!worldStale_) return world_;
    if (parent_) {
        const WorldFrame& up = parent_->Frame();
        world_.position = up.position + up.rotation * Vector3::Scale(up.scale, localPosition_);
        world_.rotation = up.rotation * localRotation_;
        world_.scale = Vector3::Scale(up.scale, localScale_);
    } else {
        world_ = {localPosition_, localRotation_, localScale_};
    }
    worldStale_ = false;
    return world_;
}

void GameObject::MarkSubtreeStale() {
    // One note for the whole subtree: a kept view takes the object's subtree as edited.
    SceneEdits::NoteLooks(this);
    worldStale_ = true;
    // A child already stale is skipped with its whole subtree. The lambda takes itself as a
    // parameter because it cannot name itself.
    auto markChildren = [](auto& self, GameObject* object) -> void {
        for (auto& child : object->children_)
            if (!child->worldStale_) {
                child->worldStale_ = true;
                self(self, child.get());
            }
    };
    markChildren(markChildren, this);
}

Vector3 GameObject::position() const {
    // A root's local values are its world values, so the cache is not touched.
    return parent_ ? Frame().position : localPosition_;
}

void GameObject::SetPosition(Vector3 world) {
    // Going through the local setter also marks the subtree stale. On an axis where the parent's
    // scale is zero, the local value becomes 0 whatever was asked for.
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quaternion GameObject::rotation() const {
    return parent_ ? Frame().rotation : localRotation_;
}

void GameObject::SetRotation(Quaternion world) {
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * world : world);
}

Vector3 GameObject::lossyScale() const {
    return parent_ ? Frame().scale : localScale_;
}

Vector3 GameObject::TransformPoint(Vector3 local) const {
    const WorldFrame& frame = Frame();
    return frame.position + frame.rotation * Vector3::Scale(frame.scale, local);
}

Vector3 GameObject::InverseTransformPoint(Vector3 world) const {
    const WorldFrame& frame = Frame();
    return InverseOf(frame.position, frame.rotation, frame.scale, world);
}

}  // namespace engine

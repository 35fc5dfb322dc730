#pragma once

#include <functional>
#include <string>

#include "engine/scene/GameObject.h"

// Pooled effect objects (skeletal objects by asset name, score labels) kept in the app-wide
// GameObjectPool. A take from a key that has no pool registers one of a single skeletal object
// made by the skeletal-object maker, then tries again.
namespace FxPool {

// Makes a skeletal object for an asset name under parent (null: a root of the active scene).
using SpineMaker = std::function<engine::GameObject*(const std::string& asset, engine::GameObject* parent)>;

// The maker of skeletal objects (the resource loader plugs its own in); null restores the
// default, an object named after the asset with a skeletal animation of that asset.
void SetSpineMaker(SpineMaker maker);
// Makes one skeletal object of the asset under parent with the current maker.
engine::GameObject* LoadSpineObject(const std::string& asset, engine::GameObject* parent);

// Takes an object of the key, puts it under parent keeping its local placement and activates
// it; null when nothing can be had.
engine::GameObject* Take(const std::string& key, engine::GameObject* parent);
// Stops the object's tweens, deactivates it, moves it under the pool's own object (keeping its
// local placement) and returns it to the key's pool. False when the object is missing or the
// key has no pool.
bool Return(const std::string& key, engine::GameObject* obj);

}  // namespace FxPool

#pragma once

#include <functional>
#include <string>

#include "engine/scene/GameObject.h"

// The one place where effect objects are made. There are no effect assets: an effect is an
// object named after the effect, built in code. The default shape is a particle-system stand-in
// on the object (with its renderer) that plays for the effect's time in the animation timing
// table (the effect's entry: its "default", or an animation named after the effect; the table's
// own default otherwise), so an effect stops playing on time in headless runs. Particular
// effects can be given another shape (animators, children, trails) by registering a builder;
// the window backend draws from the same objects.
namespace EffectTemplates {

// Builds the effect's tree under parent (null: a root of the active scene) and returns its
// root, active, or null when the effect cannot be made.
using Builder = std::function<engine::GameObject*(const std::string& name, engine::GameObject* parent)>;

// Gives one effect its own shape; an empty builder makes the effect missing (nothing is made).
void Register(const std::string& name, Builder builder);
// Forgets every registered shape.
void Reset();

// Makes the effect named name under parent. The name must be a plain asset key (it is never a
// path); anything else, and a missing effect, gives null (logged).
engine::GameObject* Build(const std::string& name, engine::GameObject* parent);

// The default shape: the object named name with a particle system and its renderer, playing
// for the effect's table time.
engine::GameObject* BuildDefault(const std::string& name, engine::GameObject* parent);
// Seconds the default shape of the effect plays.
float Duration(const std::string& name);

}  // namespace EffectTemplates

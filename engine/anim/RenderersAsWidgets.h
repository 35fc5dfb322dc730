#pragma once

#include "engine/scene/Component.h"

namespace engine::anim {

// On a panel's object: the renderers under that panel (skeletal animations, particle systems,
// lines) sort among the panel's widgets, each renderer's sorting order standing as its widget
// depth, instead of by their own sorting layer and order. A scene drawn on one panel whose
// sorting orders are its widget depths (the world map) keeps one order for widgets and
// renderers alike.
class RenderersAsWidgets : public CloneableComponent<RenderersAsWidgets> {};

}  // namespace engine::anim

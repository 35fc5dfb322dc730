#pragma once

#include "fx/DepthControlFx.h"

// Every mesh renderer of a skeletal animation.
class DepthControlSpine : public DepthControlOf<engine::anim::MeshRenderer> {};

#pragma once

#include <string_view>

#include "engine/scene/GameObject.h"

// The words on icon buttons: every view template gets a caption on each of its icon buttons that
// would otherwise say nothing in the window (a map, ranking or settings button, a "+" beside a
// count, a "?" beside a help topic). A caption is a label across the button, drawn over its
// picture, with its text looked up when the template is built.
namespace ControlCaptions {

// Adds the captions of the template `assetName` under its root.
void Apply(std::string_view assetName, engine::GameObject* root);

}  // namespace ControlCaptions

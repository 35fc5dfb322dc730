#pragma once

#include <ostream>

#include <nlohmann/json.hpp>

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace engine::ui {

// The visible UI as JSON: an array of the widgets that would draw (and of plain widgets and
// colliders that take touches), in draw order, each {"path", "type", "depth", "panelDepth",
// "sortingOrder", "position": [x, y], "size": [w, h], "alpha"} plus "text", "font", "fontSize"
// for labels, "atlas", "sprite" for sprites, "texture" for textures, "button": true / "enabled"
// for buttons, "rect": [left, bottom, right, top] (world units), "clip" (the nearest clipping
// panel's region, when there is one) and "touch" for a control (the world bounds of an enabled
// collider on an object with a tap receiver, not on a layer the touch input leaves out; such a
// control without a widget is {"path", "type": "Collider", "rect", "touch"}); a drawn line renderer as
// {"path", "type": "LineRenderer", "panelDepth", "sortingOrder", "width", "count", "points": [[x, y]...]}
// (world units). Inactive and fully transparent objects are left out.
nlohmann::json UiDumpJson(World& world);
nlohmann::json UiDumpJson(const GameObject* root);
// The active panels in hierarchy order, each {"path", "depth", "sortingLayer", "sortingOrder"}:
// the orders the widgets under them draw by, also for panels that show nothing now.
nlohmann::json UiPanelsJson(World& world);
// Writes UiDumpJson(world) indented by 2, and a line break.
void DumpUi(std::ostream& out, World& world);
// The same over the current world.
void DumpUi(std::ostream& out);

}  // namespace engine::ui

#pragma once

#include "engine/scene/GameObject.h"

struct DecorationTableData;

// Places a decoration of the decoration table over a popup, as the reward and mail item popups
// show one: the anchor takes the row's scale and position, the decoration loaded earlier (held in
// `current`) is destroyed, the row's object is loaded under the anchor, turned when flipped,
// sorted at `sortingOrder`, and held on the first frame of "idle" (layer other than 0) or played
// "on" (layer 0). A file name that is no plain key, or one that does not load, leaves it empty.
void PlaceDecorationSpine(engine::GameObject* anchor, const DecorationTableData& row, int sortingOrder,
                          engine::Ref<engine::GameObject>& current, const char* logName);

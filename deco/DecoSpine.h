#pragma once

#include "core/VariableRecords.h"
#include "engine/scene/GameObject.h"

// Puts a decoration of the table over a popup: the anchor takes the row's scale and offset, the
// object loaded before (held in `current`) goes, the row's object is made under the anchor at its
// origin, mirrored with flipX, sorted at sortingOrder on the UI layer, held on the first frame of
// "idle" (layers other than 0) or played "on" (layer 0). A file name that is no plain key, or one
// that does not load, leaves the anchor empty. Returns the object or null.
engine::GameObject* PlaceDecoInAnchor(engine::GameObject* anchor, const DecorationTableData& row,
                                      int sortingOrder, engine::Ref<engine::GameObject>& current);

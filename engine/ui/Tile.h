#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

// A placeholder look for a thing on a board: a rounded tile in the widget's colour with a short
// mark in small type. `artName` names optional art (a picture of that name in the content
// folder is drawn instead of the tile).
class Tile : public Widget {
public:
    std::string mark;
    std::string artName;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Tile>(*this); }
    const char* kind() const override { return "Tile"; }
    bool drawable() const override { return true; }
};

}  // namespace engine::ui

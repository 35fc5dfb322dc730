/*
 * Turns draw items into strings so that two draw lists can be compared with plain equality and a
 * mismatch read by eye. The list form keeps the order of the items, so a changed draw order shows
 * up as well.
 */
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/DrawList.h"

// Every field of a draw item as text, numbers to the last bit a float shows, so that two lists
// compare whole.
inline std::string DrawItemText(const engine::ui::DrawItem& i) {
    std::ostringstream out;
    // Nine significant digits tell any two different 32-bit floats apart: 0.1f prints as
    // 0.100000001, where the default six would hide a small drift.
    out.precision(9);
    out << i.widget.get() << " " << i.path << " " << i.kind << " " << i.key.sortingLayer << ","
        << i.key.sortingOrder << "," << i.key.panelDepth << "," << i.key.widgetDepth << ","
        << i.key.hierarchyIndex << " ";
    for (const engine::Vector3& c : i.corners)
        out << c.x << "," << c.y << "," << c.z << " ";
    // The brackets mark where a string begins and ends, so an empty one still shows and a blank
    // inside one is not taken for a separator.
    out << i.worldRect.xMin << "," << i.worldRect.yMin << "," << i.worldRect.xMax << "," << i.worldRect.yMax
        << " " << i.color.r << "," << i.color.g << "," << i.color.b << "," << i.color.a << " " << i.clipped
        << " " << i.clipRect.xMin << "," << i.clipRect.yMin << "," << i.clipRect.xMax << ","
        << i.clipRect.yMax << " [" << i.atlas << "] [" << i.sprite << "] " << i.fillAmount << " " << i.radial
        << i.invert << " [" << i.texture << "] [" << i.text << "] [" << i.font << "] " << i.fontSize << " "
        << i.outline << " " << i.outlineColor.r << "," << i.outlineColor.g << "," << i.outlineColor.b << ","
        << i.outlineColor.a;
    return out.str();
}

inline std::vector<std::string> DrawItemsText(const std::vector<engine::ui::DrawItem>& items) {
    std::vector<std::string> out;
    for (const engine::ui::DrawItem& i : items)
        out.push_back(DrawItemText(i));
    return out;
}

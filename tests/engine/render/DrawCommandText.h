#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "engine/render/RenderList.h"

// Every field of a command as text, numbers to the last bit a float shows, so that two lists
// compare whole.
inline std::string DescribeCommand(const engine::render::DrawCommand& c) {
    std::ostringstream out;
    out.precision(9);
    out << engine::render::DrawKindName(c.kind) << " " << c.key.sortingLayer << "," << c.key.sortingOrder
        << "," << c.key.panelDepth << "," << c.key.widgetDepth << "," << c.key.hierarchyIndex;
    auto colour = [&out](const engine::Color& k) {
        out << " " << k.r << "," << k.g << "," << k.b << "," << k.a;
    };
    for (float f : {c.rect.x, c.rect.y, c.rect.w, c.rect.h, c.clip.x, c.clip.y, c.clip.w, c.clip.h,
                    c.fillAmount, c.width, c.animationTime, c.animationDuration})
        out << " " << f;
    colour(c.color);
    colour(c.outlineColor);
    out << " " << c.clipped << c.upperLeft << c.radial << c.invert << c.outline << " [" << c.name << "] ["
        << c.atlas << "] [" << c.text << "] " << c.fontSize << " [" << c.skeleton << "] [" << c.path << "]";
    for (const engine::Vector2& p : c.points)
        out << " " << p.x << "," << p.y;
    for (const engine::Color& k : c.gradient)
        colour(k);
    return out.str();
}

inline std::vector<std::string> DescribeCommands(const std::vector<engine::render::DrawCommand>& list) {
    std::vector<std::string> out;
    for (const engine::render::DrawCommand& c : list)
        out.push_back(DescribeCommand(c));
    return out;
}

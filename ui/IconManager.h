#pragma once

// Holder of the icon look-ups' owner; it has no state of its own (the tables are class-level in
// ImageNameData).
class IconManager {
public:
    IconManager() = default;
};

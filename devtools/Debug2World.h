#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

// Short-lived debug texts at world positions, for the development environment's scene view;
// nothing in the app draws them. Each text goes 5 s of game time after it was added; while an
// instance exists it adds "Test" at the origin every frame.
class Debug2World : public engine::Component {
public:
    struct Debug2String {
        engine::Vector3 pos;
        std::string text;
        std::optional<engine::Color> color;  // none: drawn green
        float eraseTime = 0.0f;
    };

    static constexpr float kLifeSeconds = 5.0f;

    // The instance in the scene, or a new object "DeleteMeLater" carrying one.
    static Debug2World* instance();
    void DrawText(engine::Vector3 pos, const std::string& text,
                  std::optional<engine::Color> color = std::nullopt);
    const std::vector<Debug2String>& entries() const { return _entries; }

    void Update() override;

private:
    std::vector<Debug2String> _entries;
};

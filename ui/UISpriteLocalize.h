#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Sprite.h"

// Marks a sprite whose art differs by language: it keeps the sprite of its object and the atlas
// its template names. Nothing changes while the game runs; the art of each language comes with
// the content.
class UISpriteLocalize : public engine::Component {
public:
    engine::Ref<engine::ui::Sprite> _sprite;
    std::string _atlasName;

    void Awake() override { _sprite = engine::Ref<engine::ui::Sprite>(GetComponent<engine::ui::Sprite>()); }
    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<UISpriteLocalize>(*this);
    }
};

#include "worldmap/WorldMapScroll.h"

#include "engine/scene/GameObject.h"

engine::GameObject* WorldMapScroll::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create(kTemplateName, parent);
    root->AddComponent<WorldMapScroll>();
    return root;
}

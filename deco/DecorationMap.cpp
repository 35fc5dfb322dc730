#include "deco/DecorationMap.h"

#include "engine/scene/GameObject.h"

engine::GameObject* DecorationMap::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create(kTemplateName, parent);
    root->AddComponent<DecorationMap>();
    return root;
}

void DecorationMap::SetVisible(bool visible) {
    gameObject()->SetActive(visible);
}

bool DecorationMap::visible() const {
    return gameObject()->activeSelf();
}

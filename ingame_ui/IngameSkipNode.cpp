#include "ingame_ui/IngameSkipNode.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/UI_VIEW.h"

engine::GameObject* IngameSkipNode::Build(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create(kTemplateName, parent);
    root->AddComponent<engine::ui::Panel>();
    engine::GameObject* background = engine::GameObject::Create("itemBG", root);
    auto* bottom = engine::GameObject::Create("bgBottom", background)->AddComponent<engine::ui::Sprite>();
    bottom->SetSpriteName("bgBottom");
    bottom->SetWidth(720);
    bottom->SetHeight(160);
    engine::GameObject* plate = engine::GameObject::Create("Sprite", root);
    auto* plateSprite = plate->AddComponent<engine::ui::Sprite>();
    plateSprite->SetSpriteName("Sprite");
    plateSprite->SetWidth(360);
    plateSprite->SetHeight(60);
    engine::GameObject::Create("lblSkip", plate)->AddComponent<engine::ui::Label>();
    root->AddComponent<IngameSkipNode>();
    return root;
}

void IngameSkipNode::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::IngameSkipNode;
}

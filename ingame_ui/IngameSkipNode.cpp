#include "ingame_ui/IngameSkipNode.h"

#include <memory>

#include "core/Util.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/TweLabel.h"
#include "ui/UIManager.h"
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
    plateSprite->depth = 1;
    engine::GameObject* text = engine::GameObject::Create("lblSkip", plate);
    auto* label = text->AddComponent<TweLabel>();
    label->SetDimensions(320, 44);
    label->SetFontSize(28);
    label->depth = 2;
    // The text's idle pulse, held while "title_idle" is set.
    auto controller = std::make_shared<engine::anim::AnimatorController>("lblSkip");
    controller->AddState(0, "start", false, 0.3f);
    controller->AddState(0, "title_idle", true, 1.0f);
    controller->AddTransition(0, "start", "title_idle").boolParameter = "title_idle";
    text->AddComponent<engine::anim::Animator>()->SetController(std::move(controller));
    root->AddComponent<IngameSkipNode>();
    return root;
}

void IngameSkipNode::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::IngameSkipNode;
    engine::GameObject* root = gameObject();
    if (engine::GameObject* bottom = root->Find("itemBG/bgBottom")) {
        _spBackGround = bottom->GetComponent<engine::ui::Sprite>();
        if (engine::ui::Sprite* sprite = _spBackGround.get()) _nBGHeight = sprite->height();
    }
    if (engine::GameObject* plate = root->Find("Sprite")) {
        _lblBack = plate->GetComponent<engine::ui::Sprite>();
        _lblSkip = plate->GetComponentInChildren<TweLabel>();
    }
}

void IngameSkipNode::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    if (engine::ui::Sprite* background = _spBackGround.get()) {
        // Half of the difference from the design height, the halving toward zero.
        const int difference = static_cast<int>(Util::GetLocalScreenSize().y) - kDesignHeight;
        background->SetHeight(_nBGHeight + difference / 2);
    }
    TweLabel* label = _lblSkip.get();
    if (!label) return;
    label->SetLocalizedString(kSkipTextId);
    if (auto* animator = label->gameObject()->GetComponent<engine::anim::Animator>())
        animator->SetBool("title_idle", true);
    if (engine::ui::Sprite* plate = _lblBack.get())
        plate->SetWidth(static_cast<int>(label->printedSize().x) + kPlateMargin);
}

bool IngameSkipNode::CallAndoirdBackKey() {
    if (UIManager* views = UIManager::PeekInstance()) {
        views->HidePanel(UI_VIEW::IngameSkipNode);
        views->OpenPopupQuit();
    }
    return false;
}

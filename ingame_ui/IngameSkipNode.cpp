/*
 * Builds the skip banner's object tree, binds its parts and fits them to the screen and the text
 * each time the banner is shown. Build names the children, and AutoSetting finds them again by
 * those same paths, so a renamed child stays unbound. AutoSetting also records the background's
 * built height, which Show uses as the base for stretching, so it has to run before Show.
 */
#include "ingame_ui/IngameSkipNode.h"

#include <memory>

#include "core/Util.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "ui/TweLabel.h"
#include "ui/UIManager.h"
#include "ui/UI_VIEW.h"

engine::GameObject* IngameSkipNode::Build(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create(kTemplateName, parent);
    root->AddComponent<engine::ui::Panel>();
    // The banner covers the booster bar from its top down to the design screen's bottom edge; it
    // hangs from its top, so on a taller screen it grows down to the screen's edge.
    engine::GameObject* background = engine::GameObject::Create("itemBG", root);
    // The top edge plus the height meets the design screen's lower edge: -408 - 160 = -568, half
    // of 1136.
    background->SetLocalPosition({0.0f, kBannerTop, 0.0f});
    auto* bottom = engine::GameObject::Create("bgBottom", background)->AddComponent<engine::ui::Sprite>();
    bottom->SetSpriteName("bgBottom");
    bottom->pivot = engine::ui::Pivot::Top;
    bottom->SetWidth(720);
    bottom->SetHeight(kBannerHeight);
    engine::GameObject* plate = engine::GameObject::Create("Sprite", root);
    // The plate sits at the middle of the unstretched banner, -408 - 80 = -488. Show does not move
    // it when it changes the background's height.
    plate->SetLocalPosition({0.0f, kBannerTop - kBannerHeight * 0.5f, 0.0f});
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

// The height is read here, while the sprite still has its built size. A reading taken after Show
// would make the stretched height the new base.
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
        // The screen's size in UI units, when no scene has measured it yet.
        if (Util::GetLocalScreenSize().y <= 0.0f) {
            engine::GameObject* top = gameObject()->root();
            Util::MakeScreenSize(engine::ui::UIRoot::FullHeight(),
                                 top ? top->localScale() : engine::Vector3::One());
        }
        // Half of the difference from the design height, the halving toward zero.
        const int difference = static_cast<int>(Util::GetLocalScreenSize().y) - kDesignHeight;
        // Starting from the recorded height keeps repeated shows from adding up. A 1280-unit
        // screen gives 144 / 2 = 72 and a height of 232, whose lower edge is -408 - 232 = -640,
        // again the screen's edge. A shorter screen gives a negative difference and a lower
        // banner.
        background->SetHeight(_nBGHeight + difference / 2);
    }
    TweLabel* label = _lblSkip.get();
    if (!label) return;
    // The text goes in before the plate is sized, since the plate's width comes from the printed
    // text: 98.6 units become 98 + 222 = 320.
    label->SetLocalizedString(kSkipTextId);
    if (auto* animator = label->gameObject()->GetComponent<engine::anim::Animator>())
        animator->SetBool("title_idle", true);
    if (engine::ui::Sprite* plate = _lblBack.get())
        plate->SetWidth(static_cast<int>(label->printedSize().x) + kPlateMargin);
}

// The banner is hidden before the quit popup opens, so the popup does not stack on top of it. The
// answer is false whether or not a view manager exists.
bool IngameSkipNode::CallAndoirdBackKey() {
    if (UIManager* views = UIManager::PeekInstance()) {
        views->HidePanel(UI_VIEW::IngameSkipNode);
        views->OpenPopupQuit();
    }
    return false;
}

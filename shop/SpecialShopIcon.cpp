/*
 * Builds the lobby's shop button, decides whether it shows, and opens the ruby shop on a press.
 * Build makes it inactive with an empty "pos" child, AutoSetting finds the parts and wires the
 * press, and SetEventInfos then shows or hides it. The animation and the effect are made under
 * "pos" the first time the icon is shown and kept in Refs, so later calls reuse them.
 */
#include "shop/SpecialShopIcon.h"

#include "app/AppManager.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Panel.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "shop/PackagePriceData.h"
#include "shop/RowWidgets.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

namespace {

constexpr const char* kButtonKey = "BTN_SHOP";

// Takes the order of the nearest panel, starting at the object itself and going up through its
// parents; 0 when there is none.
int PanelOrder(engine::GameObject* object) {
    for (engine::GameObject* at = object; at; at = at->parent())
        if (auto* panel = at->GetComponent<eui::Panel>()) return panel->sortingOrder;
    return 0;
}

}  // namespace

engine::GameObject* SpecialShopIcon::Build(engine::GameObject* parent) {
    engine::GameObject* icon =
        popup_template::AddButton(parent, kObjectName, engine::Vector3::Zero(), 110, 110, nullptr)
            ->gameObject();
    engine::GameObject::Create("pos", icon);
    icon->AddComponent<SpecialShopIcon>();
    // The icon stays hidden until SetEventInfos finds that the shop may be shown.
    icon->SetActive(false);
    return icon;
}

void SpecialShopIcon::AutoSetting() {
    engine::GameObject* icon = gameObject();
    btnSpecialShopPack = engine::Ref<eui::Button>(icon->GetComponent<eui::Button>());
    _pos = engine::Ref<engine::GameObject>(icon->Find("pos"));
    if (eui::Button* button = btnSpecialShopPack.get()) {
        const engine::Ref<SpecialShopIcon> self(this);
        // Clearing first keeps a repeated AutoSetting from adding a second handler, which would
        // open the shop twice on one press.
        button->onClick.clear();
        button->AddOnClick([self] {
            if (SpecialShopIcon* shop = self.get()) shop->OnClickSpecialShop();
        });
    }
}

bool SpecialShopIcon::SetEventInfos() {
    const PackagePriceData* packages = LocalData::packagePriceData.get();
    // Both conditions are needed: the lobby button must be open and there must be package price
    // data to sell from.
    if (!LocalData::GetButtonConfigEventValue(kButtonKey) || !packages || !packages->IsPackagePriceData()) {
        gameObject()->SetActive(false);
        return false;
    }
    gameObject()->SetActive(true);
    engine::GameObject* anchor = _pos.get();
    const int order = PanelOrder(gameObject());
    // SetEventInfos can run many times, so the animation is loaded only while none is held. A load
    // that gave nothing is tried again on the next call.
    if (!_spine && anchor) {
        _spine = engine::Ref<engine::GameObject>(shop_widgets::LoadSpine("icon_starterpack", anchor));
        if (engine::GameObject* spine = _spine.get()) {
            if (auto* skeleton = spine->GetComponent<engine::anim::SkeletonAnimation>())
                skeleton->state().SetAnimation(0, "idle", true);
            // The animation is given an order two below the panel's, while the effect further down
            // gets the panel's own order.
            RenderQueueModifier::AddToObject(spine, nullptr, RenderQueueModifier::RenderType::BACK,
                                             order - 2);
        }
    }
    // Without an AppManager the device counts as not low-quality, and the effect is played.
    const AppManager* app = AppManager::PeekInstance();
    if (!_effectStarterPack && anchor && !(app && app->IsLowQualityDevice()))
        if (EffectControl* effect = EffectManager::GetInstance()->PlayEffectLocalPos(
                EffectType::startpack_icon, anchor, engine::Vector3::Zero(), "UI", order, false)) {
            _effectStarterPack = engine::Ref<engine::GameObject>(effect->gameObject());
            RenderQueueModifier::AddToObject(effect->gameObject(), nullptr,
                                             RenderQueueModifier::RenderType::BACK, order);
        }
    return true;
}

void SpecialShopIcon::OnClickSpecialShop() {
    // While lobby input is locked a press does nothing, not even the click sound.
    if (LocalData::InputLockLobbyEvent()) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->ShowPanel(UI_VIEW::RubyShopPopup);
}

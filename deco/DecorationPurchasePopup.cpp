/*
 * Builds and drives two popups: one offers a decoration for sale, the other shows a title, a text
 * and a picture until it is closed. In the first, SetData stores a copy of the row, the group id
 * and a callback. OnClickOk sends them as an equip request and hides the popup without waiting;
 * the reply arrives later in DecoEquipCallback, which passes the outcome to the callback. SetData
 * has to run before OK is pressed, because without a stored row no request goes out. The names
 * given in each BuildTemplate are the paths the other methods look up.
 */
#include "deco/DecorationPurchasePopup.h"

#include "content/ResourceLoaderManager.h"
#include "deco/DecoParts.h"
#include "deco/DecoSpine.h"
#include "deco/DecorationMapScene.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Trace.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupFrame.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/TweLabel.h"
#include "ui/UIManager.h"

using engine::GameObject;
using engine::Vector3;
namespace eui = engine::ui;

using deco_parts::PartOf;
using deco_parts::SetLabelText;

namespace {

// The result can be null, so each caller tests it and goes on without frame effects when the part
// is missing.
PopupFrame* Frame(GameObject* root) {
    return PartOf<PopupFrame>(root, "frame");
}

}  // namespace

// ---- Purchase (view 75) ----

GameObject* DecorationPurchasePopup::BuildTemplate(GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    // SetData finds these objects by path, such as "btnOk/type/coin" and "Texture/spinePos".
    // Renaming or reparenting one here needs the same change there, because a failed lookup is
    // skipped without an error.
    GameObject* root = popup_template::MakeRoot(kTemplateName, parent);
    root->AddComponent<DecorationPurchasePopup>();
    popup_template::AddFrame(root, 560, 620)->AddComponent<PopupFrame>();
    AddLabel(root, "lblText", Vector3(0.0f, 190.0f, 0.0f), 480, 80, 28);
    GameObject* texture = GameObject::Create("Texture", root);
    AddSprite(texture, "imgBack", Vector3(0.0f, 20.0f, 0.0f), 260, 220, 1);
    GameObject::Create("spinePos", texture)->SetLocalPosition({0.0f, 20.0f, 0.0f});
    eui::Button* ok = AddButton(root, "btnOk", Vector3(0.0f, -210.0f, 0.0f), 240, 90, nullptr);
    popup_template::AddTweLabel(ok->gameObject(), "lblBtnOk", Vector3(20.0f, 0.0f, 0.0f), 150, 60, 32);
    GameObject* type = GameObject::Create("type", ok->gameObject());
    // Both currency icons sit on the same spot at the left of the button, so they rely on SetData
    // to leave at most one of them active.
    AddSprite(type, "coin", Vector3(-70.0f, 0.0f, 0.0f), 44, 44, 5);
    AddSprite(type, "orange", Vector3(-70.0f, 0.0f, 0.0f), 44, 44, 5);
    AddButton(root, "btnClose", Vector3(240.0f, 270.0f, 0.0f), 70, 70, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}

void DecorationPurchasePopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::DecorationPurchasePopup;
    BindButton(this, "btnOk", &DecorationPurchasePopup::OnClickOk);
    BindButton(this, "btnClose", &DecorationPurchasePopup::OnClickClose);
    if (PopupFrame* frame = Frame(gameObject()))
        frame->AutoSetting(PopupFrame::SizeType::Medium, rootPanel.get());
}

// Sets only what is the same for every decoration. The price, the currency icon and the picture
// depend on the row and come from SetData.
void DecorationPurchasePopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    if (PopupFrame* frame = Frame(gameObject())) frame->SetEffect();
    SetLabelText(gameObject(), "lblText", LocalizedString::GetString("522"));
}

// A null entry returns before anything is stored, so the row, group and callback of an earlier
// call stay in force.
void DecorationPurchasePopup::SetData(const DecorationTableData* entry, int groupId,
                                      std::function<void(bool)> callback) {
    if (!entry) return;
    // The row is copied, so the caller's pointer need not outlive this call; OnClickOk reads the
    // copy when the button is pressed.
    curTableData = *entry;
    curGroupId = groupId;
    networkCallback = std::move(callback);
    GameObject* root = gameObject();
    // Type 0 shows the coin and type 1 the orange. With any other value both icons are off and the
    // price stands alone.
    if (GameObject* coin = root->Find("btnOk/type/coin")) coin->SetActive(entry->purchaseType == 0);
    if (GameObject* orange = root->Find("btnOk/type/orange")) orange->SetActive(entry->purchaseType == 1);
    // The price goes through the TweLabel when the button has one, otherwise into a plain label at
    // the same path.
    if (auto* label = PartOf<TweLabel>(root, "btnOk/lblBtnOk"))
        label->SetString(std::to_string(entry->purchaseCount));
    else
        SetLabelText(root, "btnOk/lblBtnOk", std::to_string(entry->purchaseCount));
    // The picture is placed one sorting order above the value GetHighSortingOrder gives, so that
    // it draws over the popup's own widgets.
    PlaceDecoInAnchor(root->Find("Texture/spinePos"), *entry, GetHighSortingOrder() + 1, _spineObj);
    engine::Trace::Event("deco.equip", {{"what", "purchasePopup"},
                                        {"decoId", entry->decoId},
                                        {"price", entry->purchaseCount},
                                        {"type", entry->purchaseType}});
}

// Hiding the shop and the popup does not depend on the request: both happen right after sending,
// before the result is known, and also when no row has been stored.
void DecorationPurchasePopup::OnClickOk() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    if (curTableData) {
        engine::Trace::Event("deco.equip",
                             {{"what", "request"}, {"decoId", curTableData->decoId}, {"group", curGroupId}});
        // The reply can arrive long after this method has returned. The lambda therefore holds a
        // Ref instead of a raw pointer and drops the reply when the Ref no longer yields the
        // popup.
        const engine::Ref<DecorationPurchasePopup> self(this);
        NetworkConnector::GetInstance()->SendGetDecorationEquip(
            curTableData->decoId, curGroupId, [self](const std::string& name, const std::string& reply) {
                if (DecorationPurchasePopup* popup = self.get()) popup->DecoEquipCallback(name, reply);
            });
    }
    UIManager* views = UIManager::PeekInstance();
    if (views)
        if (auto* scene = views->GetpnlView<DecorationMapScene>(UI_VIEW::DecorationMapScene))
            scene->HideDecoShop();
    if (views) views->HidePanel(UI_VIEW::DecorationPurchasePopup);
}

// Runs when the server answers, normally with the popup already hidden. A reply that cannot be
// parsed ends here and the callback is not called.
void DecorationPurchasePopup::DecoEquipCallback(const std::string& packetName, const std::string& reply) {
    ToC_EQUIP_DECO parsed;
    (void)packetName;
    if (!ParseReply(reply, parsed)) return;
    engine::Trace::Event("deco.equip", {{"what", "reply"}, {"result", parsed.result}});
    // The call goes through a local copy, so the function being run stays alive even if it leads
    // to a new SetData that replaces networkCallback.
    std::function<void(bool)> callback = networkCallback;
    // The result is compared as text: "1" reports true, and any other value reports false.
    if (callback) callback(parsed.result == "1");
}

// Refusing needs no server round trip: the callback gets false at once, then the popup is hidden.
void DecorationPurchasePopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // The callback is taken out of the member before it is called, so a second close finds it
    // empty and refuses only once. The explicit nullptr matters because a moved-from std::function
    // has no guaranteed state.
    std::function<void(bool)> callback = std::move(networkCallback);
    networkCallback = nullptr;
    if (callback) callback(false);
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::DecorationPurchasePopup);
}

// networkCallback is left alone here. OnClickOk hides the popup before its reply arrives, and
// clearing the callback at this point would lose the result.
void DecorationPurchasePopup::Hide() {
    if (PopupFrame* frame = Frame(gameObject())) frame->Hide();
    UIPnlView::Hide();
}

// ---- No oranges (view 74) ----

GameObject* DecorationNoOrangePopup::BuildTemplate(GameObject* parent) {
    using popup_template::AddButton;
    // Show looks up "title", "lblDesc", "spinePos" and "btnCloseBottom/lblBtn" by these names, so
    // the two have to be changed together.
    GameObject* root = popup_template::MakeRoot(kTemplateName, parent);
    root->AddComponent<DecorationNoOrangePopup>();
    popup_template::AddFrame(root, 560, 560)->AddComponent<PopupFrame>();
    popup_template::AddTweLabel(root, "title", Vector3(0.0f, 220.0f, 0.0f), 440, 60, 34);
    GameObject::Create("spinePos", root)->SetLocalPosition({0.0f, 60.0f, 0.0f});
    popup_template::AddLabel(root, "lblDesc", Vector3(0.0f, -90.0f, 0.0f), 460, 90, 26);
    AddButton(root, "btnCloseTop", Vector3(240.0f, 240.0f, 0.0f), 70, 70, nullptr);
    eui::Button* bottom = AddButton(root, "btnCloseBottom", Vector3(0.0f, -200.0f, 0.0f), 240, 90, nullptr);
    popup_template::AddTweLabel(bottom->gameObject(), "lblBtn", Vector3::Zero(), 200, 60, 30);
    popup_template::AddShowHideTweens(root);
    return root;
}

void DecorationNoOrangePopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::DecorationNoOrangePopup;
    // The corner button and the bottom button share one handler, as this popup has no choice to
    // report.
    BindButton(this, "btnCloseTop", &DecorationNoOrangePopup::OnClickClose);
    BindButton(this, "btnCloseBottom", &DecorationNoOrangePopup::OnClickClose);
    if (PopupFrame* frame = Frame(gameObject()))
        frame->AutoSetting(PopupFrame::SizeType::Medium, rootPanel.get());
}

void DecorationNoOrangePopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    GameObject* root = gameObject();
    if (PopupFrame* frame = Frame(root)) frame->SetEffect();
    if (auto* title = PartOf<TweLabel>(root, "title")) title->SetString(LocalizedString::GetString("6805"));
    SetLabelText(root, "lblDesc", LocalizedString::GetString("6806"));
    if (auto* button = PartOf<TweLabel>(root, "btnCloseBottom/lblBtn"))
        button->SetString(LocalizedString::GetString("914"));
    // The picture is loaded on the first showing and reused afterwards. If the load yields
    // nothing, _spineObj stays empty and the next showing tries again.
    if (!_spineObj)
        if (GameObject* anchor = root->Find("spinePos"))
            if (GameObject* picture =
                    ResourceLoaderManager::GetInstance()->LoadSpineObject("Popup_orange", anchor)) {
                _spineObj = engine::Ref<GameObject>(picture);
                // One order above the root panel, for example 21 over a panel at 20. Without a
                // panel the base is 0 and the picture gets 1.
                RenderQueueModifier::SetSortingOrder(picture, (rootPanel ? rootPanel->sortingOrder : 0) + 1);
                // The animation is queued only if the skeleton has "idle"; otherwise the picture
                // stays without one.
                if (auto* skeleton = picture->GetComponent<engine::anim::SkeletonAnimation>();
                    skeleton && skeleton->HasAnimation("idle"))
                    skeleton->state().AddAnimation(0, "idle", true, 0.0f);
            }
    engine::Trace::Event("view.open", {{"view", static_cast<int>(viewType)}, {"name", UiViewName(viewType)}});
}

// This frame effect waits for the end of the show action, unlike SetEffect, which Show starts
// right away.
void DecorationNoOrangePopup::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    if (PopupFrame* frame = Frame(gameObject())) frame->SetUpsidePerEffect();
}

void DecorationNoOrangePopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::DecorationNoOrangePopup);
}

void DecorationNoOrangePopup::Hide() {
    if (PopupFrame* frame = Frame(gameObject())) frame->Hide();
    UIPnlView::Hide();
}

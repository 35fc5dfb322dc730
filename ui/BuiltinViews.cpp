/*
 * Builds the object trees of the built-in views in code and hands each builder to a sink under its
 * template name. The small helpers add panels, sprites and labels; the Build functions combine
 * them below the given parent and return the new root. Registration only passes the builders on,
 * so a tree comes into being when its builder is called. ConnectSceneStandIn finds its label again
 * by the child name that BuildConnectScene gave it.
 */
#include "ui/BuiltinViews.h"

#include "engine/ui/BoxCollider.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/TweenPosition.h"
#include "ui/AnchorPoints.h"
#include "ui/LayoutWidgets.h"
#include "ui/UIDimmedArea.h"
#include "ui/UIManager.h"
#include "ui/UISliderPopup.h"
#include "worldmap/LobbyScene.h"

using engine::GameObject;
using engine::Ref;
namespace eui = engine::ui;

namespace {

// The sorting order stays 0 for ordinary views; the slider strip passes 900 and the overlays 1000,
// which ranks the strip between the two.
eui::Panel* AddPanel(GameObject* object, int depth, int sortingOrder = 0) {
    auto* panel = object->AddComponent<eui::Panel>();
    panel->depth = depth;
    panel->sortingOrder = sortingOrder;
    return panel;
}

GameObject* MakeSprite(GameObject* parent, const char* name, const char* spriteName, int width, int height,
                       engine::Vector3 position, int depth = 0) {
    GameObject* object = GameObject::Create(name, parent);
    object->SetLocalPosition(position);
    auto* sprite = object->AddComponent<eui::Sprite>();
    sprite->atlas = "Common";
    sprite->spriteName = spriteName;
    sprite->depth = depth;
    sprite->SetDimensions(width, height);
    return object;
}

// Labels default to depth 1 and sprites to 0, so a text lies over its background in the same
// panel. ResizeFreely lets the text set the size, hence no dimensions are asked for.
eui::Label* MakeLabel(GameObject* parent, const char* name, std::string text, engine::Vector3 position,
                      int depth = 1) {
    GameObject* object = GameObject::Create(name, parent);
    object->SetLocalPosition(position);
    auto* label = object->AddComponent<eui::Label>();
    label->SetText(std::move(text));
    label->depth = depth;
    label->overflow = eui::Label::Overflow::ResizeFreely;
    return label;
}

// Gives an empty handle when the child or its component is missing, so users of the handle must
// test it.
template <class T>
Ref<T> FindOn(GameObject* root, const char* path) {
    GameObject* object = root->Find(path);
    return Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

GameObject* BuildConnectScene(GameObject* parent) {
    GameObject* root = GameObject::Create("ConnectScene", parent);
    AddPanel(root, 0);
    root->AddComponent<ConnectSceneStandIn>();
    GameObject* bg = MakeSprite(root, "imgBg", "bg_title", 640, 1136, {0.0f, 0.0f, 0.0f});
    bg->AddComponent<eui::BoxCollider>();
    MakeLabel(root, "lblStatus", "Connecting", {0.0f, -400.0f, 0.0f});
    return root;
}

GameObject* BuildDimmedArea(GameObject* parent) {
    GameObject* root = GameObject::Create("UIDimmedArea", parent);
    auto* area = root->AddComponent<UIDimmedArea>();
    area->panel = Ref<eui::Panel>(AddPanel(root, 0));
    auto* texture = root->AddComponent<eui::Texture>();
    texture->SetTexture("dimmed");
    // Starts fully transparent, unlike the overlays, which begin at alpha 0.5.
    texture->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    area->imgSprite = Ref<eui::Texture>(texture);
    auto* collider = root->AddComponent<eui::BoxCollider>();
    area->myCollider = Ref<eui::BoxCollider>(collider);
    return root;
}

// The loading and sync overlays: a full-screen blocker above every view, with a dark layer and
// a spinner.
GameObject* BuildOverlay(GameObject* parent, const char* name, int depth) {
    GameObject* root = GameObject::Create(name, parent);
    AddPanel(root, depth, 1000);
    GameObject* dim = GameObject::Create("textureDimmed", root);
    auto* texture = dim->AddComponent<eui::Texture>();
    texture->SetTexture("dimmed");
    texture->SetColor({0.0f, 0.0f, 0.0f, 0.5f});
    // One and a half times the 640 x 1136 title background, so the dark layer reaches well past a
    // screen of that shape.
    texture->SetDimensions(960, 1704);
    dim->AddComponent<eui::BoxCollider>();
    MakeSprite(root, "imgSpinner", "icon_loading", 80, 80, {0.0f, 0.0f, 0.0f}, 1);
    return root;
}

GameObject* BuildSliderPopup(GameObject* parent) {
    GameObject* root = GameObject::Create("UISliderPopup", parent);
    AddPanel(root, 900, 900);
    root->SetLocalPosition({0.0f, 500.0f, 0.0f});
    MakeSprite(root, "imgBg", "bg_slider", 640, 100, {0.0f, 0.0f, 0.0f});
    MakeLabel(root, "lblMessage", "", {0.0f, 0.0f, 0.0f});
    auto* tween = root->AddComponent<eui::TweenPosition>();
    // The strip drops 150 units in a quarter second, from 650 to 500; the end point equals the
    // root's resting position set above, and the two should be changed together.
    tween->from = {0.0f, 650.0f, 0.0f};
    tween->to = {0.0f, 500.0f, 0.0f};
    tween->duration = 0.25f;
    // Kept off so that building the strip does not start the slide.
    tween->SetEnabled(false);
    auto* slider = root->AddComponent<UISliderPopup>();
    // The lookups need the label and background children, so they come after both are made.
    slider->lblMessage = FindOn<eui::Label>(root, "lblMessage");
    slider->_backgroup = FindOn<eui::Sprite>(root, "imgBg");
    slider->tweener = Ref<eui::TweenPosition>(tween);
    return root;
}

}  // namespace

void ConnectSceneStandIn::AutoSetting() {
    UIPnlView::AutoSetting();
    lblStatus = FindOn<eui::Label>(gameObject(), "lblStatus");
}

void ConnectSceneStandIn::SetInitLog(const std::string& text) {
    if (lblStatus) lblStatus->SetText(text);
}

void ConnectSceneStandIn::CallFromNativePermission(const std::string& text) {
    // Calling an empty std::function would throw, so without a listener the permission text is
    // dropped.
    if (onNativePermission) onNativePermission(text);
}

void RegisterBuiltinViewTemplates(const TemplateSink& add) {
    add("ConnectScene", BuildConnectScene);
    add("LobbyScene", LobbyScene::BuildTemplate);
    add("AnchorPoints", AnchorPoints::Build);
    add("UIDimmedArea", BuildDimmedArea);
    add("UILoadingProgress",
        [](GameObject* parent) { return BuildOverlay(parent, "UILoadingProgress", 1000); });
    // This key differs from the one above only in the case of one letter, and its root object is
    // named "loadingProgress"; both keys are separate templates with the same content.
    add("UIloadingProgress",
        [](GameObject* parent) { return BuildOverlay(parent, "loadingProgress", 1000); });
    // Depth 1001 against 1000 ranks the sync overlay above the loading overlay, as both have the
    // same sorting order.
    add("UISyncProgress", [](GameObject* parent) { return BuildOverlay(parent, "UISyncProgress", 1001); });
    add("UISliderPopup", BuildSliderPopup);
    add("UIBlurTexture", UIBlurTexture::Build);
}

// The title screen of the start-up view: its template, the anchors, the logo slide, the text
// lines and the developer key.
#include <memory>
#include <tuple>

#include "app/AppManager.h"
#include "app/BuildSetting.h"
#include "app/ConnectNetworkPopup.h"
#include "app/ConnectScene.h"
#include "app/ForceUpdatePopup.h"
#include "app/TitleBg.h"
#include "app/TitleLoading.h"
#include "app/VideoSizeRefresh.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/AssetKey.h"
#include "engine/scene/Trace.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "popups/AgreePopup.h"
#include "popups/UseConsentFormPopup.h"
#include "ui/LocalizedString.h"
#include "ui/UIManager.h"
#include "ui/ViewTemplates.h"
#include "worldmap/WorldMapSetting.h"

using engine::GameObject;
using engine::Vector3;
namespace eui = engine::ui;

namespace {

// Where the logo group rests on the design screen, and where it slides to.
constexpr Vector3 kLogoStart{0.0f, -330.0f, 0.0f};
// The base value of the slide's target, 140 units below the start. LayoutLogoSlide works out the
// tween's real end from it in both of its branches, so a change here moves the resting place on
// every screen size.
constexpr Vector3 kLogoEnd{0.0f, -470.0f, 0.0f};
constexpr float kLogoSlideSeconds = 0.5f;
constexpr Vector3 kStartGroup{0.0f, -300.0f, 0.0f};
// The version label's top-left corner on the design screen, anchored to the screen's top-left.
constexpr Vector3 kVersionCorner{-304.0f, 556.0f, 0.0f};

// The start and social-login buttons' text: its size and the face it shrinks to.
constexpr int kTitleButtonFont = 34;
// AddTitleButton makes a face 320 units wide, so 280 leaves 20 free on each side of the text. Keep
// the two in step.
constexpr int kTitleButtonTextWidth = 280;
constexpr int kTitleButtonTextHeight = 40;

// The name matters as much as the place: AutoSetting finds the view's parts by path, so a child
// renamed in the template can leave its field unbound.
GameObject* Child(GameObject* parent, const char* name, Vector3 position = {}) {
    GameObject* object = GameObject::Create(name, parent);
    object->SetLocalPosition(position);
    return object;
}

eui::Panel* AddPanel(GameObject* object, int depth) {
    auto* panel = object->AddComponent<eui::Panel>();
    panel->depth = depth;
    return panel;
}

// The label grows with its text, so no size is set here. A caller that needs a fixed face must
// change the overflow mode and the dimensions afterwards, as AddTitleButton does.
eui::Label* AddLabel(GameObject* parent, const char* name, Vector3 position, int fontSize, int depth = 3) {
    auto* label = Child(parent, name, position)->AddComponent<eui::Label>();
    label->SetFontSize(fontSize);
    label->overflow = eui::Label::Overflow::ResizeFreely;
    label->depth = depth;
    return label;
}

// The name serves twice, as the object's name and as the texture asked for, so renaming the object
// also changes its picture.
eui::Texture* AddTexture(GameObject* parent, const char* name, int width, int height, Vector3 position = {}) {
    auto* texture = Child(parent, name, position)->AddComponent<eui::Texture>();
    texture->SetTexture(name);
    texture->SetDimensions(width, height);
    return texture;
}

// Built on the first call and then shared by the title buttons, so a state or transition changed
// here reaches them all.
std::shared_ptr<engine::anim::AnimatorController> TitleButtonController() {
    static const auto controller = [] {
        auto made = std::make_shared<engine::anim::AnimatorController>("TitleButton");
        made->AddState(0, "normal", true, 1.0f);
        made->AddState(0, ConnectScene::kTitleIdleFlag, true, 1.0f);
        // The flag and the target state share one string. No transition leads back, so clearing
        // the flag does not by itself return a button to "normal".
        auto& toIdle = made->AddTransition(0, "normal", ConnectScene::kTitleIdleFlag);
        toIdle.boolParameter = ConnectScene::kTitleIdleFlag;
        return made;
    }();
    return controller;
}

GameObject* AddTitleButton(GameObject* parent, const char* name, Vector3 position, const char* sprite) {
    GameObject* object = Child(parent, name, position);
    auto* widget = object->AddComponent<eui::Sprite>();
    widget->atlas = "Title";
    widget->SetSpriteName(sprite);
    widget->SetDimensions(320, 110);
    widget->depth = 1;
    object->AddComponent<eui::BoxCollider>();
    object->AddComponent<eui::Button>();
    // The button's idle animation runs once the title sets its flag.
    object->AddComponent<engine::anim::Animator>()->SetController(TitleButtonController());
    // One text in two layers: the bottom layer is its shadow, a little lower, under the top one.
    // Both shrink to the button's face.
    for (const auto& [layer, offset, depth] :
         {std::tuple{"LabelName_Bottom", -3.0f, 2}, std::tuple{"LabelName_Top", 0.0f, 3}}) {
        eui::Label* label = AddLabel(object, layer, {0.0f, offset, 0.0f}, kTitleButtonFont, depth);
        label->SetOverflow(eui::Label::Overflow::ShrinkContent);
        label->SetDimensions(kTitleButtonTextWidth, kTitleButtonTextHeight);
        // The non-zero offset marks the shadow layer, which turns half-transparent black. The top
        // layer, at offset 0, keeps the label's own colour.
        if (offset != 0.0f) label->SetColor({0.0f, 0.0f, 0.0f, 0.5f});
    }
    return object;
}

}  // namespace

GameObject* ConnectScene::BuildTemplate(GameObject* parent) {
    GameObject* root = GameObject::Create("ConnectScene", parent);
    AddPanel(root, 0);
    root->AddComponent<ConnectScene>();

    GameObject* bg = Child(root, "titleBg");
    AddTexture(bg, "textureBg", 1136, 1136);
    Child(bg, "bi_Pos", {0.0f, 260.0f, 0.0f});
    Child(bg, "title_Pos", {0.0f, 300.0f, 0.0f});
    Child(bg, "queen_pos", {200.0f, -60.0f, 0.0f});
    bg->AddComponent<TitleBg>();

    GameObject* logo = Child(root, "Logo");
    AddPanel(logo, 2);
    GameObject* group = Child(logo, "group_logo", kLogoStart);
    AddTexture(group, "CompanyLogoBg", 640, 160)->depth = 0;
    AddTexture(group, "CompanyLogo", 260, 80)->depth = 1;
    GameObject* bar = Child(group, "ProgressBar", {0.0f, -60.0f, 0.0f});
    auto* track = bar->AddComponent<eui::Sprite>();
    track->atlas = "Title";
    track->SetSpriteName("progress_bg");
    track->SetDimensions(400, 16);
    auto* fill = Child(bar, "Foreground")->AddComponent<eui::Sprite>();
    fill->atlas = "Title";
    fill->SetSpriteName("progress_fill");
    fill->SetDimensions(400, 16);
    fill->depth = 1;
    // The bar drives the fill sprite, which has the track's size and a depth of 1.
    bar->AddComponent<eui::ProgressBar>()->foreground = engine::Ref<eui::Widget>(fill);
    // Stays hidden until SetProgressBar reports a first value.
    bar->SetActive(false);
    auto* slide = group->AddComponent<eui::TweenPosition>();
    slide->from = kLogoStart;
    slide->to = kLogoEnd;
    slide->duration = kLogoSlideSeconds;
    // Disabled so that the logo stays at its start until LogoSlide enables the tween. The end set
    // above is provisional, since LayoutLogoSlide overwrites it first.
    slide->SetEnabled(false);

    GameObject* loading = Child(root, "TitleLoading");
    AddPanel(loading, 3);
    auto* character = Child(loading, "characterAni", {-150.0f, -520.0f, 0.0f})->AddComponent<eui::Sprite>();
    character->atlas = "Title";
    character->SetSpriteName("characterAni");
    character->SetDimensions(90, 90);
    AddLabel(loading, "lblLoading", {30.0f, -520.0f, 0.0f}, 26);
    loading->AddComponent<TitleLoading>();

    GameObject* start = Child(root, "start", kStartGroup);
    AddPanel(start, 4);
    AddTitleButton(start, "btnPlay", {0.0f, 0.0f, 0.0f}, "btn_play");
    // Both buttons are 110 high and their centres are 140 apart, which leaves a gap of 30 between
    // them.
    GameObject* facebook = AddTitleButton(start, "btnFacebookLogin", {0.0f, -140.0f, 0.0f}, "btn_facebook");
    // The gift for the first social login sits on the button's top right corner, above its text.
    GameObject* reward = Child(facebook, "Reward", {115.0f, 60.0f, 0.0f});
    auto* badge = reward->AddComponent<eui::Sprite>();
    badge->atlas = "Title";
    badge->SetSpriteName("icon_ruby_badge");
    badge->SetDimensions(80, 44);
    // The button uses depths 1 to 3 for its face, shadow and text, so the badge takes 4 and its
    // count 5.
    badge->depth = 4;
    AddLabel(reward, "Count", {}, 24, 5);

    GameObject* high = Child(root, "highPanel");
    AddPanel(high, 10);
    // The version sits in the top-left corner and grows to the right, whatever its length.
    eui::Label* version = AddLabel(high, "LabelVersion", kVersionCorner, 20);
    // With this pivot the label's position is its top-left corner, which is what kVersionCorner
    // gives. Another pivot would shift the text as its length changes.
    version->pivot = eui::Pivot::TopLeft;
    version->alignment = eui::Label::Alignment::Left;
    eui::Texture* splash = AddTexture(high, "Splash", 960, 1704);
    splash->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    auto* fade = splash->gameObject()->AddComponent<eui::TweenAlpha>();
    fade->from = 0.0f;
    fade->to = 1.0f;
    fade->duration = 1.0f;
    fade->SetEnabled(false);
    // Both the object and its fade start switched off, so whoever shows the splash has to activate
    // the one and enable the other.
    splash->gameObject()->SetActive(false);
    return root;
}

void ConnectScene::RegisterTemplates() {
    ViewTemplates::Register(kTemplateName, &ConnectScene::BuildTemplate);
    ViewTemplates::Register(ConnectNetworkPopup::kTemplateName, &ConnectNetworkPopup::BuildTemplate);
    ViewTemplates::Register(ForceUpdatePopup::kTemplateName, &ForceUpdatePopup::BuildTemplate);
    ViewTemplates::Register(AgreePopup::kTemplateName, &AgreePopup::BuildTemplate);
    ViewTemplates::Register(UseConsentFormPopup::kTemplateName, &UseConsentFormPopup::BuildTemplate);
    ForceUpdatePopup::RegisterBackKeyRule();
}

// ---- Anchors and the logo ----

void ConnectScene::ApplyAnchors() {
    // Runs once because the positions are converted in place: a second pass would take the already
    // converted positions as its input.
    if (_initedAnchor) return;
    _initedAnchor = true;
    UIManager* views = UIManager::GetInstance();
    if (engine::GameObject* group = start.get())
        group->SetLocalPosition(views->ConvertAnchorUIPos(eui::Anchor::Side::Bottom, group->localPosition()));
    if (eui::Label* version = lblVersion.get()) {
        engine::GameObject* object = version->gameObject();
        object->SetLocalPosition(
            views->ConvertAnchorUIPos(eui::Anchor::Side::TopLeft, object->localPosition()));
        // The template leaves this label without text; a build version of "1.2.0" would show as
        // "v1.2.0".
        version->SetText("v" + BuildSetting::GetBuildVersion());
    }
    if (TitleBg* bg = titleBg.get()) bg->UpdateAnchored();
}

// Must run before the slide plays, since it sets the tween's end for the current screen. Without a
// tweener, the loading line and the logo strip are still laid out.
void ConnectScene::LayoutLogoSlide() {
    if (TitleLoading* loading = titleLoading.get()) loading->SetLocalPosition();
    UIManager* views = UIManager::GetInstance();
    const float half = static_cast<float>(views->GetFullHeight()) * 0.5f;
    const int width = views->GetFullWidth();
    // Widens the strip behind the logo to the full width and keeps its height. Up to 768 it keeps
    // its present size.
    if (width > 768)
        if (eui::Texture* bg = textureLogoBg.get()) bg->SetDimensions(width, bg->height());
    eui::TweenPosition* slide = tweener.get();
    if (!slide) return;
    // Tall screens push the end further down by the extra half height plus 32. A full height of
    // 1400 gives a half of 700, so the end is -470 - (700 - 600 + 32) = -602. At exactly 600 the
    // other branch applies.
    if (half > 600.0f)
        slide->to = {kLogoEnd.x, kLogoEnd.y - (half - 600.0f + 32.0f), kLogoEnd.z};
    else
        slide->to = views->ConvertAnchorUIPos(eui::Anchor::Side::Bottom, kLogoEnd);
}

engine::Routine ConnectScene::LogoSlide() {
    LayoutLogoSlide();
    if (eui::TweenPosition* slide = tweener.get()) {
        slide->SetEnabled(true);
        slide->PlayForward();
    }
    // Waits 2.5 seconds although the tween's duration is 0.5, so the logo rests before the caller
    // goes on. The wait also runs when there is no tweener.
    co_await engine::WaitSeconds(kLogoSlideWait);
}

// ---- Text lines ----

void ConnectScene::SetInitLog(const std::string& text) {
    TitleLoading* loading = titleLoading.get();
    if (!loading) return;
    // Empty text means hide: the line and the loading display are switched off, and the empty text
    // is still stored below.
    if (text.empty()) {
        loading->isVisibleText(false);
        loading->isTitleLoadingShow(false);
    } else {
        loading->isVisibleText(true);
    }
    loading->SetLoadingText(text);
}

void ConnectScene::SetTitleLoading(const std::string& text) {
    TitleLoading* loading = titleLoading.get();
    if (!loading) return;
    loading->isVisibleText(true);
    const eui::Label* label = loading->lblLoading.get();
    // Compared before the new text is set, so repeating the same line adds no event.
    if (label && label->text() != text) engine::Trace::Event("connect.text", {{"text", text}});
    loading->SetLoadingText(text);
}

void ConnectScene::SetBottomLog(const std::string& text) {
    // Hides the logo picture to make way for the line; nothing in this method shows it again.
    if (textureLog) textureLog->gameObject()->SetActive(false);
    SetTitleLoading(text);
}

// Writes counts as text, such as "( 3/10 )" after the localized part. It differs from
// SetProgressBar, which moves the bar, by one capital letter. Nothing is divided, so a total of 0
// is harmless.
void ConnectScene::SetProgressbar(int current, int total) {
    // "{0}( {1}/{2} )": the text "6014", then the counts.
    SetTitleLoading(LocalizedString::GetString("6014") + "( " + std::to_string(current) + "/" +
                    std::to_string(total) + " )");
}

void ConnectScene::SetProgressBar(float value) {
    eui::ProgressBar* bar = _progressbar.get();
    if (!bar) return;
    // The template hides the bar, so every update makes sure it is visible. The value is passed on
    // without clamping.
    bar->gameObject()->SetActive(true);
    bar->SetValue(value);
}

// ---- Developer key A ----

engine::Routine ConnectScene::DeveloperSpines() {
    const WorldMapSetting* setting = AppManager::GetInstance()->GetWorldMapSetting();
    if (!setting) co_return;
    engine::GameObject* spines = gameObject()->Find("spines");
    // The holder is looked up first, so a later run reuses the node.
    if (!spines) spines = GameObject::Create("spines", gameObject());
    // The chapter-1 backgrounds, one a frame; the front layer is left out.
    const std::vector<WorldMapSpineInfo> list = setting->GetMainBgSpineList(setting->GetMainBgId(0));
    // The list is a local copy that lives in the routine's frame, so the entries stay valid across
    // the frame waits.
    for (const WorldMapSpineInfo& info : list) {
        // Entries whose name is not an asset key are skipped too. A skipped entry never reaches
        // the wait below and so costs no frame.
        if (info.type == WorldMapSpineInfo::Type::Front || !engine::io::IsAssetKey(info.spineName)) continue;
        GameObject* object = GameObject::Create(info.spineName, spines);
        object->AddComponent<engine::anim::SkeletonAnimation>(info.spineName);
        if (auto* renderer = object->GetComponent<engine::anim::MeshRenderer>())
            renderer->sortingOrder = info.sortingOrder;
        // Spreads the creation over several frames: four accepted backgrounds take four waits.
        co_await engine::WaitFrame();
    }
}

/*
 * Builds the object trees of the loading screens and the loading character in code and registers
 * them, together with the builders of the map views, in ViewTemplates. Small helpers create one
 * named child with its widget, size and place; the two screen builders arrange such children in
 * layers and add the screen's own component last. Object names are part of the contract, because
 * that component looks its parts up by name. Registration stores builders and builds nothing
 * itself.
 */
#include "app/AppTemplates.h"

#include <cstdio>
#include <string>

#include "app/LoadingPlaySpine.h"
#include "app/LoadingSceneFading.h"
#include "deco/DecorationMap.h"
#include "engine/anim/Renderer.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "events/EventWorldMap.h"
#include "ui/ViewTemplates.h"
#include "worldmap/Stage.h"
#include "worldmap/WorldMapScroll.h"

using engine::GameObject;
using engine::Vector3;
namespace eui = engine::ui;

namespace {

// Loading screens sit above every view and overlay of the view manager.
constexpr int kLoadingSortingOrder = 1500;
// The full screen with margin for any aspect, in UI units.
constexpr int kFullWidth = 960;
constexpr int kFullHeight = 1704;

// One child object carrying a widget of type T, placed and sized; optionally inactive.
template <class T>
T* Child(GameObject* parent, const std::string& name, int width, int height, Vector3 position = {},
         bool active = true) {
    // The object is switched off only after its widget is added and sized, so an inactive child is
    // already complete and whoever shows it later just has to activate it.
    GameObject* object = GameObject::Create(name, parent);
    object->SetLocalPosition(position);
    auto* widget = object->AddComponent<T>();
    widget->SetDimensions(width, height);
    if (!active) object->SetActive(false);
    return widget;
}

// The picture comes from the "Loading" atlas. Object name and sprite name are separate, so two
// layers can each hold a "Sprite_Loading" with its own picture: "loading_common" in one,
// "loading_tip_gif01" in the other.
eui::Sprite* SpriteChild(GameObject* parent, const std::string& name, const std::string& sprite, int width,
                         int height, Vector3 position = {}, bool active = true) {
    auto* widget = Child<eui::Sprite>(parent, name, width, height, position, active);
    widget->atlas = "Loading";
    widget->SetSpriteName(sprite);
    return widget;
}

// The object name doubles as the texture name, so renaming such a child also changes the picture
// it asks for. The child sits at its parent's origin; the character pictures are moved by their
// caller afterwards.
eui::Texture* TextureChild(GameObject* parent, const std::string& name, int width, int height,
                           engine::Color color, bool active = true) {
    auto* widget = Child<eui::Texture>(parent, name, width, height, {}, active);
    widget->SetTexture(name);
    widget->SetColor(color);
    return widget;
}

eui::Label* LabelChild(GameObject* parent, Vector3 position) {
    auto* label = Child<eui::Label>(parent, "Label_Loading", 400, 40, position);
    label->overflow = eui::Label::Overflow::ResizeFreely;
    label->depth = 5;
    return label;
}

// A layout or layer: an object with its own panel, so its alpha reaches every child.
GameObject* PanelChild(GameObject* parent, const std::string& name, int depth, bool active = true) {
    // The layers share the sorting order of the screen's root, so depth alone arranges them within
    // a screen: in the fading screen common is 1, item 2 and character 3.
    GameObject* object = GameObject::Create(name, parent);
    auto* panel = object->AddComponent<eui::Panel>();
    panel->depth = depth;
    panel->sortingOrder = kLoadingSortingOrder;
    if (!active) object->SetActive(false);
    return object;
}

// A full-screen layer that takes every touch while the screen is up.
void SwallowTouches(GameObject* object) {
    object->AddComponent<eui::BoxCollider>();
}

// Three layers lie over one touch-blocking background. The common and item layers start active and
// the character layer inactive; the numbered pictures inside the last two are inactive as well, so
// a fresh screen shows none of them.
GameObject* BuildLoadingSceneFading(GameObject* parent) {
    GameObject* root = GameObject::Create(LoadingSceneFading::kTemplateName, parent);
    root->AddComponent<eui::Panel>()->sortingOrder = kLoadingSortingOrder;

    eui::Texture* bg = TextureChild(root, "Loading_bg", kFullWidth, kFullHeight, {0.96f, 0.78f, 0.86f, 1.0f});
    SwallowTouches(bg->gameObject());

    GameObject* common = PanelChild(root, "Common_Loading", 1);
    TextureChild(common, "dimmedTexture", kFullWidth, kFullHeight, {0.0f, 0.0f, 0.0f, 1.0f});
    SpriteChild(common, "Sprite_Loading", "loading_common", 200, 60, {0.0f, -300.0f, 0.0f});

    GameObject* item = PanelChild(root, "Item_Loading", 2);
    GameObject* itemBg = GameObject::Create("Bg", item);
    TextureChild(itemBg, "bg_light", 640, 640, engine::Color::White());
    TextureChild(itemBg, "bg_light_fork", 640, 640, engine::Color::White());
    for (const char* spray : {"obj_spray", "obj_spray_4fork", "obj_spray_12fork"})
        SpriteChild(itemBg, spray, spray, 300, 300, {0.0f, 80.0f, 0.0f});
    SpriteChild(item, "Bg_etc", "loading_bg_etc", 640, 640, {}, false);
    // Makes Item_0 up to Item_(MAX_LOADING - 1), each with the sprite of the same number. Raising
    // the constant adds objects here, and the atlas then needs the matching loading_item sprites.
    for (int i = 0; i < LoadingSceneFading::MAX_LOADING; ++i) {
        const std::string name = "Item_" + std::to_string(i);
        SpriteChild(item, name, "loading_item_" + std::to_string(i), 360, 360, {0.0f, 80.0f, 0.0f}, false)
            ->depth = 2;
    }
    SpriteChild(item, "Sprite_Loading", "loading_tip_gif01", 160, 60, {0.0f, -300.0f, 0.0f})->depth = 3;
    LabelChild(item, {0.0f, -380.0f, 0.0f});

    GameObject* character = PanelChild(root, "CharacterLoading", 3, false);
    for (int i = 0; i < LoadingSceneFading::MAX_CHARACTER_LOADING; ++i) {
        eui::Texture* picture = TextureChild(character, "Texture_character" + std::to_string(i), 480, 560,
                                             engine::Color::White(), false);
        picture->gameObject()->SetLocalPosition({0.0f, 60.0f, 0.0f});
    }
    SpriteChild(character, "Sprite_Name", "txt_cat", 256, 64)->depth = 2;
    SpriteChild(character, "Sprite_Loading", "loading_tip_gif01", 160, 60, {0.0f, -300.0f, 0.0f})->depth = 3;
    LabelChild(character, {0.0f, -380.0f, 0.0f});

    // Parts are bound by name when the component wakes, so it comes last.
    root->AddComponent<LoadingSceneFading>()->fadeSpeed = 2.0f;
    return root;
}

// The dim layer has depth 0 and the front layer 20, which leaves depths free between them. The dim
// texture and the front layer start inactive; the touch collider sits on the dim object itself, so
// it goes on and off with it.
GameObject* BuildLoadingPlaySpine(GameObject* parent) {
    GameObject* root = GameObject::Create("LoadingPlaySpine", parent);
    root->AddComponent<eui::Panel>()->sortingOrder = kLoadingSortingOrder;

    GameObject* dimLayer = PanelChild(root, "Panel", 0);
    eui::Texture* dim =
        TextureChild(dimLayer, "texture", kFullWidth, kFullHeight, {0.0f, 0.0f, 0.0f, 1.0f}, false);
    SwallowTouches(dim->gameObject());

    GameObject* front = PanelChild(root, "PanelFront", 20, false);
    SpriteChild(front, "imgBg", "loading_mark_bg", 400, 120, {0.0f, -420.0f, 0.0f});
    for (int i = 1; i <= LoadingPlaySpine::MAX_LOADING_STEP; ++i) {
        char name[16];
        // Steps count from 1 and are written with two digits, as in imgStep_01; those ten
        // characters and the terminating zero fit the 16 bytes.
        std::snprintf(name, sizeof name, "imgStep_%02d", i);
        // The marks stand 60 units apart from x = -150 on: step 1 at -150, step 2 at -90, step 3
        // at -30.
        SpriteChild(front, name, name, 48, 48, {-150.0f + 60.0f * static_cast<float>(i - 1), -420.0f, 0.0f})
            ->depth = 1;
    }
    auto* label = Child<eui::Label>(front, "lblLoading", 200, 40, {0.0f, -480.0f, 0.0f}, false);
    label->overflow = eui::Label::Overflow::ResizeFreely;
    SpriteChild(front, "sprite_ani", "loading_sprite_ani", 120, 120, {0.0f, -330.0f, 0.0f})->depth = 2;
    GameObject::Create("anipos", front)->SetLocalPosition({0.0f, -330.0f, 0.0f});

    root->AddComponent<LoadingPlaySpine>();
    return root;
}

// The loading character: a sprite animation of the character's frames.
GameObject* BuildCharacterAni(GameObject* parent, const char* name) {
    GameObject* root = GameObject::Create(name, parent);
    auto* renderer = root->AddComponent<engine::anim::SpriteRenderer>();
    renderer->sprite = name;
    return root;
}

}  // namespace

void RegisterAppTemplates() {
    auto add = [](const char* name, ViewTemplates::Builder builder) {
        if (!ViewTemplates::Has(name)) ViewTemplates::Register(name, std::move(builder));
    };
    add(LoadingSceneFading::kTemplateName, BuildLoadingSceneFading);
    add(LoadingPlaySpine::kResourceName, BuildLoadingPlaySpine);
    // A registered builder receives just the parent, so the lambda supplies the name, which serves
    // as template name, object name and sprite alike.
    add("characterAni", [](GameObject* parent) { return BuildCharacterAni(parent, "characterAni"); });
    add("characterAni_Decoration",
        [](GameObject* parent) { return BuildCharacterAni(parent, "characterAni_Decoration"); });
    add(WorldMapScroll::kTemplateName, WorldMapScroll::BuildTemplate);
    add(Stage::kTemplateName, Stage::BuildTemplate);
    add(DecorationMap::kTemplateName, DecorationMap::BuildTemplate);
    add(EventWorldMap::kTemplateName, EventWorldMap::BuildTemplate);
}

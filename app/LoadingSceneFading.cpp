/*
 * Builds a full-screen curtain, picks its random contents once on waking, and then drives one
 * alpha value from frame to frame. The caller picks a layout with SetLoadingType and then starts a
 * fade with BeginFade; Update moves _alpha, ApplyAlpha writes it to the parts of the current
 * layout, and a finished fade leads to its event. The layout type steers the fading, the tip
 * picture and the trace alike, so it has to be set before the fade begins. Template parts that are
 * not found leave empty references, and the steps that need them are skipped.
 */
#include "app/LoadingSceneFading.h"

#include <algorithm>
#include <array>

#include "app/SceneManager.h"
#include "core/LocalData.h"
#include "engine/anim/Renderer.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "events/EventSkinData.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedString.h"

using engine::GameObject;
using engine::Ref;

namespace {

// The labels' text id ("Loading").
constexpr const char* kLoadingTextId = "346";
// Float sums of the frame step land a hair short of whole values.
constexpr float kAlphaEpsilon = 1e-4f;

// A missing root, object or component all end as an empty reference, so callers need one test for
// the three cases.
template <class T>
Ref<T> Part(GameObject* root, std::string_view path) {
    GameObject* object = root ? root->Find(path) : nullptr;
    return Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

void Show(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->SetActive(active);
}

template <class T>
void ShowPart(const Ref<T>& part, bool active) {
    if (T* p = part.get()) p->gameObject()->SetActive(active);
}

}  // namespace

// A negative value turns into a huge size_t, so the single bound test covers both sides: 2 gives
// "Item", while 4 and -1 give an empty view.
std::string_view LoadingTypeName(LoadingType type) {
    static constexpr std::array<std::string_view, 4> kNames{"None", "Normal", "Item", "Character"};
    const auto i = static_cast<size_t>(type);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

// ---- Creation ----

void LoadingSceneFading::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    FindParts();
    PrepareCharacters();
    const std::string loading = LocalizedString::GetString(kLoadingTextId);
    if (engine::ui::Label* label = m_label_loading_item.get()) label->SetText(loading);
    if (engine::ui::Label* label = m_label_loading_cha.get()) label->SetText(loading);
    LanguageManager::SetListItemLocallize(gameObject());
    ChoiceItemLoading();
    ChoiceCharacterLoading();
    Show(m_common_loading, false);
}

void LoadingSceneFading::FindParts() {
    GameObject* root = gameObject();
    auto object = [root](Ref<GameObject>& field, std::string_view path) {
        if (!field) field = Ref<GameObject>(root->Find(path));
    };
    auto part = [root]<class T>(Ref<T>& field, std::string_view path) {
        if (!field) field = Part<T>(root, path);
    };
    object(m_common_loading, "Common_Loading");
    part(m_common_sprite_loading, "Common_Loading/Sprite_Loading");
    part(common_widget, "Common_Loading");
    // The same object as m_common_loading, so the character made under it is shown and hidden with
    // the layout.
    object(m_aniPos, "Common_Loading");
    part(m_common_bg, "Common_Loading/dimmedTexture");
    object(m_tr_item, "Item_Loading");
    object(m_tr_bg, "Loading_bg");
    object(m_tr_item_bg, "Item_Loading/Bg");
    object(m_tr_item_bg_etc, "Item_Loading/Bg_etc");
    object(m_spray_common, "Item_Loading/Bg/obj_spray");
    object(m_spray_fork4, "Item_Loading/Bg/obj_spray_4fork");
    object(m_spray_fork12, "Item_Loading/Bg/obj_spray_12fork");
    part(m_main_bg, "Loading_bg");
    part(m_item_bg_light, "Item_Loading/Bg/bg_light");
    part(m_item_bg_lightfork, "Item_Loading/Bg/bg_light_fork");
    part(m_item_sprite_Loading, "Item_Loading/Sprite_Loading");
    part(m_label_loading_item, "Item_Loading/Label_Loading");
    part(item_widget, "Item_Loading");
    object(m_character_loading, "CharacterLoading");
    part(m_sprite_name, "CharacterLoading/Sprite_Name");
    part(m_img_loading_character, "CharacterLoading/Sprite_Loading");
    part(character_widget, "CharacterLoading");
    part(m_label_loading_cha, "CharacterLoading/Label_Loading");
}

void LoadingSceneFading::PrepareCharacters() {
    std::erase_if(m_character_list, [](const Ref<engine::ui::Texture>& t) { return !t; });
    if (m_character_list.size() != static_cast<size_t>(MAX_CHARACTER_LOADING)) {
        m_character_list.clear();
        for (int i = 0; i < MAX_CHARACTER_LOADING; ++i)
            if (auto picture = Part<engine::ui::Texture>(
                    gameObject(), "CharacterLoading/Texture_character" + std::to_string(i)))
                m_character_list.push_back(picture);
    }
    for (const auto& picture : m_character_list)
        ShowPart(picture, false);
}

// Lights and sprays are hidden first, since the switch only turns on the ones the chosen tip
// needs.
void LoadingSceneFading::ChoiceItemLoading() {
    ShowPart(m_item_bg_light, false);
    ShowPart(m_item_bg_lightfork, false);
    Show(m_spray_common, false);
    Show(m_spray_fork4, false);
    Show(m_spray_fork12, false);
    random_index = engine::World::Current().random().Range(0, MAX_LOADING);
    m_choice_loading = {};
    if (GameObject* item = m_tr_item.get()) {
        m_choice_loading = Ref<GameObject>(item->Find("Item_" + std::to_string(random_index)));
        Show(m_choice_loading, true);
    }
    // Tip 8 swaps the whole background; the lights and sprays are children of Bg and vanish with
    // it. Tips 7 and 6 pair their own spray with the fork light, and the rest share the common
    // pair.
    switch (random_index) {
        case 8:
            Show(m_tr_item_bg, false);
            Show(m_tr_item_bg_etc, true);
            break;
        case 7:
            Show(m_spray_fork4, true);
            ShowPart(m_item_bg_lightfork, true);
            break;
        case 6:
            Show(m_spray_fork12, true);
            ShowPart(m_item_bg_lightfork, true);
            break;
        default:
            Show(m_spray_common, true);
            ShowPart(m_item_bg_light, true);
            break;
    }
}

void LoadingSceneFading::ChoiceCharacterLoading() {
    // The number indexes the two name-plate tables directly, so it must stay from 0 to 4; only the
    // picture list, which can be shorter, is tested. Drawing 1 gives the plate "txt_bear" at y
    // 417.
    character_random_index = engine::World::Current().random().Range(0, MAX_CHARACTER_LOADING);
    const auto index = static_cast<size_t>(character_random_index);
    if (index < m_character_list.size()) ShowPart(m_character_list[index], true);
    if (engine::ui::Sprite* plate = m_sprite_name.get()) {
        plate->SetSpriteName("txt_" + std::string(kCharacterNames[index]));
        plate->gameObject()->SetLocalPosition({0.0f, kNamePlateY[index], 0.0f});
        // Sized to its pixels: the plates' art is 256 x 64.
        plate->SetDimensions(256, 64);
    }
}

// ---- Layout ----

void LoadingSceneFading::SetLoadingType(LoadingType type, bool isDecoLoading) {
    m_loading_type = type;
    _isDecoLoading = isDecoLoading;
    switch (type) {
        case LoadingType::Character:
            Show(m_character_loading, true);
            Show(m_common_loading, false);
            Show(m_tr_item, false);
            break;
        case LoadingType::Item:
            Show(m_common_loading, false);
            break;
        case LoadingType::Normal:
            // The character is made only while there is none, so a later Normal call keeps the
            // first one, whatever decoration flag it passes.
            if (!m_sprite_render) {
                const EventSkinData* skin = LocalData::eventSkinData.get();
                if (skin && skin->isSkinEventOpen())
                    if (engine::ui::Texture* bg = m_common_bg.get()) bg->SetColor(m_common_bg_color);
                MakeCharacterAnimation();
            }
            Show(m_common_loading, true);
            Show(m_tr_bg, false);
            Show(m_tr_item, false);
            break;
        case LoadingType::None:
            break;
    }
}

void LoadingSceneFading::MakeCharacterAnimation() {
    GameObject* parent = m_aniPos.get();
    if (!parent) return;
    GameObject* made = SceneManager::LoadObject(_isDecoLoading ? "characterAni_Decoration" : "characterAni");
    if (!made) return;
    made->SetParent(parent, false);
    made->SetLayer(kCharacterLayer);
    made->SetLocalPosition(engine::Vector3::Zero());
    made->SetLocalScale({90.0f, 90.0f, 0.0f});
    m_sprite_render =
        Ref<engine::anim::SpriteRenderer>(made->GetComponentInChildren<engine::anim::SpriteRenderer>());
}

// ---- Fading ----

float LoadingSceneFading::BeginFade(int direction) {
    if (m_loading_type == LoadingType::Normal) Show(m_common_loading, true);
    // A new fade starts from its own end even if another is still running: fading out at alpha 0.4
    // jumps to 1 first.
    if (direction == -1) _alpha = 1.0f;
    if (direction == 1) _alpha = 0.0f;
    // Written at once, so the old alpha does not stay on the parts until the next Update.
    ApplyAlpha();
    fadeDir = direction;
    _fading = true;
    if (direction == 1) Trace("loading.open");
    return fadeSpeed;
}

void LoadingSceneFading::Update() {
    if (_fading) {
        // With fadeSpeed 2 and a 0.1 s frame, each step is 0.2, so a fade in takes five frames.
        _alpha += static_cast<float>(fadeDir) * fadeSpeed * engine::Time::deltaTime();
        // Steps like these could sum to 0.99999; the margin lets that count as done instead of
        // costing another frame.
        if (_alpha >= 1.0f - kAlphaEpsilon) {
            _fading = false;
            // Subscribers are counted at this moment: with none, the wait is not even started, so
            // a subscription made after the fade in has ended gets no event from it.
            if (OnCompleteLoadingStep1.size() > 0) StartCoroutine(RaiseStep1Later());
        } else if (_alpha <= kAlphaEpsilon) {
            _fading = false;
            Trace("loading.closed");
            if (OnCompleteLoadingStep2.size() > 0) OnCompleteLoadingStep2.Raise();
        }
    }
    _alpha = std::clamp(_alpha, 0.0f, 1.0f);
    if (!_fading) {
        // A finished fade lands exactly on its end.
        if (_alpha >= 1.0f - kAlphaEpsilon) _alpha = 1.0f;
        if (_alpha <= kAlphaEpsilon) _alpha = 0.0f;
    }
    // Runs even when no fade is active, so a layout chosen later also gets the current alpha.
    ApplyAlpha();
}

// The fade out is not started here; that is left to whoever receives the event.
engine::Routine LoadingSceneFading::RaiseStep1Later() {
    co_await engine::WaitSeconds(kShownSeconds);
    OnCompleteLoadingStep1.Raise();
}

void LoadingSceneFading::ApplyAlpha() {
    switch (m_loading_type) {
        case LoadingType::Item:
        case LoadingType::Character: {
            // Loading_bg lies outside both layout panels, so it needs the alpha separately.
            if (engine::ui::Texture* bg = m_main_bg.get()) bg->SetAlpha(_alpha);
            const Ref<engine::ui::Panel>& layout =
                m_loading_type == LoadingType::Item ? item_widget : character_widget;
            if (engine::ui::Panel* panel = layout.get()) panel->SetAlpha(_alpha);
            break;
        }
        case LoadingType::Normal:
            if (engine::ui::Panel* panel = common_widget.get()) panel->SetAlpha(_alpha);
            // The character has a renderer of its own, so its colour gets the alpha in addition to
            // the panel.
            if (engine::anim::SpriteRenderer* renderer = m_sprite_render.get()) renderer->color.a = _alpha;
            break;
        case LoadingType::None:
            break;
    }
}

// ---- Tip picture ----

void LoadingSceneFading::LateUpdate() {
    if (m_loading_type != LoadingType::Item && m_loading_type != LoadingType::Character) return;
    // Wrapped before use: after picture 4 the counter stands at 5 and returns to 1 here, so the
    // names run from "loading_tip_gif01" to "loading_tip_gif04".
    if (aniNum > 4) aniNum = 1;
    frameTime += engine::Time::deltaTime();
    if (frameTime < kPictureFrameSeconds - kAlphaEpsilon) return;
    // The time beyond the limit is dropped, not carried over: with 0.1 s frames the picture
    // changes every 0.3 s, not every 0.28 s.
    frameTime = 0.0f;
    const Ref<engine::ui::Sprite>& picture =
        m_loading_type == LoadingType::Item ? m_item_sprite_Loading : m_img_loading_character;
    if (engine::ui::Sprite* sprite = picture.get())
        sprite->SetSpriteName("loading_tip_gif0" + std::to_string(aniNum));
    ++aniNum;
}

// ---- Scene-loading flag ----

void LoadingSceneFading::OnEnable() {
    LocalData::SetSceneLoading(true);
}

void LoadingSceneFading::OnDisable() {
    LocalData::SetSceneLoading(false);
}

void LoadingSceneFading::Trace(std::string_view event) const {
    // Tip and character are both drawn in Awake, so both numbers are reported in every layout,
    // used or not. The curtain has no star count; the null keeps the field set equal to that of
    // LoadingPlaySpine.
    engine::Trace::Event(event, {{"screen", kTemplateName},
                                 {"layout", LoadingTypeName(m_loading_type)},
                                 {"tip", random_index},
                                 {"character", character_random_index},
                                 {"stars", nullptr}});
}

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace engine::ui {
class Label;
class Panel;
class Sprite;
class Texture;
}  // namespace engine::ui
namespace engine::anim {
class SpriteRenderer;
}

// Layout of the fading curtain.
enum class LoadingType : int {
    None = 0,
    Normal = 1,
    Item = 2,
    Character = 3,
};
std::string_view LoadingTypeName(LoadingType type);

// The fading curtain: a full-screen layer that fades in, stays at least 1.5 s, and fades out,
// in three layouts: Normal (an animated character), Item (one of nine item tips, chosen at
// random) and Character (one of five characters with its name plate, chosen at random). Its
// user subscribes to the two moments: fully shown for 1.5 s (OnCompleteLoadingStep1) and fully
// faded out (OnCompleteLoadingStep2), and destroys it after the second. It is kept across scene
// loads and sets the client state's scene-loading flag while enabled.
//
// The template "LoadingSceneFading" (AppTemplates): "Loading_bg" (full-screen, swallows
// touches), "Common_Loading" ("Sprite_Loading", "dimmedTexture"), "Item_Loading" ("Bg" with
// "bg_light", "bg_light_fork", "obj_spray", "obj_spray_4fork", "obj_spray_12fork"; "Bg_etc",
// "Sprite_Loading", "Label_Loading", "Item_0" to "Item_8") and "CharacterLoading"
// ("Sprite_Loading", "Label_Loading", "Texture_character0" to "4", the name plate
// "Sprite_Name"). The layouts fade through their panels, whose alpha reaches every child.
//
// Trace: "loading.open" when it starts fading in, "loading.closed" when it has faded out, both
// {screen, layout, tip, character, stars}.
class LoadingSceneFading : public engine::Component {
public:
    static constexpr int MAX_LOADING = 9;
    static constexpr int MAX_CHARACTER_LOADING = 5;
    static constexpr const char* kTemplateName = "LoadingSceneFading";
    // Seconds the curtain stays fully shown before its step-1 event.
    static constexpr float kShownSeconds = 1.5f;
    // Seconds per frame of the tip picture animation.
    static constexpr float kPictureFrameSeconds = 0.28f;
    // The layer of the character animation.
    static constexpr int kCharacterLayer = 9;
    // The name plates' y per character (x is 0).
    static constexpr float kNamePlateY[MAX_CHARACTER_LOADING] = {368.0f, 417.0f, 363.0f, 417.0f, 360.0f};
    // The characters' name words: the name plate shows "txt_" + the word.
    static constexpr std::string_view kCharacterNames[MAX_CHARACTER_LOADING] = {"cat", "bear", "rabbit",
                                                                                "owl", "fox"};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

    // Chooses the layout and the decoration flag (which character animation Normal makes).
    void SetLoadingType(LoadingType type, bool isDecoLoading);
    // Starts a fade: +1 in (from alpha 0), -1 out (from alpha 1), other values keep the alpha.
    // Returns the fade speed.
    float BeginFade(int direction);

    float alpha() const { return _alpha; }
    bool fading() const { return _fading; }

    engine::Event<> OnCompleteLoadingStep1;
    engine::Event<> OnCompleteLoadingStep2;

    LoadingType m_loading_type = LoadingType::None;
    std::string fadeoutTexture;
    // Alpha change per second.
    float fadeSpeed = 0.01f;
    float _alpha = 1.0f;
    int32_t fadeDir = -1;
    bool _fading = false;
    bool _isDecoLoading = false;
    engine::Ref<engine::GameObject> m_common_loading;
    engine::Ref<engine::ui::Sprite> m_common_sprite_loading;
    engine::Ref<engine::anim::SpriteRenderer> m_sprite_render;
    engine::Ref<engine::ui::Panel> common_widget;
    engine::Ref<engine::GameObject> m_aniPos;
    engine::Color m_common_bg_color{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<engine::ui::Texture> m_common_bg;
    engine::Ref<engine::GameObject> m_tr_item;
    engine::Ref<engine::GameObject> m_tr_bg;
    engine::Ref<engine::GameObject> m_tr_item_bg;
    engine::Ref<engine::GameObject> m_tr_item_bg_etc;
    engine::Ref<engine::GameObject> m_spray_common;
    engine::Ref<engine::GameObject> m_spray_fork4;
    engine::Ref<engine::GameObject> m_spray_fork12;
    engine::Ref<engine::ui::Texture> m_main_bg;
    engine::Ref<engine::ui::Texture> m_item_bg_light;
    engine::Ref<engine::ui::Texture> m_item_bg_lightfork;
    engine::Ref<engine::ui::Sprite> m_item_sprite_Loading;
    engine::Ref<engine::ui::Label> m_label_loading_item;
    engine::Ref<engine::GameObject> m_choice_loading;
    int32_t random_index = 0;
    engine::Ref<engine::ui::Panel> item_widget;
    engine::Ref<engine::GameObject> m_character_loading;
    engine::Ref<engine::ui::Sprite> m_sprite_name;
    engine::Ref<engine::ui::Sprite> m_img_loading_character;
    engine::Ref<engine::ui::Panel> character_widget;
    engine::Ref<engine::ui::Label> m_label_loading_cha;
    std::vector<engine::Ref<engine::ui::Texture>> m_character_list;
    int32_t character_random_index = 0;
    int32_t aniNum = 1;
    float frameTime = 0.0f;

private:
    void FindParts();
    void PrepareCharacters();
    void ChoiceItemLoading();
    void ChoiceCharacterLoading();
    void MakeCharacterAnimation();
    void ApplyAlpha();
    void Trace(std::string_view event) const;
    engine::Routine RaiseStep1Later();
};

/*
 * Builds the moving decoration of a popup frame and keeps it sorted with the view on top.
 * AutoSetting must come first, because the size and the background it stores decide which effects
 * are made and what they attach to. SetEffect then creates or reuses the wave and the bubble, and
 * SetUpsidePerEffect needs that wave to find the bones its particles follow. LateUpdate moves
 * those particles, and Hide clears the bubble and particle state so that the next show builds them
 * again. Objects are made through a replaceable set of functions shared by all frames.
 */
#include "ui/PopupFrame.h"

#include "core/LocalData.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/SpriteAtlas.h"
#include "events/EventSkinData.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* kWaveAsset = "popup_01";
constexpr const char* kWaveAnimation = "idle_01";
constexpr const char* kMediumBubble = "popup_medium";
constexpr const char* kSmallBubble = "popup_small";
constexpr const char* kUpsideParticle = "popup_upside_par";
// The index of a name here is also its slot in _boneFx and _upside_par, so the three arrays must
// keep the same length and order.
constexpr std::array<const char*, 3> kBoneNames{"fx_01", "fx_02", "fx_03"};

// The decoration's stand-ins draw with a tinted material, as the frame's effects do, so a fade of
// the popup reaches them.
template <class R>
R* AddTintedRenderer(engine::GameObject* object, const std::string& name) {
    // A renderer already on the object is reused, so it does not end up with two. The material is
    // new on each call, so tinting one effect leaves the others as they are.
    R* renderer = object->GetComponent<R>();
    if (!renderer) renderer = object->AddComponent<R>();
    auto material = std::make_shared<engine::anim::Material>(name, "Particles/Alpha Blended");
    material->SetColor("_TintColor", engine::Color::White());
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

PopupFrame::Services DefaultServices() {
    PopupFrame::Services s;
    s.loadSpineObject = [](const std::string& asset, engine::GameObject* parent) {
        engine::GameObject* object = engine::GameObject::Create(asset, parent);
        object->AddComponent<engine::anim::SkeletonAnimation>(asset)->Initialize(true);
        AddTintedRenderer<engine::anim::MeshRenderer>(object, asset);
        return object;
    };
    s.loadEffectObject = [](const std::string& effect, engine::GameObject* parent) {
        engine::GameObject* object = engine::GameObject::Create(effect, parent);
        AddTintedRenderer<engine::anim::ParticleSystemRenderer>(object, effect);
        return object;
    };
    s.playEffect = [](const std::string& effect, engine::GameObject* parent, engine::Vector3 worldPosition,
                      const std::string& sortingLayer, int sortingOrder) {
        engine::GameObject* object = engine::GameObject::Create(effect, parent);
        object->SetPosition(worldPosition);
        auto* renderer = AddTintedRenderer<engine::anim::ParticleSystemRenderer>(object, effect);
        renderer->sortingLayerName = sortingLayer;
        renderer->sortingOrder = sortingOrder;
        return object;
    };
    // With this default no device counts as low quality, so the particles are left out for small
    // frames only.
    s.isLowQualityDevice = [] { return false; };
    s.atlasHasSprite = [](const std::string& atlas, const std::string& sprite) {
        return engine::ui::SpriteAtlas::Has(atlas, sprite);
    };
    return s;
}

}  // namespace

// The set is built on first use and returned by reference, so replacing a member changes it for
// every frame from then on.
PopupFrame::Services& PopupFrame::services() {
    static Services s = DefaultServices();
    return s;
}

void PopupFrame::ResetServices() {
    services() = DefaultServices();
}

// Gives null both when the child is missing and when it has no Sprite, so callers need a single
// check.
engine::ui::Sprite* PopupFrame::FindSprite(const char* name) const {
    engine::GameObject* child = gameObject()->Find(name);
    return child ? child->GetComponent<engine::ui::Sprite>() : nullptr;
}

void PopupFrame::AutoSetting(SizeType size, engine::ui::Panel* root) {
    sizeType = size;
    rootPanel = engine::Ref<engine::ui::Panel>(root);
    switch (size) {
        case SizeType::Big:
            AutoSettingBigSize();
            break;
        case SizeType::Medium:
            AutoSettingMediumSize();
            break;
        case SizeType::Small:
            AutoSettingSmallSize();
            break;
    }
}

void PopupFrame::AutoSettingBigSize() {
    imgBg = engine::Ref<engine::ui::Sprite>(FindSprite("imgBg"));
    // SetMediumSizeEffect raises the wave by this local offset, and LateUpdate adds it again for
    // the particles.
    spineOffset = engine::Vector3(0.0f, 92.4f, 0.0f);
}

void PopupFrame::AutoSettingMediumSize() {
    imgBg = engine::Ref<engine::ui::Sprite>(FindSprite("imgBg"));
    spineOffset = engine::Vector3::Zero();
}

// spineOffset is left alone here, as small frames have no wave to shift.
void PopupFrame::AutoSettingSmallSize() {
    imgBg = engine::Ref<engine::ui::Sprite>(FindSprite("imgBg"));
}

// Call it after AutoSetting, because it switches imgBg off when the skin's sprite is used. Without
// the event sprite or with false it returns early, and skinEvent and both active states stay as
// they were.
void PopupFrame::SetEventFrame(bool isSkinEvent) {
    imgBg_Event = engine::Ref<engine::ui::Sprite>(FindSprite("imgBg_event"));
    engine::ui::Sprite* eventBg = imgBg_Event.get();
    if (!eventBg || !isSkinEvent) return;
    const std::string code = LocalData::eventSkinData ? LocalData::eventSkinData->GetCode() : std::string();
    // The name is set before the atlas is asked, as the check reads it back from the sprite. A
    // code of "abc" gives "eventFrame_abc"; if the atlas has it, the event sprite is shown and
    // imgBg hidden, otherwise the reverse.
    eventBg->SetSpriteName("eventFrame_" + code);
    skinEvent = services().atlasHasSprite(eventBg->GetAtlas(), eventBg->spriteName);
    if (engine::ui::Sprite* bg = imgBg.get()) bg->gameObject()->SetActive(!skinEvent);
    eventBg->gameObject()->SetActive(skinEvent);
}

void PopupFrame::SetCommonPopupBgSprite(CommonPopupBgType type) {
    if (engine::ui::Sprite* bg = imgBg.get())
        bg->SetSpriteName(type == CommonPopupBgType::OrangeBg ? "popup_bg_01" : "L_popup_bg_04");
}

void PopupFrame::SetEffect() {
    for (engine::Ref<engine::ui::Widget>* dummy : {&dummyDepth_0, &dummyDepth_1, &dummyDepth_2})
        if (engine::ui::Widget* widget = dummy->get()) widget->gameObject()->SetActive(true);
    if (sizeType == SizeType::Small) {
        SetSmallSizeEffect();
    } else {
        // Big frames take this path too; they differ from medium ones by spineOffset alone.
        SetMediumSizeEffect();
    }
}

// Effects must attach to the background that is showing, so the event sprite counts only once
// SetEventFrame has found its picture.
engine::ui::Widget* PopupFrame::EffectTarget() const {
    if (skinEvent && imgBg_Event) return imgBg_Event.get();
    return imgBg.get();
}

int PopupFrame::RootSortingOrder() const {
    return rootPanel ? rootPanel->sortingOrder : 0;
}

// Falls back to this frame's own root panel when there is no manager, no top view or no panel on
// it, and to 0 when the frame has none either.
int PopupFrame::TopViewSortingOrder() const {
    UIManager* manager = UIManager::PeekInstance();
    UIPnlView* top = manager ? manager->GetTopViewPanel() : nullptr;
    if (top && top->rootPanel) return top->rootPanel->sortingOrder;
    return RootSortingOrder();
}

void PopupFrame::AddModifier(engine::GameObject* effect, engine::ui::Widget* target, int sortingOrder) {
    auto* modifier = effect->AddComponent<RenderQueueModifier>();
    modifier->target = engine::Ref<engine::ui::Widget>(target);
    modifier->type = RenderQueueModifier::RenderType::FRONT;
    modifier->sortingOrder = sortingOrder;
}

// The order goes to the modifier as well as the renderers, because UpdateEffectRendererQueue later
// reads it back from the modifier.
void PopupFrame::SortEffect(engine::GameObject* effect, int sortingOrder) {
    if (!effect) return;
    if (auto* modifier = effect->GetComponent<RenderQueueModifier>()) modifier->sortingOrder = sortingOrder;
    for (engine::anim::Renderer* renderer : effect->GetComponentsInChildren<engine::anim::Renderer>(true)) {
        renderer->sortingLayerName = std::string(engine::ui::Panel::kUiLayer);
        renderer->sortingOrder = sortingOrder;
    }
}

// There are three cases. Without a wave, both wave and bubble are made; with a wave but no bubble,
// as after Hide, the animation restarts and a new bubble is made; with both present they are only
// sorted again.
void PopupFrame::SetMediumSizeEffect() {
    engine::ui::Widget* target = EffectTarget();
    const Services& s = services();
    if (!_popupWaveAnimation) {
        engine::GameObject* wave = s.loadSpineObject ? s.loadSpineObject(kWaveAsset, gameObject()) : nullptr;
        auto* animation = wave ? wave->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
        // The offset is added just once, when the wave is created. Adding it on reuse would lift
        // the wave by another 92.4 at each show of a big frame.
        if (wave) wave->SetLocalPosition(wave->localPosition() + spineOffset);
        if (animation) {
            _popupWaveAnimation = engine::Ref<engine::anim::SkeletonAnimation>(animation);
            AddModifier(wave, target, RootSortingOrder());
            animation->state().SetAnimation(0, kWaveAnimation, true);
            // The bubble is made only after the wave has its animation, so a wave that fails to
            // load leaves the frame without either.
            if (!_popupBubble && s.loadEffectObject)
                _popupBubble =
                    engine::Ref<engine::GameObject>(s.loadEffectObject(kMediumBubble, gameObject()));
            if (engine::GameObject* bubble = _popupBubble.get()) {
                bubble->SetLocalPosition(engine::Vector3::Zero());
                AddModifier(bubble, target, RootSortingOrder());
            }
        }
    } else if (!_popupBubble) {
        _popupWaveAnimation->state().SetAnimation(0, kWaveAnimation, true);
        if (s.loadEffectObject)
            _popupBubble = engine::Ref<engine::GameObject>(s.loadEffectObject(kMediumBubble, gameObject()));
        if (engine::GameObject* bubble = _popupBubble.get()) {
            bubble->SetLocalPosition(engine::Vector3::Zero());
            AddModifier(bubble, target, RootSortingOrder());
        }
    }
    // The modifiers start with the root panel's order, and this replaces it with the top view's.
    const int order = TopViewSortingOrder();
    if (_popupWaveAnimation) SortEffect(_popupWaveAnimation->gameObject(), order);
    SortEffect(_popupBubble.get(), order);
}

void PopupFrame::SetSmallSizeEffect() {
    const Services& s = services();
    if (!_popupBubble) {
        engine::GameObject* bubble =
            s.loadEffectObject ? s.loadEffectObject(kSmallBubble, gameObject()) : nullptr;
        if (bubble) {
            bubble->SetPosition(engine::Vector3::Zero());
            AddModifier(bubble, imgBg.get(), RootSortingOrder());
            _popupBubble = engine::Ref<engine::GameObject>(bubble);
        }
    } else {
        // A bubble that is still held is switched on again instead of being loaded twice.
        _popupBubble->SetActive(true);
    }
    SortEffect(_popupBubble.get(), TopViewSortingOrder());
}

// Applies the order each modifier already holds and does not look up the top view again; the root
// panel's order serves when there is no modifier.
void PopupFrame::UpdateEffectRendererQueue() {
    if (sizeType == SizeType::Small) return;
    if (_popupWaveAnimation) {
        auto* modifier = _popupWaveAnimation->gameObject()->GetComponent<RenderQueueModifier>();
        SortEffect(_popupWaveAnimation->gameObject(), modifier ? modifier->sortingOrder : RootSortingOrder());
    }
    if (engine::GameObject* bubble = _popupBubble.get()) {
        auto* modifier = bubble->GetComponent<RenderQueueModifier>();
        SortEffect(bubble, modifier ? modifier->sortingOrder : RootSortingOrder());
    }
}

// Does nothing until SetEffect has made a wave with bones. It can be called again: filled slots
// are skipped, so a bone never gets a second particle.
void PopupFrame::SetUpsidePerEffect() {
    const Services& s = services();
    if ((s.isLowQualityDevice && s.isLowQualityDevice()) || sizeType == SizeType::Small) return;
    if (!_boneFx[0].empty() && !_boneFx[1].empty() && !_boneFx[2].empty()) return;
    // This is the offset as a world point, so it includes the frame's position at this moment;
    // LateUpdate subtracts the position again.
    _upsideOffset = gameObject()->TransformPoint(spineOffset);
    engine::anim::SkeletonAnimation* wave = _popupWaveAnimation.get();
    if (!wave || wave->skeleton().bones().empty()) return;
    for (const engine::anim::Bone& bone : wave->skeleton().bones()) {
        for (size_t i = 0; i < kBoneNames.size(); ++i) {
            if (!_boneFx[i].empty() || bone.name != kBoneNames[i]) continue;
            // The slot is taken by the first bone of that name, even if no particle can be started
            // for it.
            _boneFx[i] = bone.name;
            if (s.playEffect)
                _upside_par[i] = engine::Ref<engine::GameObject>(
                    s.playEffect(kUpsideParticle, gameObject(), engine::Vector3::Zero(),
                                 std::string(engine::ui::Panel::kUiLayer), RootSortingOrder() + 1));
        }
    }
}

// Runs after the frame's updates, and skips slots without a particle or a bone. A wave that is
// disabled or hidden leaves the particles where they are.
void PopupFrame::LateUpdate() {
    const Services& s = services();
    if ((s.isLowQualityDevice && s.isLowQualityDevice()) || sizeType == SizeType::Small) return;
    engine::anim::SkeletonAnimation* wave = _popupWaveAnimation.get();
    if (!wave || !wave->enabled() || !wave->gameObject()->activeInHierarchy()) return;
    for (size_t i = 0; i < _boneFx.size(); ++i) {
        engine::GameObject* particle = _upside_par[i].get();
        const engine::anim::Bone* bone = _boneFx[i].empty() ? nullptr : wave->skeleton().FindBone(_boneFx[i]);
        if (!particle || !bone) continue;
        // The bone position is taken relative to the frame, not to the wave object that was
        // shifted, so the shift is added here. For an unscaled, unrotated big frame at (0, 10, 0),
        // _upsideOffset is (0, 102.4, 0), and subtracting the position leaves (0, 92.4, 0).
        particle->SetPosition(bone->GetWorldPosition(*gameObject()) + _upsideOffset -
                              gameObject()->position());
    }
}

// Clearing the references is what makes the next SetEffect build a new bubble.
void PopupFrame::Hide() {
    if (engine::GameObject* bubble = _popupBubble.get()) engine::Destroy(bubble);
    _popupBubble = {};
    for (size_t i = 0; i < _upside_par.size(); ++i) {
        if (engine::GameObject* particle = _upside_par[i].get()) engine::Destroy(particle);
        _upside_par[i] = {};
        // The names must be cleared with the particles; if all three stayed set,
        // SetUpsidePerEffect would return early and start none at the next show.
        _boneFx[i].clear();
    }
}

void PopupFrame::SetPosHeight(int y, int height) {
    engine::ui::Sprite* bg = imgBg.get();
    if (!bg) return;
    bg->SetHeight(height);
    bg->gameObject()->SetLocalPosition(engine::Vector3(0.0f, static_cast<float>(y), 0.0f));
}

engine::GameObject* PopupFrame::upsideParticle(int index) const {
    // The range is checked before the cast, since -1 would become a huge index; -1 and 3 both give
    // null.
    return index >= 0 && index < 3 ? _upside_par[static_cast<size_t>(index)].get() : nullptr;
}

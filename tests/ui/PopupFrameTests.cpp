/*
 * Checks what a popup frame loads, shows and keeps, and how render queues and fading reach the
 * materials of its effects. The fixture wraps the frame's loading services so that each loaded
 * asset name is recorded in order, then builds a view with a panel and a frame below it. Tests
 * call AutoSetting first, which sets the size and the panel, and SetEffect after it to create the
 * effects. Changes made by components, such as a new queue or a fade, are checked after the world
 * has run a frame.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Renderer.h"
#include "engine/scene/World.h"
#include "ui/AnimatedAlphaEffect.h"
#include "ui/AnimatedAlphaPopup.h"
#include "ui/PopupFrame.h"
#include "ui/RenderQ.h"
#include "ui/RenderQueueModifier.h"

namespace {

class PopupFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        PopupFrame::Services& s = PopupFrame::services();
        // The default is copied before the slot is overwritten, so the wrapper can still call it.
        // Calling through the slot instead would make the wrapper call itself.
        const auto defaultSpine = s.loadSpineObject;
        // The wave's skeleton has the bones fx_01 and fx_03 only.
        s.loadSpineObject = [this, defaultSpine](const std::string& asset, engine::GameObject* parent) {
            loads.push_back(asset);
            engine::GameObject* object = defaultSpine(asset, parent);
            auto* wave = object->GetComponent<engine::anim::SkeletonAnimation>();
            // The skeleton gets its bones here, before the frame sees the object, because the
            // upside particles depend on which bones exist.
            wave->skeleton().SetBone("root", 0, 0);
            wave->skeleton().SetBone("fx_01", 10, 20);
            wave->skeleton().SetBone("fx_03", -10, 40);
            return object;
        };
        const auto defaultEffect = s.loadEffectObject;
        s.loadEffectObject = [this, defaultEffect](const std::string& effect, engine::GameObject* parent) {
            loads.push_back(effect);
            return defaultEffect(effect, parent);
        };
        view = engine::GameObject::Create("View");
        panel = view->AddComponent<engine::ui::Panel>();
        panel->sortingOrder = 7;
        engine::GameObject* frameObject = engine::GameObject::Create("frame", view);
        // The tests do not assign the frame's imgBg and imgBg_Event, so the frame has to find
        // these children itself. They exist before the component is added.
        engine::GameObject::Create("imgBg", frameObject)->AddComponent<engine::ui::Sprite>();
        engine::GameObject::Create("imgBg_event", frameObject)->AddComponent<engine::ui::Sprite>();
        frame = frameObject->AddComponent<PopupFrame>();
    }
    // The services are shared between tests and the wrappers capture this fixture, so they must be
    // gone before it is destroyed.
    void TearDown() override { PopupFrame::ResetServices(); }

    engine::World world;
    std::vector<std::string> loads;
    engine::GameObject* view = nullptr;
    engine::ui::Panel* panel = nullptr;
    PopupFrame* frame = nullptr;
};

TEST_F(PopupFrameTest, ASmallFrameHasOnlyTheBubble) {
    frame->AutoSetting(PopupFrame::SizeType::Small, panel);
    frame->SetEffect();
    frame->SetUpsidePerEffect();
    // A small frame loads no wave. Without one there are no upside particles either, and asking
    // for them does no harm.
    EXPECT_EQ(loads, std::vector<std::string>{"popup_small"});
    ASSERT_NE(frame->popupBubble(), nullptr);
    const auto* renderer = frame->popupBubble()->GetComponent<engine::anim::ParticleSystemRenderer>();
    EXPECT_EQ(renderer->sortingLayerName, engine::ui::Panel::kUiLayer);
    // The 7 comes from the panel given to AutoSetting, which puts the bubble in the same sorting
    // order as the popup.
    EXPECT_EQ(renderer->sortingOrder, 7);
    EXPECT_EQ(frame->upsideParticle(0), nullptr);
}

TEST_F(PopupFrameTest, AMediumFrameKeepsItsWaveAcrossHides) {
    frame->AutoSetting(PopupFrame::SizeType::Medium, panel);
    frame->SetEffect();
    frame->SetEffect();
    EXPECT_EQ(loads, (std::vector<std::string>{"popup_01", "popup_medium"})) << "a second show loads nothing";
    ASSERT_NE(frame->popupWave(), nullptr);
    EXPECT_EQ(frame->popupWave()->state().GetCurrent(0)->animationName(), "idle_01");
    EXPECT_NE(frame->popupWave()->gameObject()->GetComponent<RenderQueueModifier>(), nullptr);

    frame->SetUpsidePerEffect();
    // Index i belongs to the bone numbered i + 1, so 0 uses fx_01 and 2 uses fx_03. A missing bone
    // leaves a gap at its index and does not stop the ones after it.
    EXPECT_NE(frame->upsideParticle(0), nullptr);
    EXPECT_EQ(frame->upsideParticle(1), nullptr) << "the skeleton has no fx_02";
    EXPECT_NE(frame->upsideParticle(2), nullptr);

    frame->Hide();
    // The frame runs before the checks so that what Hide removes is gone by then.
    world.RunFrames(1);
    EXPECT_EQ(frame->popupBubble(), nullptr);
    EXPECT_EQ(frame->upsideParticle(0), nullptr);
    ASSERT_NE(frame->popupWave(), nullptr) << "the wave stays";
    frame->SetEffect();
    // One more popup_medium is the new bubble; popup_01 is not repeated because the wave was kept.
    // The upside particles do not appear here, so they do not come from the two wrapped loaders.
    EXPECT_EQ(loads, (std::vector<std::string>{"popup_01", "popup_medium", "popup_medium"}));
}

TEST_F(PopupFrameTest, BackgroundsAndSkins) {
    frame->AutoSetting(PopupFrame::SizeType::Big, panel);
    EXPECT_EQ(frame->spineOffset, engine::Vector3(0.0f, 92.4f, 0.0f));
    frame->SetCommonPopupBgSprite(CommonPopupBgType::OrangeBg);
    EXPECT_EQ(frame->imgBg->spriteName, "popup_bg_01");
    frame->SetCommonPopupBgSprite(CommonPopupBgType::CommonBg);
    EXPECT_EQ(frame->imgBg->spriteName, "L_popup_bg_04");

    // A skin frame the atlas lacks leaves the normal background.
    frame->SetEventFrame(true);
    EXPECT_FALSE(frame->skinEvent);
    EXPECT_TRUE(frame->imgBg->gameObject()->activeSelf());
    EXPECT_FALSE(frame->imgBg_Event->gameObject()->activeSelf());

    // Accepts any sprite whose name begins with eventFrame_; rfind with position 0 can match at
    // the start alone. The next SetEventFrame call uses it, and then the two backgrounds swap.
    PopupFrame::services().atlasHasSprite = [](const std::string&, const std::string& sprite) {
        return sprite.rfind("eventFrame_", 0) == 0;
    };
    frame->SetEventFrame(true);
    EXPECT_TRUE(frame->skinEvent);
    EXPECT_FALSE(frame->imgBg->gameObject()->activeSelf());
    EXPECT_TRUE(frame->imgBg_Event->gameObject()->activeSelf());

    // The first argument becomes the background's y and the second its height.
    frame->SetPosHeight(-12, 300);
    EXPECT_EQ(frame->imgBg->height(), 300);
    EXPECT_EQ(frame->imgBg->gameObject()->localPosition(), engine::Vector3(0.0f, -12.0f, 0.0f));
}

TEST_F(PopupFrameTest, APrivateRenderQueueIsACopyOfTheSharedMaterial) {
    engine::GameObject* effect = engine::GameObject::Create("effect");
    auto* renderer = effect->AddComponent<engine::anim::ParticleSystemRenderer>();
    auto shared = std::make_shared<engine::anim::Material>("bubble", "Particles");
    renderer->SetSharedMaterial(shared);
    engine::GameObject* bare = engine::GameObject::Create("bare");
    bare->AddComponent<engine::anim::ParticleSystemRenderer>();
    auto* queue = effect->AddComponent<RenderQ>();
    auto* bareQueue = bare->AddComponent<RenderQ>();
    queue->_nRenderQueue = RenderQ::RenderQueue::EFFECT1;
    bareQueue->_nRenderQueue = RenderQ::RenderQueue::EFFECT1;
    // The queue is applied when a frame runs, not when the field is set.
    world.RunFrames(1);
    ASSERT_NE(queue->mMat, nullptr);
    EXPECT_EQ(renderer->material(), queue->mMat) << "the renderer draws with the copy";
    EXPECT_EQ(queue->mMat->renderQueue, 3100);
    EXPECT_EQ(shared->renderQueue, -1) << "the shared material is untouched";
    // The backup holds the queue last applied. The bare object has no material to copy, so its
    // backup stays at NONE although EFFECT1 was asked for.
    EXPECT_EQ(queue->_nBackuprenderQueue, RenderQ::RenderQueue::EFFECT1);
    EXPECT_EQ(bareQueue->mMat, nullptr) << "a renderer without a shared material keeps none";
    EXPECT_EQ(bareQueue->_nBackuprenderQueue, RenderQ::RenderQueue::NONE);

    const auto first = queue->mMat;
    world.RunFrames(2);
    EXPECT_EQ(queue->mMat, first) << "nothing is copied while the queue stays";
    // NONE is a queue value like the others and not a way to switch the component off: the change
    // makes a new copy, with queue 3000 in place of 3100.
    queue->_nRenderQueue = RenderQ::RenderQueue::NONE;
    world.RunFrames(1);
    EXPECT_NE(queue->mMat, first);
    EXPECT_EQ(renderer->material()->renderQueue, 3000);
}

TEST_F(PopupFrameTest, ThePopupsAlphaFadesItsWidgetsAndItsEffects) {
    frame->AutoSetting(PopupFrame::SizeType::Medium, panel);
    frame->SetEffect();
    auto* effects = frame->gameObject()->AddComponent<AnimatedAlphaEffect>();
    auto* fade = view->AddComponent<AnimatedAlphaPopup>();
    // The popup component needs both links: the panel passes the fade to the widgets, and the
    // effect component passes it to the wave and the bubble.
    fade->widgetAlpha = engine::Ref<engine::ui::Panel>(panel);
    fade->effectAlpha = engine::Ref<AnimatedAlphaEffect>(effects);
    world.RunFrames(1);
    // Reads the alpha from the material's tint color, where the fade of an effect shows up; the
    // panel's alpha is checked separately.
    const auto tint = [](engine::GameObject* object) {
        auto* renderer = object->GetComponent<engine::anim::Renderer>();
        return renderer->sharedMaterial()->GetColor("_TintColor").a;
    };
    engine::GameObject* wave = frame->popupWave()->gameObject();
    engine::GameObject* bubble = frame->popupBubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_FLOAT_EQ(tint(wave), 1.0f);

    // Both values are set before the frame runs, so one update sees them together: 0.8 * 0.25 =
    // 0.2. The panel gets the plain 0.25.
    fade->SetAlpha(0.25f);
    effects->animationValue = 0.8f;
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(panel->alpha(), 0.25f);
    EXPECT_FLOAT_EQ(tint(wave), 0.2f) << "animation value x fade value";
    EXPECT_FLOAT_EQ(tint(bubble), 0.2f);

    // Only a change of the fade value touches the materials.
    effects->animationValue = 1.0f;
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(tint(wave), 0.2f);
    fade->SetAlpha(1.0f);
    world.RunFrames(1);
    EXPECT_FLOAT_EQ(tint(wave), 1.0f);
}

}  // namespace

/*
 * Create builds the cell object with its placeholder sprite, and SetSubImage then fills it in for
 * one cell. For a rescue cell it adds a looping skeleton as a child and plays a steam effect on
 * top, while other types only have their data stored.
 */
#include "pieces/SubImage.h"

#include "core/CandyConstData.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"

namespace {

// The drawing order of the bread and its steam.
constexpr int kSortingOrder = 8;

}  // namespace

SubImage* SubImage::Create(engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Create("BlockNest", parent);
    auto* sprite = object->AddComponent<engine::ui::Sprite>();
    sprite->SetSpriteName("BlockNest");
    sprite->SetDimensions(60, 64);
    return object->AddComponent<SubImage>();
}

void SubImage::SetSubImage(int cellRow, int cellColumn, SubImageType type, int linkIndex) {
    row = cellRow;
    column = cellColumn;
    index = linkIndex;
    subImageType = type;
    // The sprite was added by Create on the same object and is looked up once.
    if (!pImage) pImage = GetComponent<engine::ui::Sprite>();
    if (type != SubImageType::RescueInfo) return;

    // The child skeleton is made on the first call and set up again on later ones, so a reused
    // image does not gather several breads.
    if (!_skeletonAnimation) {
        engine::GameObject* bread = engine::GameObject::Create("Gimmick_block", gameObject());
        const auto& skeletons = CandyConstData::cDicCandySpineResourceName;
        const auto plain = skeletons.find(CandyType::CandyType_Color);
        // The bread is a skin of the plain candy's skeleton, and a table without that entry gives
        // an empty resource name.
        _skeletonAnimation = bread->AddComponent<engine::anim::SkeletonAnimation>(
            plain != skeletons.end() ? plain->second : "");
    }
    engine::anim::SkeletonAnimation* skeleton = _skeletonAnimation.get();
    // Skin, animation and loop are set before Initialize, which starts the skeleton from them.
    skeleton->initialSkinName = cBreadSkin;
    skeleton->animationName = cBreadIdle;
    skeleton->loop = true;
    skeleton->Initialize(true);
    if (auto* renderer = skeleton->gameObject()->GetComponent<engine::anim::MeshRenderer>())
        renderer->sortingOrder = kSortingOrder;
    skeleton->gameObject()->SetLocalPosition({0.0f, 14.0f, 0.0f});
    // The object's own sprite stays on under the bread: it is the cell image's placeholder, which
    // the window draws and the widget dump lists (the skeleton is not a widget).

    EffectManager* effects = EffectManager::GetInstance();
    // Without an effect manager the bread still shows, just without steam.
    if (!effects) return;
    if (EffectControl* steam = effects->PlayEffect(EffectType::bread_steam, gameObject(),
                                                   gameObject()->position(), "", kSortingOrder, true)) {
        // Only z changes; x and y stay where the effect was placed.
        engine::Vector3 local = steam->gameObject()->localPosition();
        local.z = -1.0f;
        steam->gameObject()->SetLocalPosition(local);
    }
}

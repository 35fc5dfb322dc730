#pragma once

#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Panel.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectType.h"
#include "ui/PopupFrame.h"

// What the league popups share.
namespace league_parts {

// The skeletal animation of `asset` under `parent`, loaded the first time and kept in `held`; null
// (logged) when the content has none.
inline engine::anim::SkeletonAnimation* LoadSpine(engine::Ref<engine::anim::SkeletonAnimation>& held,
                                                  const char* asset, engine::GameObject* parent) {
    if (!held) {
        const auto& load = PopupFrame::services().loadSpineObject;
        engine::GameObject* object = load ? load(asset, parent) : nullptr;
        if (!object) {
            engine::Log::Warning("league popup: no skeletal animation \"", asset, "\"");
            return nullptr;
        }
        held = engine::Ref<engine::anim::SkeletonAnimation>(
            object->GetComponent<engine::anim::SkeletonAnimation>());
    }
    return held.get();
}

// Plays an effect at `position` under `at` on the UI layer at `sortingOrder`, kept (not removed
// when it ends), the first time only: `held` keeps it.
inline void PlayKeptEffect(engine::Ref<EffectControl>& held, EffectType type, engine::GameObject* at,
                           engine::Vector3 position, int sortingOrder) {
    if (held || !at) return;
    held = engine::Ref<EffectControl>(EffectManager::GetInstance()->PlayEffectLocalPos(
        type, at, position, std::string(engine::ui::Panel::kUiLayer), sortingOrder, false));
}

}  // namespace league_parts

/*
 * Shows a sale badge with a countdown for the "RUBY" period in LocalData. AutoSetting binds the
 * widgets, Init turns the time left into an end point on the real-time clock, and StartUpdatTime
 * runs a coroutine that redraws through SetSailEvent. Init has to come before StartUpdatTime,
 * which does nothing while the badge is inactive.
 */
#include "shop/UISailEvent.h"

#include <algorithm>
#include <string>

#include "core/LocalData.h"
#include "core/Util.h"
#include "engine/scene/World.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "shop/PriceTime.h"
#include "shop/RowWidgets.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"

namespace eui = engine::ui;

namespace {

constexpr int64_t kDaySeconds = 86400;
constexpr int64_t kMicros = 1000000;
constexpr int64_t kMaxSeconds = int64_t{1} << 40;

int64_t RealTimeMicros() {
    return engine::World::Current().realTimeMicros();
}

const PriceTime* RubySale() {
    return LocalData::GetPriceTime("RUBY");
}

}  // namespace

// The badge is returned hidden, and Build itself calls neither AutoSetting nor Init.
engine::GameObject* UISailEvent::Build(engine::GameObject* parent) {
    engine::GameObject* badge = engine::GameObject::Create(kObjectName, parent);
    badge->SetLocalPosition({0.0f, -44.0f, 0.0f});
    popup_template::AddSprite(badge, "imgFrame", engine::Vector3::Zero(), 120, 30, 4)->spriteName =
        "lobby_sale_frame";
    popup_template::AddLabel(badge, "lblTime", engine::Vector3::Zero(), 110, 26, 18);
    badge->AddComponent<UISailEvent>();
    badge->SetActive(false);
    return badge;
}

void UISailEvent::AutoSetting() {
    imgSailFrame = shop_widgets::PartOf<eui::Sprite>(gameObject(), "imgFrame");
    lblSailTime = shop_widgets::PartOf<eui::Label>(gameObject(), "lblTime");
}

int64_t UISailEvent::LocalLeft() const {
    // Integer division truncates toward zero; a passed end reads 0.
    return std::max<int64_t>(0, (_endTimeMicros - RealTimeMicros()) / kMicros);
}

void UISailEvent::Init(eui::Panel* rootPanel) {
    _rootPanel = engine::Ref<eui::Panel>(rootPanel);
    const PriceTime* sale = RubySale();
    if (!sale || !sale->isStartTime()) {
        gameObject()->SetActive(false);
        return;
    }
    const int64_t left = sale->GetLeftTime();
    gameObject()->SetActive(left > 0);
    // Bounded so that the microseconds cannot overflow for a malformed period.
    _endTimeMicros = RealTimeMicros() + std::clamp<int64_t>(left, 0, kMaxSeconds) * kMicros;
}

void UISailEvent::StartUpdatTime() {
    if (!gameObject()->activeInHierarchy()) return;
    // Stops the earlier countdown, so repeated calls never leave two running at once.
    if (_routine) StopCoroutine(_routine);
    _routine = StartCoroutine(UpdateTime());
}

void UISailEvent::SetSailEvent() {
    const PriceTime* sale = RubySale();
    int64_t left = 0;
    if (sale && sale->isStartTime()) {
        left = LocalLeft();
        // The local clock leads; the sale is asked again only when that clock has run out, for
        // example before Init or when the period was extended.
        if (left <= 0) left = sale->GetLeftTime();
    }
    if (left <= 0) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    // The flag effect is created once and kept. If it could not be played, the reference stays
    // empty and the next redraw tries again.
    if (!_effectSail)
        if (eui::Sprite* frame = imgSailFrame.get()) {
            const int order = _rootPanel ? _rootPanel->sortingOrder : 0;
            if (EffectControl* flag = EffectManager::GetInstance()->PlayEffectLocalPos(
                    "lobby_event_flag", frame->gameObject(), engine::Vector3::Zero(), "UI", order, false)) {
                _effectSail = engine::Ref<engine::GameObject>(flag->gameObject());
                RenderQueueModifier::AddToObject(flag->gameObject(), lblSailTime.get(),
                                                 RenderQueueModifier::RenderType::FRONT, order);
            }
        }
    // 90000 seconds show as 1 plus the day text; 86399 show as a clock.
    shop_widgets::SetText(lblSailTime, left >= kDaySeconds
                                           ? std::to_string(left / kDaySeconds) +
                                                 LocalizedString::GetString(std::to_string(dayOuntId))
                                           : Util::GetTimeString(left));
}

engine::Routine UISailEvent::UpdateTime() {
    while (LocalLeft() >= kDaySeconds) {
        SetSailEvent();
        const int64_t part = LocalLeft() % kDaySeconds;
        // Sleeps until the day number is due to change: with 200000 seconds left it waits 27200,
        // down to exactly two days. A remainder of 0 waits one second, as a zero wait would not
        // move the countdown on.
        co_await engine::WaitRealSeconds(static_cast<float>(part == 0 ? 1 : part));
    }
    const PriceTime* sale = RubySale();
    int64_t left = sale ? sale->GetLeftTime() : 0;
    while (left > 0) {
        SetSailEvent();
        co_await engine::WaitRealSeconds(1.0f);
        left = LocalLeft();
    }
    co_await engine::WaitFrame();
}

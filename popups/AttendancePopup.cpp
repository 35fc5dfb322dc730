/*
 * Builds and runs a popup of seven daily reward slots, from its object tree to its closing. Build
 * creates named objects, and AutoSetting later finds them by those same names, so a renamed object
 * must change in both. SetData turns the record's text fields into the period, the slot rewards
 * and the day marks, and leaves _dayCount and _rewards behind for RewardRoutine. That coroutine
 * starts after the show has completed, plays today's stamp and then shows the stored reward in
 * another view. OnFade runs a separate coroutine that keeps a dim texture in step with the shared
 * backdrop.
 */
#include "popups/AttendancePopup.h"

#include <ctime>

#include "core/Util.h"
#include "engine/io/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "fx/SoundManager.h"
#include "popups/SpecialRewardPopup.h"
#include "ui/ImageNameData.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIDimmedArea.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

namespace {

// One animator state for each slot, by index. The names must match the states that DayController
// registers.
constexpr const char* kDayStates[AttendancePopup::kDays] = {
    "Attendance_day1", "Attendance_day2", "Attendance_day1", "Attendance_day2",
    "Attendance_day1", "Attendance_day2", "Attendance_day7"};
// RewardRoutine waits these out in turn: the stamp sound comes at about 0.2 s, the reward view at
// about 1.0 s, and it is hidden at about 3.0 s.
constexpr float kStampWait = 0.2f;
constexpr float kRewardWait = 0.8f;
constexpr float kRewardShown = 2.0f;

// Returns null for a missing key, which callers can thus tell from an empty value. The pointer
// leads into the record's own map, so it must not outlive the record.
const std::string* AddInfo(const PopupData& record, const char* key) {
    const auto it = record.add_info.find(key);
    return it == record.add_info.end() ? nullptr : &it->second;
}

// The local calendar day of a UTC time.
std::tm LocalDay(int64_t unixSeconds) {
    const std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // localtime_r fills the caller's struct, where localtime would use a buffer shared by the
    // whole process.
    localtime_r(&time, &local);
    return local;
}

}  // namespace

// Resolves every part by its path below the root, so it needs the finished tree. Users of these
// references test them for null, so a missing part drops its own piece of the display.
void AttendancePopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::AttandancePopup;
    title = Part<TweLabel>("title/Title");
    btnClose = Part<eui::Button>("btnClose");
    tweLblCloce = Part<TweLabel>("btnClose/lblClose");
    popupFrame = Part<PopupFrame>("frame");
    lblPeriod = Part<eui::Label>("period/lblPeriod");
    lblDescription = Part<eui::Label>("description/lblDescription");
    characterPanel = Part<eui::Panel>("character");
    pnlDimmed = Part<eui::Panel>("pnlDimmed");
    textureDimmed = Part<eui::Texture>("pnlDimmed/Texture");
    for (int i = 0; i < kDays; ++i) {
        const std::string slot = "days/days_" + std::to_string(i + 1);
        // An empty path gives the slot object itself; "/contents" on the first slot gives
        // "days/days_1/contents".
        const auto object = [&](const std::string& path) {
            return engine::Ref<engine::GameObject>(gameObject()->Find(slot + path));
        };
        days[i] = object("");
        dayAnimators[i] = Part<engine::anim::Animator>(slot.c_str());
        transDayContents[i] = object("/contents");
        imgDays[i] = Part<eui::Sprite>((slot + "/contents/imgDay").c_str());
        imgCheck[i] = Part<eui::Sprite>((slot + "/contents/imgCheck").c_str());
        dayNormal[i] = object("/contents/normal");
        dayComplete[i] = object("/contents/complete");
        imgComplete[i] = Part<eui::Sprite>((slot + "/contents/complete/imgComplete").c_str());
        imgRewards[i] = Part<eui::Sprite>((slot + "/reward/imgReward").c_str());
        lblAmounts[i] = Part<eui::Label>((slot + "/reward/lblAmount").c_str());
    }
    if (PopupFrame* frame = popupFrame.get())
        frame->AutoSetting(PopupFrame::SizeType::Medium, rootPanel.get());
    // The handler holds a Ref and tests it at each click instead of relying on a bare this
    // pointer.
    if (eui::Button* close = btnClose.get())
        close->AddOnClick([self = engine::Ref<AttendancePopup>(this)] {
            if (AttendancePopup* view = self.get()) view->OnClickClose();
        });
}

// A null record still gets the description text, but nothing else. Each field is optional: without
// START_DATE the period is hidden, and without DAY_COUNT _dayCount keeps its earlier value,
// initially 1, which RewardRoutine then takes as today.
void AttendancePopup::SetData(const std::shared_ptr<PopupData>& record) {
    PopupView::SetData(record);
    if (eui::Label* description = lblDescription.get())
        description->SetText(LocalizedString::GetString("1601"));
    if (!record) return;
    if (const std::string* start = AddInfo(*record, "START_DATE"))
        SetPeriod(*start);
    else
        popup_template::SetPartActive(lblPeriod, false);
    if (const std::string* items = AddInfo(*record, "ITEM_LIST")) SetReward(*items);
    if (const std::string* day = AddInfo(*record, "DAY_COUNT")) SetDayCount(Util::StringToInt(*day));
}

// Shows the start day and the day a week later, both in the device's local time zone. Text that
// doesn't parse hides the label, and a later valid date turns it on again.
void AttendancePopup::SetPeriod(const std::string& startDateText) {
    const std::optional<UtcDateTime> start = Util::GetDateTimeUTC(startDateText);
    if (!start) {
        engine::Log::Warning("attendance: START_DATE \"", startDateText, "\" is no date; no period shown");
        popup_template::SetPartActive(lblPeriod, false);
        return;
    }
    const int64_t from = start->ToUnixSeconds();
    const std::tm first = LocalDay(from);
    // Adding seven days in seconds lets the calendar conversion handle month ends: a start on the
    // 28th of a 31-day month gives the 4th of the next.
    const std::tm last = LocalDay(from + 7 * 86400);
    popup_template::SetPartActive(lblPeriod, true);
    // The four arguments are start month, start day, end month and end day. tm_mon counts from 0,
    // hence the + 1, while tm_mday already counts from 1.
    if (eui::Label* period = lblPeriod.get())
        period->SetText(LocalizedString::GetString(
            "1603", {std::to_string(first.tm_mon + 1), std::to_string(first.tm_mday),
                     std::to_string(last.tm_mon + 1), std::to_string(last.tm_mday)}));
}

// Parses comma-separated entries of the form prefix character and day, code, amount, split by
// colons. For "d3:LIFE:2" the colons are at 2 and 7, so day is 3, code is "LIFE" and amount is 2;
// slot index 2 then shows "x2". Bad entries are skipped one by one and the rest still apply. If a
// day occurs twice, the later entry wins.
void AttendancePopup::SetReward(const std::string& rewardText) {
    size_t from = 0;
    // The <= lets the last entry, which has no comma after it, end at the text's size; from then
    // becomes size + 1 and the loop stops. Empty text or a trailing comma yields one empty entry,
    // which is skipped.
    while (from <= rewardText.size()) {
        size_t comma = rewardText.find(',', from);
        if (comma == std::string::npos) comma = rewardText.size();
        const std::string entry = rewardText.substr(from, comma - from);
        from = comma + 1;
        if (entry.empty()) continue;
        const size_t first = entry.find(':');
        const size_t second = first == std::string::npos ? first : entry.find(':', first + 1);
        // A first colon at position 0 leaves no prefix character, and first - 1 below would wrap
        // around as an unsigned value. Any colon after the second stays in the amount text.
        if (second == std::string::npos || first < 1) {
            engine::Log::Warning("attendance: ITEM_LIST entry \"", entry, "\" has no three parts; skipped");
            continue;
        }
        const int day = Util::StringToInt(entry.substr(1, first - 1));
        const std::string code = entry.substr(first + 1, second - first - 1);
        const int amount = Util::StringToInt(entry.substr(second + 1));
        // Days outside the run would write past the seven slots.
        if (day < 1 || day > kDays) {
            engine::Log::Warning("attendance: ITEM_LIST entry \"", entry, "\" names no day 1 to 7; skipped");
            continue;
        }
        const size_t i = static_cast<size_t>(day - 1);
        if (eui::Sprite* icon = imgRewards[i].get()) icon->SetSpriteName(ImageNameData::GetIconName(code));
        if (eui::Label* label = lblAmounts[i].get()) label->SetText("x" + std::to_string(amount));
        // Kept even when the slot has no icon or label, because RewardRoutine takes today's reward
        // from here and not from the widgets.
        _rewards[i] = RewardData{code, amount};
    }
}

// Sets each slot to past, future or today. With day 3, slots 1 and 2 show their complete mark and
// check, slots 4 to 7 look normal, and slot 3 is prepared for the stamp. With day 0 or 8, all
// seven look normal.
void AttendancePopup::SetDayCount(int day) {
    _dayCount = day;
    // TodayInRange reads _dayCount, so the assignment above has to come first.
    if (!TodayInRange())
        engine::Log::Warning("attendance: DAY_COUNT ", day, " is outside 1 to 7; nothing is stamped");
    for (int i = 0; i < kDays; ++i) {
        const int slot = i + 1;
        if (TodayInRange() && slot < day) {
            popup_template::SetPartActive(dayNormal[i], false);
            popup_template::SetPartActive(dayComplete[i], true);
            popup_template::SetPartActive(imgCheck[i], true);
        } else if (!TodayInRange() || slot > day) {
            // The out-of-range test in this condition matters for days above 7: every slot is then
            // below day and would otherwise fall through to the branch for today.
            popup_template::SetPartActive(dayNormal[i], true);
            popup_template::SetPartActive(dayComplete[i], false);
            popup_template::SetPartActive(imgCheck[i], false);
        } else {
            // Today's complete group is on but its mark and check stay hidden, leaving the place
            // free for the effects that RewardRoutine loads.
            popup_template::SetPartActive(imgCheck[i], false);
            popup_template::SetPartActive(dayNormal[i], false);
            popup_template::SetPartActive(dayComplete[i], true);
            popup_template::SetPartActive(imgComplete[i], false);
        }
    }
}

void AttendancePopup::Show(const VIEW_OPTIONS& showOptions) {
    PopupView::Show(showOptions);
    if (TweLabel* close = tweLblCloce.get()) close->SetLocalizedString(2305);
    if (TweLabel* heading = title.get()) heading->SetLocalizedString(1602);
}

// Prepares the slots, character and frame effects over two frames, then hands over to the base
// animation, so this routine ends when that one does.
engine::Routine AttendancePopup::ShowAnimation() {
    engine::Random& random = engine::World::Current().random();
    // The random start value keeps slots that share a state from moving in step.
    for (int i = 0; i < kDays; ++i)
        if (engine::anim::Animator* animator = dayAnimators[i].get())
            animator->Play(kDayStates[i], 0, random.Range(0.0f, 1.0f));
    co_await engine::WaitFrame{};
    SetSpineCharacter();
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    // The frame effects are created one frame before their render queue is updated.
    co_await engine::WaitFrame{};
    if (PopupFrame* frame = popupFrame.get()) frame->UpdateEffectRendererQueue();
    co_await UIPnlView::ShowAnimation();
}

// Loads the character once and keeps it in _character; a later call reuses it and replays "start".
// Without a panel it returns silently, and a missing loader, object or animation component logs a
// warning and leaves the popup without a character.
void AttendancePopup::SetSpineCharacter() {
    engine::ui::Panel* panel = characterPanel.get();
    if (!panel) return;
    if (!_character) {
        const auto& load = PopupFrame::services().loadSpineObject;
        engine::GameObject* object = load ? load("popup_attendance", panel->gameObject()) : nullptr;
        auto* animation = object ? object->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
        if (!animation) {
            engine::Log::Warning("attendance: no skeletal animation \"popup_attendance\"");
            return;
        }
        object->SetLocalPosition(kCharacterPosition);
        object->SetLocalScale(engine::Vector3(0.85f, 0.85f, 0.85f));
        _character = engine::Ref<engine::anim::SkeletonAnimation>(animation);
    }
    engine::anim::SkeletonAnimation* animation = _character.get();
    RenderQueueModifier::SetSortingOrder(animation->gameObject(), panel->sortingOrder + 4);
    animation->state().SetAnimation(0, "start", false);
    // Zero means that no listener is registered. The test keeps a repeated call, made before
    // "start" has finished, from adding a second one.
    if (_characterListener == 0)
        _characterListener = animation->state().Complete.Add(
            [self = engine::Ref<AttendancePopup>(this)](engine::anim::TrackEntry& entry) {
                if (AttendancePopup* view = self.get()) view->OnCompelteSpine(entry.animationName());
            });
}

// Moves the character from its one-time "start" to the looping "idle". Completions of other
// animations are ignored.
void AttendancePopup::OnCompelteSpine(const std::string& animationName) {
    engine::anim::SkeletonAnimation* animation = _character.get();
    if (animationName != "start" || !animation) return;
    animation->state().Complete.Remove(_characterListener);
    // Clearing the id lets a later SetSpineCharacter register the listener again.
    _characterListener = 0;
    animation->state().SetAnimation(0, "idle", true);
    RenderQueueModifier::AddToObject(
        animation->gameObject(), popupFrame ? popupFrame->dummyDepth_2.get() : nullptr,
        RenderQueueModifier::RenderType::FRONT, rootPanel ? rootPanel->sortingOrder : 0);
}

void AttendancePopup::OnCompleteShowAction() {
    PopupView::OnCompleteShowAction();
    if (PopupFrame* frame = popupFrame.get()) frame->SetUpsidePerEffect();
    PlayRewardAnimation();
    SetEffects();
}

// A call during a running routine is dropped, so two runs can't overlap and enable the buttons
// while the other still needs them disabled.
void AttendancePopup::PlayRewardAnimation() {
    if (_rewarding) return;
    StartCoroutine(RewardRoutine());
}

// Loads the bubble effect at most once per show: the stored reference blocks a second load until
// Hide clears it.
void AttendancePopup::SetEffects() {
    const auto& load = PopupFrame::services().loadEffectObject;
    if (!load || _effectAttendacne_bubble) return;
    engine::GameObject* bubble = load("attendance_bubble", gameObject());
    if (!bubble) return;
    const engine::Vector3 at = gameObject()->localPosition();
    // Cancels the popup's own offset, since the bubble is its child. With the popup at (10, 20, 0)
    // the bubble gets (-10, -15, 0), which, without scale or rotation, is (0, 5, 0) in the popup's
    // parent.
    bubble->SetLocalPosition(engine::Vector3(-at.x, -at.y + 5.0f, -at.z));
    RenderQueueModifier::AddToObject(bubble, popupFrame ? popupFrame->dummyDepth_2.get() : nullptr,
                                     RenderQueueModifier::RenderType::BACK,
                                     rootPanel ? rootPanel->sortingOrder : 0);
    _effectAttendacne_bubble = engine::Ref<engine::GameObject>(bubble);
}

// Stamps today's slot, then shows its reward. The flag and the button lock are set before the
// first wait and released at the very end, so an early co_return added between them would leave
// the popup locked.
engine::Routine AttendancePopup::RewardRoutine() {
    _rewarding = true;
    SetDisableButtons();
    const int order = rootPanel ? rootPanel->sortingOrder : 0;
    if (TodayInRange()) {
        const size_t today = static_cast<size_t>(_dayCount - 1);
        popup_template::SetPartActive(imgCheck[today], false);
        const auto& load = PopupFrame::services().loadEffectObject;
        engine::GameObject* contents = transDayContents[today].get();
        eui::Sprite* dayImage = imgDays[today].get();
        if (load && contents) {
            // Both effects are placed relative to today's day image, the check in front of it and
            // the stamp behind it.
            if (engine::GameObject* check = load("in_ui_check", contents)) {
                check->SetLocalPosition(engine::Vector3(-40.0f, 70.0f, 0.0f));
                RenderQueueModifier::AddToObject(check, dayImage, RenderQueueModifier::RenderType::FRONT,
                                                 order);
            }
            if (engine::GameObject* stamp = load("attendance_check_01", contents))
                RenderQueueModifier::AddToObject(stamp, dayImage, RenderQueueModifier::RenderType::BACK,
                                                 order);
        }
    }
    // The waits and the sound also run when today is out of range; just the effects above are left
    // out.
    co_await engine::WaitSeconds(kStampWait);
    SoundManager::PlayEffectSound(EffectSound::sound_ui_stamp);
    co_await engine::WaitSeconds(kRewardWait);

    // Without a day in the run or a reward for it, the stamp ends the routine.
    const std::optional<RewardData> reward =
        TodayInRange() ? _rewards[static_cast<size_t>(_dayCount - 1)] : std::nullopt;
    UIManager* views = UIManager::GetInstance();
    auto* special = views->GetpnlView<SpecialRewardPopup>(UI_VIEW::SpecialRewardPopup);
    // If there is a reward but no reward view, the routine goes on to unlock the buttons without a
    // warning.
    if (reward && special) {
        const PopupManager::AddInfo rewards =
            PopupManager::GetRewardAddInfo(reward->itemCode, reward->amount, "");
        // The extra message appears for codes that contain "LIFE_FREE" at any position; other
        // codes get an empty one.
        const std::string message =
            reward->itemCode.find("LIFE_FREE") != std::string::npos ? LocalizedString::GetString("805") : "";
        // The data is handed over before the view is shown.
        special->SetAttendanceData(message, rewards);
        views->ShowPanel(UI_VIEW::SpecialRewardPopup);
        co_await engine::WaitSeconds(kRewardShown);
        views->HidePanel(UI_VIEW::SpecialRewardPopup);
    } else if (!reward) {
        engine::Log::Warning("attendance: no reward for day ", _dayCount, "; none is shown");
    }
    SetEnableButtons();
    _rewarding = false;
}

// Takes front alphas on a 0 to 255 scale and starts the fade. They are stored before the coroutine
// starts because it reads them from the members.
void AttendancePopup::OnFade(UIDimmedArea* dimmedArea, float srcFrontAlpha, float dstFrontAlpha) {
    _dimmedArea = engine::Ref<UIDimmedArea>(dimmedArea);
    _srcFrontAlpha = srcFrontAlpha;
    _dstFrontAlpha = dstFrontAlpha;
    popup_template::SetPartActive(pnlDimmed, true);
    if (eui::Texture* texture = textureDimmed.get()) {
        texture->gameObject()->SetActive(true);
        texture->SetAlpha(_srcFrontAlpha / 255.0f);
    }
    // Stops an earlier fade first, so that one routine at a time drives the texture.
    StopCoroutine(_dimmedRoutine);
    _dimmedRoutine = StartCoroutine(DimmedRoutine());
}

// Fades the shared backdrop and derives the dim texture's alpha from it each frame, so that the
// two together darken by a constant amount. If the backdrop is gone after the first frame, the
// texture keeps the starting alpha set in OnFade.
engine::Routine AttendancePopup::DimmedRoutine() {
    co_await engine::WaitFrame{};
    UIManager* views = UIManager::GetInstance();
    views->ReturnBackDimmedArea(false);
    const float t = kDimmedProduct;
    UIDimmedArea* area = _dimmedArea.get();
    if (!area) co_return;
    // The backdrop stays up, just under the top view: under the special reward popup while it
    // shows, under this popup again once it has gone (never over this popup's buttons).
    area->gameObject()->SetActive(true);
    if (UIPnlView* top = views->GetTopViewPanel()) area->SetDepthOrder(top->GetRootDepth() - 1);
    // Solves the constant product for the backdrop. A front alpha of 0 gives 1 - 55/255, or
    // 200/255, and a front alpha of 200 gives 0. Inputs therefore need to lie in 0 to 200: above
    // that the result turns negative, and 255 divides by zero.
    area->OnFade(1.0f - t / (1.0f - _srcFrontAlpha / 255.0f), 1.0f - t / (1.0f - _dstFrontAlpha / 255.0f),
                 0.3f);
    co_await engine::WaitFrame{};
    // The same formula solved for the texture: a backdrop alpha of 0.5 gives 1 - 0.2157 / 0.5,
    // about 0.57.
    const auto follow = [this, t] {
        UIDimmedArea* backdrop = _dimmedArea.get();
        eui::Texture* texture = textureDimmed.get();
        if (backdrop && texture) texture->SetAlpha(1.0f - t / (1.0f - backdrop->alpha()));
    };
    // The reference is tested again on each pass because the backdrop may disappear between
    // frames.
    while (_dimmedArea && _dimmedArea->inFade()) {
        follow();
        co_await engine::WaitFrame{};
    }
    // Applies the final backdrop alpha, which the loop doesn't see once inFade turns false.
    follow();
}

void AttendancePopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    Close(PopupButtonResult::OK);
}

// Destroys the bubble and clears its reference before the base hide, so SetEffects could load a
// new one on another show.
void AttendancePopup::Hide() {
    if (engine::GameObject* bubble = _effectAttendacne_bubble.get()) engine::DestroyImmediate(bubble);
    _effectAttendacne_bubble = {};
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    PopupView::Hide();
}

void AttendancePopup::OnCompleteHideAction() {
    PopupView::OnCompleteHideAction();
    // Each record gets a fresh view.
    UIManager::GetInstance()->DestroyPanel(UI_VIEW::AttandancePopup);
}

namespace {

// The controller is made on the first call and shared by all slots of every popup built
// afterwards.
std::shared_ptr<engine::anim::AnimatorController> DayController() {
    static const std::shared_ptr<engine::anim::AnimatorController> controller = [] {
        auto made = std::make_shared<engine::anim::AnimatorController>("Attendance");
        made->AddLayer("Base");
        for (const char* state : {"Attendance_day1", "Attendance_day2", "Attendance_day7"})
            made->AddState(0, state, true, 1.0f);
        return made;
    }();
    return controller;
}

}  // namespace

// Creates the whole object tree with its start values and returns the root; texts, rewards and
// marks come later through SetData and Show.
engine::GameObject* AttendancePopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    engine::GameObject* root = popup_template::MakeRoot("AttandancePopup", parent);
    root->AddComponent<AttendancePopup>();
    popup_template::AddFrame(root, 600, 820)->AddComponent<PopupFrame>();
    // Makes the labels that AutoSetting looks up as TweLabel; AddLabel serves those looked up as
    // plain Label.
    const auto twoLayer = [](engine::GameObject* parentObject, const char* name, engine::Vector3 at,
                             int width) {
        engine::GameObject* object = engine::GameObject::Create(name, parentObject);
        object->SetLocalPosition(at);
        auto* label = object->AddComponent<TweLabel>();
        label->SetDimensions(width, 50);
        label->SetFontSize(32);
        label->depth = 5;
        return label;
    };
    twoLayer(engine::GameObject::Create("title", root), "Title", engine::Vector3(0.0f, 360.0f, 0.0f), 400);
    engine::GameObject* period = engine::GameObject::Create("period", root);
    AddLabel(period, "lblPeriod", engine::Vector3(0.0f, 300.0f, 0.0f), 440, 36, 22);
    engine::GameObject* description = engine::GameObject::Create("description", root);
    AddLabel(description, "lblDescription", engine::Vector3(0.0f, -260.0f, 0.0f), 500, 60, 22);
    engine::GameObject* character = engine::GameObject::Create("character", root);
    character->AddComponent<eui::Panel>()->depth = 2;

    engine::GameObject* dayRoot = engine::GameObject::Create("days", root);
    for (int i = 0; i < kDays; ++i) {
        // Three rows: days 1 to 3, 4 to 6, and day 7 wide below.
        const float x = i < 6 ? -170.0f + 170.0f * static_cast<float>(i % 3) : 0.0f;
        // Day 5 has i = 4, so x is -170 + 170 * 1 = 0 and y is 10, the middle of the second row.
        const float y = i < 3 ? 170.0f : (i < 6 ? 10.0f : -150.0f);
        engine::GameObject* slot = engine::GameObject::Create("days_" + std::to_string(i + 1), dayRoot);
        slot->SetLocalPosition(engine::Vector3(x, y, 0.0f));
        slot->AddComponent<engine::anim::Animator>()->SetController(DayController());
        engine::GameObject* contents = engine::GameObject::Create("contents", slot);
        // Day 7 is 470 wide, close to the 490 that the three 150-wide columns above it span.
        AddSprite(contents, "imgDay", engine::Vector3::Zero(), i < 6 ? 150 : 470, 140, 2);
        engine::GameObject* normal = engine::GameObject::Create("normal", contents);
        AddLabel(normal, "lblDay", engine::Vector3(0.0f, 50.0f, 0.0f), 120, 30, 20)
            ->SetText(std::to_string(i + 1));
        engine::GameObject* complete = engine::GameObject::Create("complete", contents);
        AddSprite(complete, "imgComplete", engine::Vector3::Zero(), 110, 110, 6);
        // Slots start out unstamped, with the complete group and the check hidden, and look that
        // way until SetDayCount runs.
        complete->SetActive(false);
        AddSprite(contents, "imgCheck", engine::Vector3(40.0f, 40.0f, 0.0f), 50, 50, 7)
            ->gameObject()
            ->SetActive(false);
        engine::GameObject* reward = engine::GameObject::Create("reward", slot);
        AddSprite(reward, "imgReward", engine::Vector3(0.0f, -5.0f, 0.0f), 80, 80, 4);
        AddLabel(reward, "lblAmount", engine::Vector3(0.0f, -50.0f, 0.0f), 120, 30, 22);
    }

    engine::GameObject* dimmed = engine::GameObject::Create("pnlDimmed", root);
    // Depth 20 puts the dim layer above the character panel at 2. Its texture matches the frame's
    // 600 by 820 and stays inactive and transparent until OnFade.
    dimmed->AddComponent<eui::Panel>()->depth = 20;
    engine::GameObject* dimTexture = engine::GameObject::Create("Texture", dimmed);
    auto* texture = dimTexture->AddComponent<eui::Texture>();
    texture->textureName = "dimmed";
    texture->SetDimensions(600, 820);
    texture->SetAlpha(0.0f);
    dimmed->SetActive(false);

    eui::Button* close = AddButton(root, "btnClose", engine::Vector3(0.0f, -350.0f, 0.0f), 220, 80, nullptr);
    twoLayer(close->gameObject(), "lblClose", engine::Vector3::Zero(), 200);
    popup_template::AddShowHideTweens(root);
    return root;
}

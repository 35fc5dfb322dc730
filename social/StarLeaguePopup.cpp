/*
 * Announces the star league in a popup with a live countdown and a button that leads to the
 * ranking. Build makes the tree, AutoSetting finds its parts by path and wires both buttons, and
 * Show starts the effect, the two spine animations and the texts. Update rewrites the countdown
 * until the league's time runs out, then sets _isTimeOut, which freezes the timer. Layering is
 * worked out anew in each Show from GetHighSortingOrder, so the order of its steps matters.
 */
#include "social/StarLeaguePopup.h"

#include <string>

#include "core/LocalData.h"
#include "engine/scene/Trace.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectType.h"
#include "fx/SoundManager.h"
#include "popups/ViewParts.h"
#include "social/LeagueParts.h"
#include "social/StarLeagueRankPopup.h"
#include "social/TournamentData.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

void StarLeaguePopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::StarLeaguePopup;
    // The child is spelled the same way in Build. The lookup goes by this exact path, so change
    // both together.
    lblDescription = Part<eui::Label>("Time/lblDescrition");
    lblTitle = Part<TweLabel>("Title");
    m_time_front = Part<eui::Label>("Time/lblTime_front");
    m_time_back = Part<eui::Label>("Time/lblTime_back");
    m_label_panel = Part<eui::Panel>("Time");
    popupFrame = Part<PopupFrame>("frame");
    m_button_go = Part<eui::Button>("btnGo");
    m_button_close = Part<eui::Button>("btnClose");
    lblGo = Part<TweLabel>("btnGo/Label");
    if (PopupFrame* frame = popupFrame.get()) frame->AutoSetting(PopupFrame::SizeType::Big, rootPanel.get());
    const engine::Ref<StarLeaguePopup> self(this);
    if (eui::Button* go = m_button_go.get()) {
        // Handlers from an earlier AutoSetting are removed, so one tap does not open the ranking
        // twice.
        go->onClick.clear();
        go->AddOnClick([self] {
            if (StarLeaguePopup* view = self.get()) view->OnClick_Go();
        });
    }
    if (eui::Button* close = m_button_close.get()) {
        close->onClick.clear();
        close->AddOnClick([self] {
            if (StarLeaguePopup* view = self.get()) view->OnClick_Close();
        });
    }
}

void StarLeaguePopup::Show(const VIEW_OPTIONS& showOptions) {
    PopupView::Show(showOptions);
    // The countdown's panel follows the timer; it must not raise the orders it is placed by.
    if (eui::Panel* time = m_label_panel.get()) time->sortingOrder = rootPanel ? rootPanel->sortingOrder : 0;
    if (PopupFrame* frame = popupFrame.get()) frame->SetEffect();
    // Made once and kept: a kept effect starts again each time the view is shown.
    if (!_effectPlay)
        if (EffectControl* made = EffectManager::GetInstance()->PlayEffectLocalPos(
                EffectType::fx_star_league_orange_001, gameObject(), kEffectPos,
                std::string(eui::Panel::kUiLayer), GetHighSortingOrder() + 1, false))
            _effectPlay = engine::Ref<EffectControl>(made);
    // The layers are offsets from GetHighSortingOrder. If it gives 10 throughout, the effect is at
    // 11, this animation at 12, the timer at 13 and the countdown's panel at 12.
    SetSpineAnimation();
    SetTimerSpineAni();
    if (TweLabel* go = lblGo.get()) go->SetLocalizedString(5609);
    if (TweLabel* title = lblTitle.get()) title->SetLocalizedString(5601);
    view_parts::SetText(lblDescription, LocalizedString::GetString("5608"));
    // Has to follow SetTimerSpineAni, which sets _timerOrder. The panel ends one step below the
    // timer.
    if (eui::Panel* time = m_label_panel.get()) time->sortingOrder = _timerOrder - 1;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_starleague);
    const TournamentData* league = LocalData::tournamentData.get();
    // Without league data the trace reports 0 seconds left.
    engine::Trace::Event("starLeague.notice", {{"left", league ? league->leftTime() : 0}});
}

void StarLeaguePopup::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    if (PopupFrame* frame = popupFrame.get()) frame->SetUpsidePerEffect();
}

void StarLeaguePopup::Hide() {
    if (PopupFrame* frame = popupFrame.get()) frame->Hide();
    PopupView::Hide();
}

void StarLeaguePopup::Update() {
    const TournamentData* league = LocalData::tournamentData.get();
    // Nothing is written after the time-out, without a league or while it is not open, so the
    // labels keep their last text.
    if (_isTimeOut || !league || !league->isStarLeagueOpen) return;
    const int64_t left = league->leftTime();
    if (left <= 0) {
        // The popup stays open with its last countdown.
        if (engine::anim::SkeletonAnimation* timer = _timer.get()) timer->timeScale = 0.0f;
        // Ends the updates for good. SetTimerSpineAni reads this flag as well, so a popup shown
        // again after the time-out keeps its timer still.
        _isTimeOut = true;
        return;
    }
    // The front and back labels lie at the same position, so both must get the same text or two
    // different times would overlap.
    const std::string text = StarLeagueRankPopup::CountdownText(left);
    view_parts::SetText(m_time_front, text);
    view_parts::SetText(m_time_back, text);
}

void StarLeaguePopup::OnClick_Go() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // This popup is told to hide before the ranking is opened, so the ranking does not open on top
    // of it.
    UIManager::GetInstance()->HidePanel(UI_VIEW::StarLeaguePopup);
    const PopupManager::AddInfo head{{"MOVE_TO", "HEAD"}};
    PopupManager::GetInstance()->OpenPopup(std::string(PopupType::TOURNAMENT_RANK), "", "", "", &head,
                                           nullptr);
}

void StarLeaguePopup::OnClick_Close() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(UI_VIEW::StarLeaguePopup);
}

// ---- Animations ----

void StarLeaguePopup::SetSpineAnimation() {
    engine::anim::SkeletonAnimation* spine = league_parts::LoadSpine(_spine, "popup_league", gameObject());
    // A missing animation ends only this step; Show goes on with the timer and the texts.
    if (!spine) return;
    RenderQueueModifier::SetSortingOrder(spine->gameObject(), GetHighSortingOrder() + 2);
    spine->gameObject()->SetLocalPosition(kSpinePos);
    // The skeleton may still hold the pose of an earlier showing, so it is reset before the
    // opening animation plays.
    spine->skeleton().SetToSetupPose();
    engine::anim::AnimationState& state = spine->state();
    // Plays once without looping; its completion is what starts the idle loop in OnCompelteSpine.
    state.SetAnimation(0, "league_middle_start", false);
    // A popup shown again before the opening has finished still has its listener. Adding one only
    // when the id is 0 keeps the completion from being handled twice.
    if (_spineCompleteListener == 0)
        _spineCompleteListener =
            state.Complete.Add([self = engine::Ref<StarLeaguePopup>(this)](engine::anim::TrackEntry& entry) {
                if (StarLeaguePopup* view = self.get()) view->OnCompelteSpine(entry.animationName());
            });
}

void StarLeaguePopup::OnCompelteSpine(const std::string& animationName) {
    // The listener hears completions of whatever plays on this state, so other animations are
    // filtered out by name.
    if (animationName != "league_middle_start" || !_spine) return;
    engine::anim::AnimationState& state = _spine->state();
    // A looping animation also reports completion at the end of each pass. Removing the listener
    // before the idle loop starts keeps those reports from coming here.
    if (_spineCompleteListener != 0) state.Complete.Remove(_spineCompleteListener);
    // Zero means no listener is attached, which lets the next showing add one again.
    _spineCompleteListener = 0;
    state.SetAnimation(0, "league_middle_idle", true);
}

void StarLeaguePopup::SetTimerSpineAni() {
    // Set before the timer is loaded, so Show can still place the countdown's panel when loading
    // gives nothing.
    _timerOrder = GetHighSortingOrder() + 3;
    engine::anim::SkeletonAnimation* timer = league_parts::LoadSpine(_timer, "Timer", gameObject());
    if (!timer) return;
    RenderQueueModifier::SetSortingOrder(timer->gameObject(), _timerOrder);
    timer->gameObject()->SetLocalScale(engine::Vector3(kTimerScale, kTimerScale, 1.0f));
    timer->gameObject()->SetLocalPosition(kTimerPos);
    timer->skeleton().SetToSetupPose();
    timer->state().SetAnimation(0, "idle", true);
    // At 0.7 a loop of 7 seconds takes 10. After the time-out the scale is 0 and the timer stands
    // still from the start.
    timer->timeScale = _isTimeOut ? 0.0f : 0.7f;
}

// ---- Template ----

engine::GameObject* StarLeaguePopup::Build(engine::GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddLabel;
    engine::GameObject* root = popup_template::MakeRoot("StarLeaguePopup", parent);
    // The component is added before its children exist, so AutoSetting has to wait until Build is
    // done.
    root->AddComponent<StarLeaguePopup>();
    popup_template::AddFrame(root, 620, 900)->AddComponent<PopupFrame>();
    popup_template::AddTweLabel(root, "Title", engine::Vector3(0.0f, 390.0f, 0.0f), 440, 60, 38);
    engine::GameObject* time = engine::GameObject::Create("Time", root);
    // The countdown gets a panel of its own, which lets Show move its labels to a layer apart from
    // the rest of the popup.
    time->AddComponent<eui::Panel>()->depth = 2;
    AddLabel(time, "lblDescrition", engine::Vector3(0.0f, -260.0f, 0.0f), 520, 90, 24);
    AddLabel(time, "lblTime_back", engine::Vector3(30.0f, -171.5f, 0.0f), 220, 44, 30);
    AddLabel(time, "lblTime_front", engine::Vector3(30.0f, -171.5f, 0.0f), 220, 44, 30);
    eui::Button* go = AddButton(root, "btnGo", engine::Vector3(0.0f, -370.0f, 0.0f), 260, 90, nullptr);
    popup_template::AddTweLabel(go->gameObject(), "Label", engine::Vector3::Zero(), 240, 70, 32);
    AddButton(root, "btnClose", engine::Vector3(275.0f, 410.0f, 0.0f), 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}

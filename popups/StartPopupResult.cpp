// The stage popup's success and fail modes: star stamps, the clear ad, the unmet goal, Retry.
#include <algorithm>
#include <cmath>

#include "app/AppManager.h"
#include "board/StageManager.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/ObjPoolManager.h"
#include "core/PlayerData.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/TableText.h"
#include "core/Util.h"
#include "deco/DecorationData.h"
#include "devtools/DebugManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "pieces/Candy.h"
#include "popups/StartPopup.h"
#include "popups/StartPopupBgFrame.h"
#include "popups/ViewParts.h"
#include "shop/ADData.h"
#include "shop/ADManager.h"
#include "social/ChampionsLeagueData.h"
#include "ui/LocalizedString.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIDimmedArea.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;
using view_parts::SetActive;
using view_parts::SetText;

namespace {

// Runs the popup once a stage has ended. After a clear, SetSuccessData fills in the glass and the
// score, StarEffect stamps the stars to a timetable, SuccessOpenAnimation brings in the character,
// and OnClickNext leaves at once or, if ADCheck starts an ad, when the ad events arrive. After a
// failure, SetFinishFailedPopup shows the unmet goal, while SetFailData prepares the skeletons and
// starts FailActing, which ends by showing the close button. The same popup can return to start
// mode through OnClickRetry, so skeletons are kept and each setter restores the sections it needs.
// Most drawing orders are offsets from the root or front panel, whose order must be settled first.
UIManager& Views() {
    return *UIManager::GetInstance();
}

// Gives null if the root, the object or its label is missing. SetLabel then does nothing, so a
// goal panel lacking one label still gets the others.
eui::Label* LabelAt(engine::GameObject* root, const char* path) {
    engine::GameObject* object = root ? root->Find(path) : nullptr;
    return object ? object->GetComponent<eui::Label>() : nullptr;
}

void SetLabel(engine::GameObject* root, const char* path, const std::string& text) {
    if (eui::Label* label = LabelAt(root, path)) label->SetText(text);
}

// Moves the label sideways only; its height and depth stay as they are.
void SetLabelX(eui::Label* label, float x) {
    if (!label) return;
    engine::Vector3 position = label->gameObject()->localPosition();
    position.x = x;
    label->gameObject()->SetLocalPosition(position);
}

// Whether the popup's animator has a resting state "Idle" to wait for.
bool PopupAnimatorHasIdle(const engine::anim::Animator& animator) {
    // FailActing waits for this state, and without the check a controller that has no "Idle" would
    // keep it waiting forever. Only the first layer is searched, the same one whose state the wait
    // reads.
    const auto controller = animator.runtimeAnimatorController();
    return controller && !controller->layers.empty() && controller->layers.front().FindState("Idle");
}

// Without an AppManager the device counts as able to show all effects.
bool LowQuality() {
    const AppManager* app = AppManager::PeekInstance();
    return app && app->IsLowQualityDevice();
}

ChampionsLeagueData* League() {
    return LocalData::championsData.get();
}

int FrontOrder(const engine::Ref<eui::Panel>& front) {
    return front ? front->sortingOrder : 0;
}

}  // namespace

// Turns the boss's remaining health, 1 for full and 0 for none, into the damage done. 0.25 left
// gives "75%". 0.995 left is half a percent of damage and is raised to "1%", so a hit always
// shows, while 0.001 left is rounded down to "99%", so "100%" is kept for a beaten boss. A share
// above 1 gives "0%".
std::string StartPopup::BossDamageText(float remainingShare) {
    const float taken = (1.0f - remainingShare) * 100.0f;
    const int shown = taken > 0.0f && taken < 1.0f ? 1 : static_cast<int>(std::floor(taken));
    return std::to_string(std::max(0, shown)) + "%";
}

// The sources are tried in a fixed order: the league's own count, then 0 when no stage process
// exists, then the test mode's setting, and last the stars earned by score.
int StartPopup::ResultStars() const {
    if (IsLeagueStage()) return League() ? League()->ChampionsStarCount() : 0;
    if (!_stageProcess) return 0;
    if (DebugManager::IsOnlyOneSceneIngame()) return DebugManager::clearStart();
    const StageManager* stage = StageManager::PeekInstance();
    return stage ? stage->GetStageState()->GetScoreStarNum() : 0;
}

// ---- Success ----

void StartPopup::SetSuccessData() {
    // An earlier failure on this same popup may have hidden the stage info, so it is switched on
    // again.
    SetActive(stageInfo, true);
    SetActive(starInfo, true);
    SetText(lblNext, LocalizedString::GetString("203"));
    SetText(lblStageText, LocalizedString::GetString("1323"));
    SetText(lblScoreDot, LocalizedString::GetString("202"));
    SetText(lblScoreDotOutLine, LocalizedString::GetString("202"));
    // Done only while no clear character exists, since the character's and the score's orders were
    // derived from this one. With the root at 10 the front goes to 12.
    if (!_successCharacter && frontPanel && rootPanel) frontPanel->sortingOrder = rootPanel->sortingOrder + 2;
    StartPopupBgFrame* frame = bgFrame.get();
    if (IsLeagueStage()) {
        if (frame) frame->SetBg(League() ? League()->ChampionsStarCount() : 0);
        SetText(lblScore, Util::GetCommaNumber(League() ? League()->ChampionsScore() : 0));
    } else {
        // Without a stage process the glass is shown full, although ResultStars would answer 0,
        // and the score label keeps its text.
        if (frame) frame->SetBg(_stageProcess ? ResultStars() : 3);
        const StageManager* stage = StageManager::PeekInstance();
        if (_stageProcess && stage)
            SetText(lblScore, Util::GetCommaNumber(stage->GetStageState()->GetScore()));
    }
    SetStarCount(0, false);
    SetActive(successSection, true);
    SetActive(startSection, false);
    SetActive(failSection, false);
}

// Sets caption and score side by side as one centred pair. With a score 200 wide and a caption 100
// wide, the score goes to x = 150 and the caption to -50; if x marks a label's right edge, the two
// span -150 to 150. Both texts must be set beforehand, because the printed widths are measured
// here.
void StartPopup::ScoreLayout() {
    eui::Label* score = lblScore.get();
    eui::Label* caption = lblScoreDot.get();
    if (!score || !caption) return;
    const float scoreWidth = score->printedSize().x;
    const float x = (scoreWidth + caption->printedSize().x) / 2.0f;
    SetLabelX(score, x);
    SetLabelX(caption, x - scoreWidth);
}

// Plays the burst on star k, counted from 1, and its glow. A number without an anchor, or a call
// with effects off, does nothing.
void StartPopup::StampStar(int k, bool effects) {
    if (!effects || k < 1 || k > static_cast<int>(starPositions.size())) return;
    engine::GameObject* position = starPositions[static_cast<size_t>(k - 1)].get();
    // The glows of all stars are centred on the middle star; with fewer than two anchors the
    // star's own is used.
    engine::GameObject* middle = starPositions.size() >= 2 ? starPositions[1].get() : position;
    if (!position) return;
    EffectManager* fx = EffectManager::GetInstance();
    fx->PlayEffect(EffectType::fx_Stage_Clear_star_01, position, position->position(), "UI",
                   FrontOrder(frontPanel) + 1, true);
    // Indexed by k - 1, so a fourth star anchor would need a fourth glow here.
    static constexpr EffectType kGlows[] = {EffectType::fx_success_Star_glow_01,
                                            EffectType::fx_success_Star_glow_02,
                                            EffectType::fx_success_Star_glow_03};
    if (EffectControl* glow = fx->PlayEffect(kGlows[k - 1], middle, middle->position(), "UI",
                                             FrontOrder(frontPanel) + 2, false, 0.3f))
        _starGlows.emplace_back(glow->gameObject());
}

engine::Routine StartPopup::StarEffect(int stars) {
    // Each wait is measured from this one start, so a late frame does not push back the later
    // stars. If the wait for 0.33 ends at 0.35, the first stamp still comes at 0.73.
    const float start = engine::Time::time();
    const auto at = [start](float seconds) {
        // The small tolerance keeps a rounding error in the subtraction from costing one more
        // frame.
        return engine::WaitUntil(
            [start, seconds] { return engine::Time::time() - start >= seconds - 1e-4f; });
    };
    const bool effects = !LowQuality();
    co_await at(0.33f);
    // The shake and its sound have their own delay, so they begin at 0.33 + 0.25 = 0.58, before
    // the stamp at 0.73.
    _onShake = StartCoroutine(Shake(false, 0.25f));
    SoundManager::PlayEffectSound(EffectSound::sound_ui_star_stamp1, 0.25f);
    co_await at(0.73f);
    // A one-star clear stamps its effects on every device; with more stars a low-quality device
    // keeps only the sounds and shakes.
    StampStar(1, stars == 1 || effects);
    if (stars >= 2) {
        // This shake begins moving at 0.73 + 0.31 = 1.04. The first one lasts 0.17 from 0.58 and
        // is over by about 0.75, so the two never set the scale at the same time.
        _onShake = StartCoroutine(Shake(false, 0.31f));
        SoundManager::PlayEffectSound(EffectSound::sound_ui_star_stamp2, 0.27f);
        co_await at(1.13f);
        StampStar(2, effects);
        if (stars >= 3) {
            SoundManager::PlayEffectSound(EffectSound::sound_ui_star_stamp2);
            // The strong shake starts at 1.13 + 0.45 = 1.58, just after the third stamp at 1.53.
            _onShake = StartCoroutine(Shake(true, 0.45f));
            co_await at(1.53f);
            StampStar(3, effects);
            SoundManager::PlayEffectSound(EffectSound::sound_ui_star_stamp3);
        }
    }
    _onStarAnim = {};
}

// Scales the whole popup along a short list of keys after a delay. The animator is switched off at
// once, before the delay, so that it cannot overwrite the scale; it stays off when the shake ends,
// and OnClickNext switches it on again.
engine::Routine StartPopup::Shake(bool strong, float delay) {
    if (engine::anim::Animator* animator = popupAnimator.get()) animator->SetEnabled(false);
    // Keys are scales and segments the times between them, so there is one key more than segments.
    // The plain shake lasts 0.1 + 0.07 = 0.17 seconds, the strong one 0.29.
    static constexpr float kKeys[] = {1.0f, 0.95f, 1.0f};
    static constexpr float kSegments[] = {0.1f, 0.07f};
    static constexpr float kStrongKeys[] = {1.0f, 0.93f, 1.03f, 0.98f, 1.0f};
    static constexpr float kStrongSegments[] = {0.1f, 0.08f, 0.06f, 0.05f};
    const float* keys = strong ? kStrongKeys : kKeys;
    const float* segments = strong ? kStrongSegments : kSegments;
    const int segmentCount = strong ? 4 : 2;
    co_await engine::WaitSeconds(delay);
    float time = 0.0f;
    int segment = 0;
    float segmentStart = 0.0f;
    while (true) {
        co_await engine::WaitFrame{};
        const float dt = engine::Time::deltaTime();
        // While game time stands still, the shake holds its place.
        if (dt <= 0.0f) continue;
        time += dt;
        // A long frame may pass several segments. After 0.12 seconds the first one, 0.1 long, is
        // over; 0.02 of the next 0.07 gives t of about 0.29 and a scale of about 0.964.
        while (segment < segmentCount && time - segmentStart >= segments[segment]) {
            segmentStart += segments[segment];
            ++segment;
        }
        // This must be tested before the segment is used below, since the index may now lie past
        // the end. Setting the scale to exactly one leaves no remainder from the last step.
        if (segment >= segmentCount || time > 1.0f) {
            gameObject()->SetLocalScale(engine::Vector3::One());
            co_return;
        }
        const float t = (time - segmentStart) / segments[segment];
        const float scale = keys[segment] + (keys[segment + 1] - keys[segment]) * t;
        gameObject()->SetLocalScale(engine::Vector3(scale, scale, 1.0f));
    }
}

void StartPopup::SuccessOpenAnimation(int stars) {
    if (starSkeleton)
        RenderQueueModifier::SetSortingOrder(starSkeleton->gameObject(), FrontOrder(frontPanel) + 1);
    // The old shine is removed before the choice below, because a one-star result or a low-quality
    // device gets no new one.
    if (EffectControl* shine = _shineEffect.get()) EffectManager::RemoveEffect(shine);
    _shineEffect = {};
    engine::GameObject* section = successSection.get();
    if (!section) return;
    EffectManager* fx = EffectManager::GetInstance();
    const std::string layer = rootPanel ? rootPanel->sortingLayerName : std::string("UI");
    if (!LowQuality()) {
        // Only two and three stars have a light, and it is drawn one order below the front panel.
        if (stars == 3 || stars == 2)
            _shineEffect = engine::Ref<EffectControl>(fx->PlayPoolEffect(
                stars == 3 ? EffectType::result_popup_shine : EffectType::fx_Clear_bg_light_2star, section,
                engine::Vector3::Zero(), layer, FrontOrder(frontPanel) - 1, false, true));
        // The confetti is made once; later results switch it off and on, because activating an
        // object that is already active would change nothing.
        if (engine::GameObject* paper = _paperEffect.get()) {
            paper->SetActive(false);
            paper->SetActive(true);
        } else if (EffectControl* made =
                       fx->PlayEffectLocalPos(EffectType::color_paper, section, engine::Vector3::Zero(),
                                              layer, FrontOrder(frontPanel) + 2, false)) {
            _paperEffect = engine::Ref<engine::GameObject>(made->gameObject());
        }
    }
    ObjPoolManager* pools = ObjPoolManager::Ensure();
    // The previous character goes back before the next is fetched, or two would stand on the same
    // anchor. Its name serves as the pool's key, which is why the name is set again on every
    // character fetched below.
    if (engine::GameObject* previous = _successCharacter.get())
        if (pools) pools->ReturnObject(previous->name(), previous);
    _successCharacter = {};
    // Any count other than 1 or 2, zero included, takes the three-star character, sound and delay.
    const char* name = stars == 1   ? "Character_clear_01"
                       : stars == 2 ? "Character_clear_02"
                                    : "Character_clear_03";
    const EffectSound sound = stars == 1   ? EffectSound::sound_stage_clear1
                              : stars == 2 ? EffectSound::sound_stage_clear2
                                           : EffectSound::sound_stage_clear3;
    const float delay = stars == 1 ? 0.0f : stars == 2 ? 0.2f : 0.5f;
    if (engine::GameObject* character = pools && charPos ? pools->GetObject(name, charPos.get()) : nullptr) {
        character->SetName(name);
        character->SetLocalPosition(engine::Vector3::Zero());
        // The layers rise from the front panel's order. With the front at 12, the star skeleton is
        // at 13, the confetti at 14, the character at 15 and the score at 16, so the character
        // never covers the score.
        RenderQueueModifier::SetSortingOrder(character, FrontOrder(frontPanel) + 3);
        if (auto* skeleton = character->GetComponent<engine::anim::SkeletonAnimation>()) {
            skeleton->state().SetAnimation(0, "start", false);
            skeleton->state().AddAnimation(0, "idle", true, 0.0f);
            skeleton->Advance(0.0f);
        }
        _successCharacter = engine::Ref<engine::GameObject>(character);
        if (scorePanel) scorePanel->sortingOrder = FrontOrder(frontPanel) + 4;
    }
    // The sound does not depend on the character, so it plays even if none could be fetched.
    SoundManager::PlayEffectSound(sound, delay);
}

// Stopping the stars and reviving the animator that Shake switched off come before the guard and
// run on every press. The exit below them runs once.
void StartPopup::OnClickNext() {
    StopStarAnim();
    if (engine::anim::Animator* animator = popupAnimator.get()) animator->SetEnabled(true);
    if (isClickNext) return;
    isClickNext = true;
    LocalData::clickedNextStage = true;
    // All sounds are stopped first; the other way round, the click would be silenced too.
    SoundManager::StopAllSound();
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    AfterClearExit();
}

// When ADCheck answers true, the popup stays open and the ad events finish the exit. Otherwise it
// is hidden, and either a newly unlocked decoration is shown or the player goes to the lobby.
void StartPopup::AfterClearExit() {
    if (ADCheck()) return;
    Views().HidePanel(UI_VIEW::StartPopup);
    // Test mode goes on to the following stage in place, without the decoration popup.
    if (DebugManager::IsOnlyOneSceneIngame()) {
        ToLobby();
        return;
    }
    const DecorationData* decorations = LocalData::decorationData.get();
    if (decorations && decorations->IsCheckUnLockData())
        Views().ShowPanel(UI_VIEW::IngameDecoUnlockPopup);
    else
        ToLobby();
}

// Starts the clear ad and answers true only if every condition holds; false lets the exit go on at
// once.
bool StartPopup::ADCheck() {
    const StageDataManager* stages = StageDataManager::PeekInstance();
    PlayerData* player = LocalData::playerData.get();
    const ADData* ads = LocalData::adData.get();
    if (!stages || !player || !ads) return false;
    const int headIndex = stages->GetStageIndexBySequenceNum(player->headStage());
    // Only fresh progress brings an ad: the player's furthest stage must lie beyond the one
    // recorded in the ad data. Replaying an older stage leaves the two equal and brings none.
    if (headIndex <= ads->ingameClearHeadStage()) return false;
    if (!ads->isUseAdCheck(ADUseName(ADUse::CLEAR_AD_USE)) || ads->GetADLeftTime(ADType::CLEAR_AD_INGAME) > 0)
        return false;
    // An ad that has not finished loading is skipped, so the player never waits for it.
    if (!ADManager::IsInterADLoad(ADType::CLEAR_AD_INGAME)) return false;
    // Set before the request, so that an answer arriving at once is already recognised as the
    // popup's own.
    _adStarted = true;
    NetworkConnector::GetInstance()->StartAD(ADType::CLEAR_AD_INGAME, ADMaxCount::NONE, ADUse::CLEAR_AD_USE,
                                             nullptr);
    return true;
}

// The ad notifications carry no ad kind: the popup answers them only while its own clear-ad
// check has an ad running, so that the heart popup's ad never moves it.
void StartPopup::StartADEvent(bool ok) {
    if (!_adStarted || Views().IsTopView(UI_VIEW::HeartPopup)) return;
    if (!ok) {
        // A refused ad must not hold the player back, so the exit goes on to the lobby as it would
        // without one.
        _adStarted = false;
        ToLobby();
        _subType = SubType::End;
        return;
    }
    ADManager::InterstitialADShow(ADType::CLEAR_AD_INGAME, [](const std::string& network) {
        NetworkConnector::GetInstance()->EndAD(ADType::CLEAR_AD_INGAME, network, nullptr);
    });
}

void StartPopup::EndADEvent(bool /*ok*/) {
    if (!_adStarted || Views().IsTopView(UI_VIEW::HeartPopup)) return;
    // Cleared before the coroutine starts, so a repeated notification cannot begin a second exit.
    // The ad's result is ignored, because the player leaves either way.
    _adStarted = false;
    StartCoroutine(GoToLobbyScene());
}

engine::Routine StartPopup::GoToLobbyScene() {
    // Waiting for the end of the frame lets the notification's handling finish before the popup
    // moves on.
    co_await engine::WaitEndOfFrame{};
    ToLobby();
    _subType = SubType::End;
}

// ---- Fail ----

void StartPopup::SetFailData() {
    SoundManager::StopBGM();
    SoundManager::PlayEffectSound(EffectSound::sound_stage_fail);
    if (StartPopupBgFrame* frame = bgFrame.get()) frame->SetBg(-1);
    SetStarCount(-1, false);
    SetText(lblRetry, LocalizedString::GetString("208"));
    SetText(lblFailClose, LocalizedString::GetString("2305"));
    SetText(lblFailStageText, LocalizedString::GetString("1323"));
    SetText(lblMissionFail, LocalizedString::GetString("207"));
    SetActive(failSection, true);
    SetActive(startSection, false);
    SetActive(successSection, false);
    // The fail section has its own stage label and trophy, so the front panel's copy is hidden.
    SetActive(stageInfo, false);
    if (IsLeagueStage()) {
        SetText(lblFailStageNum, std::to_string(League() ? League()->ChampionsLeagueHeadStage() : 0));
        SetActive(imgFailTrophy, true);
    } else {
        // The sequence counts from zero and players count from one: sequence 11 is shown as "12".
        // Missing stage data gives "0".
        SetText(lblFailStageNum, std::to_string(_stageData ? _stageData->stageSequence + 1 : 0));
        SetActive(imgFailTrophy, false);
    }
    // The fail juice is sorted one below the root panel, so the dimmed area has to move down as
    // well.
    if (UIDimmedArea* dimmed = Views().GetDimmedArea()) dimmed->SetSoringOrder(dimmed->GetSoringOrder() - 1);
    const int rootOrder = rootPanel ? rootPanel->sortingOrder : 0;
    // Sets the layers for the first failure. With the root at 10 the juice is at 9, the break at
    // 11 and the front at 12. FailActing derives the character's order from the front, so this has
    // to come first.
    if (!_failBreak && !_failJuice && frontPanel) frontPanel->sortingOrder = rootOrder + 2;
    ResourceLoaderManager* loader = ResourceLoaderManager::GetInstance();
    if (!_failBreak && posBreak) {
        if (engine::GameObject* made = loader->LoadSpineObject("Popup_failed", posBreak.get())) {
            RenderQueueModifier::SetSortingOrder(made, rootOrder + 1);
            // The break skeleton waits unseen until FailActing starts it. If loading fails,
            // nothing is stored, and a later failure tries again.
            made->SetActive(false);
            _failBreak = engine::Ref<engine::GameObject>(made);
        }
    }
    if (!_failJuice && posJuiceFail) {
        // "start" plays only when the juice is first made; on later failures the kept skeleton is
        // just shown again.
        if (engine::GameObject* made = loader->LoadSpineObject("UI_mission_fail", posJuiceFail.get())) {
            RenderQueueModifier::SetSortingOrder(made, rootOrder - 1);
            _failJuice = engine::Ref<engine::GameObject>(made);
            if (auto* skeleton = made->GetComponent<engine::anim::SkeletonAnimation>()) {
                skeleton->state().SetAnimation(0, "start", false);
                skeleton->state().AddAnimation(0, "idle", true, 0.0f);
                skeleton->Advance(0.0f);
            }
        }
    }
    SetActive(_failJuice, true);
    // Started after the juice has been shown, because FailActing looks at whether the juice is
    // active to decide if it must wait for the animator.
    StartCoroutine(FailActing());
}

engine::Routine StartPopup::FailActing() {
    // Without the break skeleton, or with the juice hidden, the acting waits for the popup's
    // animator to come to rest.
    const engine::GameObject* juice = _failJuice.get();
    if (!_failBreak || !juice || !juice->activeSelf())
        while (popupAnimator && PopupAnimatorHasIdle(*popupAnimator) &&
               !popupAnimator->GetCurrentAnimatorStateInfo(0).IsName("Idle"))
            co_await engine::WaitFrame{};
    engine::GameObject* section = failSection.get();
    if (!section) co_return;
    const int rootOrder = rootPanel ? rootPanel->sortingOrder : 0;
    const std::string layer = rootPanel ? rootPanel->sortingLayerName : std::string("UI");
    EffectManager* fx = EffectManager::GetInstance();
    fx->PlayEffectLocalPos(EffectType::failed_popup, section, engine::Vector3::Zero(), layer, rootOrder + 1,
                           true);
    if (engine::GameObject* breakObject = _failBreak.get()) {
        breakObject->SetActive(true);
        if (auto* skeleton = breakObject->GetComponent<engine::anim::SkeletonAnimation>()) {
            // The break plays once and then holds in its idle loop. These calls run on each
            // failure, so a kept skeleton replays the break.
            skeleton->state().SetAnimation(0, "failed", false);
            skeleton->state().AddAnimation(0, "idle", true, 0.0f);
        }
    }
    co_await engine::WaitSeconds(_timeDelayFail);
    // The character is made once, and its two effects are created along with it: one at z = 1 and
    // one at z = -1, with the second sorted one order higher.
    if (!_failCharacter)
        if (engine::GameObject* made =
                ResourceLoaderManager::GetInstance()->LoadSpineObject("cha_b_fail", section)) {
            made->SetLocalPosition(engine::Vector3(0.0f, 0.0f, -1.0f));
            RenderQueueModifier::SetSortingOrder(made, FrontOrder(frontPanel) + 1);
            if (auto* skeleton = made->GetComponent<engine::anim::SkeletonAnimation>()) {
                skeleton->state().SetAnimation(0, "start", false);
                skeleton->state().AddAnimation(0, "idle", true, 0.0f);
            }
            _failCharacter = engine::Ref<engine::GameObject>(made);
            fx->PlayEffectLocalPos(EffectType::cha_b_fail_effect_01, made, engine::Vector3(0.0f, 0.0f, 1.0f),
                                   "UI", FrontOrder(frontPanel) + 1, true);
            fx->PlayEffectLocalPos(EffectType::cha_b_fail_effect_02, made, engine::Vector3(0.0f, 0.0f, -1.0f),
                                   "UI", FrontOrder(frontPanel) + 2, true);
        }
    co_await engine::WaitSeconds(_timeShowDelayCloseButton);
    // The close button comes last, after both delays; SetFinishFailedPopup had hidden it.
    SetActive(btnClose, true);
}

// Takes the goal's text from the current stage. Without a stage the text is empty, and the other
// overload copes with that.
void StartPopup::SetFinishFailedPopup(Clear1Tag type) {
    const StageManager* stage = StageManager::PeekInstance();
    SetFinishFailedPopup(type, stage ? stage->GetStageInfo().GetMissionData() : std::string());
}

// Shows the panel of the unmet goal and fills it from the goal's text, whose parts are separated
// by bars. The type's number is the index into missionPanels, so the enum and that list must keep
// the same order. A type outside the list gives no panel, and the label helpers then do nothing.
void StartPopup::SetFinishFailedPopup(Clear1Tag type, const std::string& mission) {
    SetActive(btnClose, false);
    // A panel from an earlier failure may still be showing, so all are hidden first.
    for (const auto& panel : missionPanels)
        SetActive(panel, false);
    const StageManager* stage = StageManager::PeekInstance();
    const int kind = static_cast<int>(type);
    engine::GameObject* panel = kind >= 0 && kind < static_cast<int>(missionPanels.size())
                                    ? missionPanels[static_cast<size_t>(kind)].get()
                                    : nullptr;
    const std::vector<std::string> bars = TableText::Split(mission, '|');
    switch (type) {
        case Clear1Tag::COMPLETE1_BLOCKPERCENT:
            // The second part goes to the left label and the first to the right: "80|65" reads as
            // "65%" and "/80%".
            if (bars.size() == 2) {
                SetLabel(panel, "lblLeft", bars[1] + "%");
                SetLabel(panel, "lblRight", "/" + bars[0] + "%");
            } else {
                engine::Log::Warning("stage popup: the share goal's text \"", mission, "\" has no two parts");
            }
            break;
        case Clear1Tag::COMPLETE1_BLOCKCOUNT: {
            if (mission.empty() || !panel) break;
            // Cells are cleared before filling, so a goal with two entries does not keep cells
            // from an earlier one with four.
            for (int cell = 1; cell <= 4; ++cell) {
                engine::GameObject* sprite = panel->Find("Grid/Sprite" + std::to_string(cell));
                if (!sprite) continue;
                sprite->SetActive(false);
                for (const char* label : {"lblMissionCount", "lblMissionMax", "lblMissionOne"})
                    if (engine::GameObject* l = sprite->Find(label)) l->SetActive(false);
            }
            // Each entry is a piece kind and a target joined by a dash, and entries beyond the
            // fourth have no cell.
            for (size_t i = 0; i < bars.size() && i < 4; ++i) {
                const std::vector<std::string> entry = TableText::Split(bars[i], '-');
                engine::GameObject* sprite = panel->Find("Grid/Sprite" + std::to_string(i + 1));
                if (!sprite) continue;
                if (entry.size() != 2) {
                    engine::Log::Warning("stage popup: the count goal's entry \"", bars[i],
                                         "\" has no two parts");
                    // The cell of a malformed entry stays hidden, and the remaining entries are
                    // still shown.
                    continue;
                }
                const int pieceKind = Util::StringToInt(entry[0]);
                const int target = std::max(0, Util::StringToInt(entry[1]));
                if (auto* icon = sprite->GetComponent<eui::Sprite>()) {
                    icon->SetSpriteName(Candy::GetMissionFailedIconSpriteName(pieceKind));
                }
                sprite->SetActive(true);
                // This kind shows its target alone in the single label, without a count of removed
                // pieces.
                if (pieceKind == static_cast<int>(CandyType::CandyType_IceAll)) {
                    if (eui::Label* one = LabelAt(sprite, "lblMissionOne")) {
                        one->SetText(std::to_string(target));
                        one->gameObject()->SetActive(true);
                    }
                    continue;
                }
                const int removed =
                    stage
                        ? stage->GetStageState()->GetRemovedCandyCountForUI(static_cast<CandyType>(pieceKind))
                        : 0;
                eui::Label* count = LabelAt(sprite, "lblMissionCount");
                eui::Label* max = LabelAt(sprite, "lblMissionMax");
                if (!count || !max) continue;
                // The count is capped at the target: 26 removed of 20 wanted reads as "20" and
                // "/20".
                count->SetText(std::to_string(std::min(removed, target)));
                max->SetText("/" + std::to_string(target));
                const float wc = count->printedSize().x;
                const float wm = max->printedSize().x;
                const float shift =
                    pieceKind == static_cast<int>(CandyType::CandyType_GlassCup) ? 9.0f : 0.0f;
                // The widths are measured after the texts are set. With widths 40 and 60 both
                // labels shift by 12 - 18 = -6, giving -3.5 and -8.5; the anchors stay 5 apart
                // whatever the widths. A glass cup moves both 9 to the right.
                SetLabelX(count, 0.3f * wc - 0.3f * wm + 2.5f + shift);
                SetLabelX(max, 0.3f * wc - 0.3f * wm - 2.5f + shift);
                count->gameObject()->SetActive(true);
                max->gameObject()->SetActive(true);
            }
            if (eui::Grid* grid = missionGrid.get()) {
                grid->maxPerLine = bars.size() >= 5 ? 3 : 2;
                // The grid is laid out last, when it is settled which cells are active.
                grid->Reposition();
            }
            break;
        }
        case Clear1Tag::COMPLETE1_SAMENUMBER: {
            // This goal's text is split at a dash. The first part is the face, which picks the
            // icon and the count; the second only has to be present, as the total comes from the
            // stage's state.
            const std::vector<std::string> parts = TableText::Split(mission, '-');
            if (parts.size() != 2 || !panel) {
                engine::Log::Warning("stage popup: the dice goal's text \"", mission, "\" has no two parts");
                break;
            }
            const int face = Util::StringToInt(parts[0]);
            if (engine::GameObject* dice = panel->Find("DiceSprite"))
                if (auto* sprite = dice->GetComponent<eui::Sprite>())
                    sprite->SetSpriteName("mission_failed_dice_" + std::to_string(face));
            SetLabel(panel, "DiceSprite/lblMissionCount",
                     std::to_string(stage ? stage->GetArrayDiceCount(face) : 0));
            SetLabel(panel, "DiceSprite/lblMissionMax",
                     "/" + std::to_string(stage ? stage->GetStageState()->GetTotalDiceCount() : 0));
            break;
        }
        case Clear1Tag::COMPLETE1_KILLGUARDIAN:
            // Without a stage the boss counts as unhurt, which reads as "0%".
            SetLabel(panel, "spBoss/lblHP",
                     BossDamageText(stage ? stage->GetStageState()->GetBossHpPercent() : 1.0f));
            break;
        case Clear1Tag::COMPLETE1_SCORE:
            // The parts are in the same order as for the share goal: "5000|3200" reads as "3200"
            // and "/ 5000".
            if (bars.size() == 2) {
                SetLabel(panel, "lblLeft", bars[1]);
                SetLabel(panel, "lblRight", "/ " + bars[0]);
            } else {
                engine::Log::Warning("stage popup: the score goal's text \"", mission, "\" has no two parts");
            }
            break;
        // Other types have no text to fill, so a panel belonging to one of them is shown just as
        // it is.
        default:
            break;
    }
    if (panel) panel->SetActive(true);
}

// Offers the stage again in the same popup, or closes it. Outside league mode, or while the league
// still runs, a player with a heart or free play returns to start mode. Without a heart the
// shortage is noted and the popup closes; a league that has ended closes it without that note.
void StartPopup::OnClickRetry() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    Views().HidePanel(UI_VIEW::StartPopup);
    if (DebugManager::IsOnlyOneSceneIngame()) {
        TestSceneExit();
        return;
    }
    ChampionsLeagueData* league = League();
    if (!league || !league->GetChampionsIngameMode() ||
        (league->leftTime() > 0 && !league->RetryNextLeagueCheck())) {
        const PlayerData* player = LocalData::playerData.get();
        if (player && (player->lifeCount() > 0 || player->IsLifeFree())) {
            if (league) league->SetClearChampionsLastData();
            const StageManager* stage = StageManager::PeekInstance();
            const StageDataManager* stages = StageDataManager::PeekInstance();
            // The stage is looked up by the sequence number saved when the game began; if it
            // cannot be found, start mode is given stage 0.
            const StageData* data =
                stage && stages ? stages->GetStageData(stage->GetSavedSendSequenceNum()) : nullptr;
            // The panel was hidden at the top of this method, so it has to be shown again before
            // it is given its start data.
            Views().ShowPanel(UI_VIEW::StartPopup);
            SetDatas(SubType::Start, data ? data->stageNum : 0, _isChampionsLeague);
            return;
        }
        LocalData::exitGameSceneHeartShortage = true;
    }
    isClickClose = false;
    OnClickClose();
}

// Unlike Retry, this leaves without looking at hearts or the league.
void StartPopup::OnClickFailClose() {
    Views().HidePanel(UI_VIEW::StartPopup);
    OnClickClose();
}

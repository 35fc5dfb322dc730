/*
 * Builds the score gauge and animates it toward the stage score. SetScoreInfo prepares a stage: it
 * resets the count, turns the star marks into place and registers for RefreshScore. That message
 * leads to CheckScore, which stores the new score and step size and starts OnScoreUpdate if none
 * is running. The routine reads both values afresh at each step, so a later change bends the
 * running count-up instead of starting another. It moves the ring and calls ShowStar for the
 * grades reached. _scoreUpdate must be false whenever no routine runs, or CheckScore will not
 * start one.
 */
#include "ingame_ui/IngameFrontScoreNode.h"

#include <algorithm>
#include <cmath>

#include "app/AppManager.h"
#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "board/StageManager.h"
#include "core/Util.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"

namespace {

using engine::GameObject;

// Design units. Half of this is 75, so marks placed at kScoreEffectDis (66) have their centres 9
// units inside the ring sprite's edge.
constexpr int kRingSize = 150;
constexpr int kStarSize = 40;

// Shared by the background and the foreground so that both have the same size and fill direction.
// Depth is left to the caller, which must set it to keep the bar over its background.
engine::ui::Sprite* RingSprite(GameObject* parent, const char* name, const char* sprite) {
    auto* ring = GameObject::Create(name, parent)->AddComponent<engine::ui::Sprite>();
    ring->atlas = "ingame_ui";
    ring->spriteName = sprite;
    ring->SetDimensions(kRingSize, kRingSize);
    ring->type = engine::ui::Sprite::Type::Filled;
    ring->fillDirection = engine::ui::Sprite::FillDirection::Radial360;
    ring->invert = true;
    return ring;
}

}  // namespace

// The object names here are the paths AutoSetting looks up, so a rename has to be made in both
// places.
IngameFrontScoreNode* IngameFrontScoreNode::BuildTemplate(GameObject* parent) {
    GameObject* root = GameObject::Create(kObjectName, parent);
    root->AddComponent<engine::ui::Panel>();
    GameObject* pos = GameObject::Create("Pos", root);
    GameObject* bar = GameObject::Create("ScoreProgressBar", pos);
    RingSprite(bar, "Background", "sc_gauge_bg")->depth = 0;
    engine::ui::Sprite* ring = RingSprite(bar, "Foreground", "sc_gauge_bar");
    ring->depth = 1;
    // Filled from the top counter-clockwise, so a mark turned clockwise by (1 - f) x 360 degrees
    // from the top sits where the fill reaches the fraction f.
    ring->SetFillAmount(0.0f);
    GameObject* panel = GameObject::Create("panel", pos);
    panel->AddComponent<engine::ui::Panel>();
    for (int star = 1; star <= 3; ++star) {
        // The group stays at the ring's centre and only its star is moved out by kScoreEffectDis.
        // Turning the group therefore carries the star around the ring without any sine or cosine.
        GameObject* group = GameObject::Create("StarGroup" + std::to_string(star), panel);
        auto* sprite = GameObject::Create("Star", group)->AddComponent<engine::ui::Sprite>();
        sprite->atlas = "ingame_ui";
        sprite->spriteName = star == 3 ? kSpriteStarBigGray : kSpriteStarGray;
        sprite->SetDimensions(kStarSize, kStarSize);
        sprite->gameObject()->SetLocalPosition({0.0f, kScoreEffectDis, 0.0f});
    }
    auto* label = GameObject::Create("lblScore", pos)->AddComponent<engine::ui::Label>();
    label->SetDimensions(130, 36);
    label->SetFontSize(30);
    label->alignment = engine::ui::Label::Alignment::Center;
    label->depth = 2;  // over the gauge
    GameObject::Create("StartItemEffectPos", pos);
    // Added last, when the children that AutoSetting looks for already exist.
    return root->AddComponent<IngameFrontScoreNode>();
}

// A child that is not found leaves its reference empty; the other methods test each reference
// before use, so a partial tree loses only the matching part of the display.
void IngameFrontScoreNode::AutoSetting() {
    GameObject* root = gameObject();
    if (GameObject* bar = root->Find("Pos/ScoreProgressBar/Foreground"))
        _scoreBar = bar->GetComponent<engine::ui::Sprite>();
    for (size_t i = 0; i < _arrStarGroup.size(); ++i) {
        const std::string group = "Pos/panel/StarGroup" + std::to_string(i + 1);
        _arrStarGroup[i] = root->Find(group);
        GameObject* star = root->Find(group + "/Star");
        _arrSpStar[i] = star ? star->GetComponent<engine::ui::Sprite>() : nullptr;
    }
    if (GameObject* label = root->Find("Pos/lblScore")) _lblScore = label->GetComponent<engine::ui::Label>();
    _effectStartItemPos = root->Find("Pos/StartItemEffectPos");
    _pos = root->Find("Pos");
    _missionPanel = root->GetComponent<engine::ui::Panel>();
    if (GameObject* panel = root->Find("Pos/panel")) {
        _scorePanel = panel->GetComponent<engine::ui::Panel>();
        if (engine::ui::Panel* stars = _scorePanel.get()) stars->sortingOrder = kStarPanelSortingOrder;
    }
}

void IngameFrontScoreNode::Start() {
    if (lowQualityOverride >= 0) {
        _isLowQualityDevice = lowQualityOverride != 0;
    } else {
        const AppManager* app = AppManager::PeekInstance();
        _isLowQualityDevice = app && app->IsLowQualityDevice();
    }
    // The shorter time makes each step a larger share of the gap, which suits the longer wait
    // between steps on such a device.
    if (_isLowQualityDevice) _oneTickPlusTime = kOneTickPlusTimeLow;
    if (engine::ui::Label* label = _lblScore.get()) {
        label->SetText("99999");
        label->SetText("0");
    }
}

// _scoreUpdate has to be cleared here because the routine no longer gets to do it. _curScore is
// kept, so the next count-up goes on from the value already shown.
void IngameFrontScoreNode::OnDisable() {
    // Routines end with the object; the next score change starts a new count-up.
    _scoreUpdate = false;
    _coroutine = {};
}

void IngameFrontScoreNode::OnDestroy() {
    if (_listener != 0) Messenger::RemoveListener(MessengerEvent::RefreshScore, _listener);
    _listener = 0;
}

// Removing the earlier registration first keeps one listener however often a stage is set up. An
// id of 0 means not registered. The callback goes through a handle, so it does nothing once the
// node is gone.
void IngameFrontScoreNode::RegisterListener() {
    if (_listener != 0) Messenger::RemoveListener(MessengerEvent::RefreshScore, _listener);
    _listener = Messenger::AddListener<>(MessengerEvent::RefreshScore,
                                         [handle = engine::Ref<IngameFrontScoreNode>(this)] {
                                             if (IngameFrontScoreNode* node = handle.get())
                                                 node->CheckScore();
                                         });
}

// Also returns a used gauge to its starting state: the count, the marks, the ring and the label
// are all reset, so it can be called again for the next stage.
void IngameFrontScoreNode::SetScoreInfo(const std::vector<int>& grades) {
    // 1.
    RegisterListener();
    // 2.
    if (GameObject* pos = _effectStartItemPos.get()) pos->SetActive(false);
    if (EffectControl* loop = _effectStartItemLoop.get()) loop->gameObject()->SetActive(false);
    // A count-up left from before would otherwise keep running on the values reset below.
    if (_coroutine) StopCoroutine(_coroutine);
    _coroutine = {};
    _scoreUpdate = false;
    // 3. Kept lowest first: index i is the score of star i + 1.
    _lstGradeScore.assign(grades.rbegin(), grades.rend());
    _lastScore = 0;
    _curScore = 0.0f;
    _percent = 0.0f;
    // 4.
    if (grades.size() == 3) {
        // The highest grade is the full ring. With grades 10000, 6000, 3000 the target is 10000
        // and the stored list is 3000, 6000, 10000.
        _targetScore = grades[0];
        _oneTickPlus = static_cast<float>(_targetScore) / 100.0f;
        // A three-star score of 0 would divide by zero; the marks divide by at least 1, as the fill does.
        const float target = static_cast<float>(std::max(1, _targetScore));
        for (size_t i = 0; i < 3; ++i) {
            if (GameObject* group = _arrStarGroup[i].get()) {
                group->SetActive(true);
                // With those grades star 1 turns (1 - 0.3) x 360 = 252 degrees, star 2 turns 144
                // and star 3 stays at the top, where the ring is full.
                const float turn = (1.0f - static_cast<float>(_lstGradeScore[i]) / target) * 360.0f;
                // Clockwise about the screen normal.
                group->SetLocalEulerZ(-turn);
            }
            engine::ui::Sprite* sprite = _arrSpStar[i].get();
            if (!sprite) continue;
            // Unlit depths are 5, 4 and 3 for stars 1 to 3, so a lower star covers a higher one
            // where marks sit close together. ShowStar builds on the first star's value.
            if (_targetScore != 0) sprite->depth = 5 - static_cast<int>(i);
            // The sprite name doubles as the lit state, so putting the gray name back is what lets
            // ShowStar light the star again.
            sprite->spriteName = i == 2 ? kSpriteStarBigGray : kSpriteStarGray;
            sprite->SetDimensions(kStarSize, kStarSize);
        }
        // Made once and kept for later set-ups; a low-quality device goes without it.
        if (!_effectProgress && !_isLowQualityDevice && _scoreBar) {
            if (EffectManager* effects = EffectManager::GetInstance()) {
                const engine::ui::Panel* panel = _missionPanel.get();
                _effectProgress = effects->PlayEffectLocalPos(EffectType::scoregauge_bar,
                                                              _scoreBar->gameObject(), {0.0f, 0.0f, 0.0f},
                                                              panel ? panel->sortingLayerName : std::string(),
                                                              panel ? panel->sortingOrder + 1 : 0, false);
            }
        }
        // The gauge tip stays hidden: nothing places it on the ring.
        if (EffectControl* tip = _effectProgress.get()) tip->gameObject()->SetActive(false);
    } else {
        // Any other number of grades means a gauge without marks; OnScoreUpdate then ends before
        // its first step.
        _targetScore = 0;
        for (const engine::Ref<GameObject>& group : _arrStarGroup)
            if (GameObject* object = group.get()) object->SetActive(false);
    }
    // 6.
    if (engine::ui::Sprite* bar = _scoreBar.get()) bar->SetFillAmount(0.0f);
    if (engine::ui::Label* label = _lblScore.get()) label->SetText("0");
    // 7.
    if (EffectManager* effects = EffectManager::GetInstance(); effects && _pos) {
        const engine::ui::Panel* panel = _scorePanel.get();
        // One order below the star panel, so the bubbles stay behind the marks.
        effects->PlayPoolEffect(EffectType::score_bubble_01, _pos.get(), {0.0f, 0.0f, 0.0f},
                                panel ? panel->sortingLayerName : std::string(),
                                panel ? panel->sortingOrder - 1 : 0);
    }
}

// Runs on each RefreshScore and may come many times during one count-up. Without a stage manager
// the gauge stays as it is.
void IngameFrontScoreNode::CheckScore() {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    _lastScore = manager->GetStageState().GetScore();
    const float frame =
        engine::Time::timeScale() == 1.0f && _scoreBar ? engine::Time::deltaTime() : kFixedTick;
    // The step is the share of the gap that fits one frame. A gap of 600 at 0.02 s a frame gives
    // 600 / 0.5 x 0.02 = 24, so 25 steps close it in half a second. kFixedTick stands in when the
    // time scale is not 1, as deltaTime would then be scaled too.
    _oneTickPlus = (static_cast<float>(_lastScore) - _curScore) / _oneTickPlusTime * frame;
    // A running routine picks up the new values by itself. An inactive object only stores them,
    // and the first RefreshScore after it is active again starts the count-up.
    if (_scoreUpdate || !gameObject()->activeInHierarchy()) return;
    // Set before the start, so that a routine which ends early can clear it without being
    // overruled.
    _scoreUpdate = true;
    ++_countUpStarts;
    _coroutine = StartCoroutine(OnScoreUpdate());
    // The label takes the score at once here because the routine leaves the text alone on a
    // low-quality device.
    if (_isLowQualityDevice)
        if (engine::ui::Label* label = _lblScore.get()) label->SetText(Util::GetCommaNumber(_lastScore));
}

engine::Routine IngameFrontScoreNode::OnScoreUpdate() {
    if (_lstGradeScore.size() != 3) {
        // Cleared on this way out too, so a later set-up with three grades can count.
        _scoreUpdate = false;
        co_return;
    }
    // Score changes that arrive during this wait are joined into the same count-up.
    co_await engine::WaitSeconds(kStartDelay);
    while (true) {
        engine::ui::Sprite* bar = _scoreBar.get();
        const float last = static_cast<float>(_lastScore);
        // Exact comparison works because the last step assigns this same value instead of adding
        // up to it.
        if (bar && _curScore != last) {
            // The final step snaps to the score, so it never overshoots. A score below the shown
            // one also passes this test: from 100 to 50 with a step of -2, 98 >= 50 holds and the
            // display drops to 50 at once.
            if (_curScore + _oneTickPlus >= last)
                _curScore = last;
            else if (engine::Time::deltaTime() > 0.0f)
                _curScore += _oneTickPlus;
            _percent = _curScore / static_cast<float>(std::max(1, _targetScore));
            bar->SetFillAmount(_percent);
            // Every star reached in this step lights, lowest first: a step that crosses two
            // grades lights both.
            static constexpr EffectType kFirst[3] = {
                EffectType::score_star_02_01, EffectType::score_star_02_01, EffectType::score_star_01_01};
            static constexpr EffectType kSecond[3] = {
                EffectType::score_star_02_02, EffectType::score_star_02_02, EffectType::score_star_01_02};
            // Checked again from the first star at every step; ShowStar ignores those already lit.
            // With grades 3000 and 6000, a step from 2500 to 6500 lights stars 1 and 2 in that
            // order.
            for (int i = 0; i < 3; ++i)
                if (_curScore >= static_cast<float>(_lstGradeScore[static_cast<size_t>(i)]))
                    ShowStar(i, kFirst[i], kSecond[i]);
            if (!_isLowQualityDevice)
                if (engine::ui::Label* label = _lblScore.get())
                    label->SetText(Util::GetCommaNumber(static_cast<int64_t>(_curScore)));
            if (_curScore >= last) {
                _scoreUpdate = false;
                _coroutine = {};
                co_return;
            }
        }
        // Reached also when there is no gap to close, so each turn of the loop gives control back.
        if (_isLowQualityDevice)
            co_await engine::WaitSeconds(kDelayRotTimeLow);
        else
            co_await engine::WaitFrame{};
    }
}

// Safe to repeat for the same star: the sound, the trace event and the effects come only at the
// change from gray to yellow.
void IngameFrontScoreNode::ShowStar(int i, EffectType effect1, EffectType effect2) {
    if (i < 0 || i > 2) return;
    engine::ui::Sprite* sprite = _arrSpStar[static_cast<size_t>(i)].get();
    if (!sprite || sprite->spriteName == kSpriteStarYellow) return;
    SoundManager::PlayEffectSound(_arrSound[static_cast<size_t>(i)]);
    sprite->spriteName = kSpriteStarYellow;
    engine::Trace::Event("hud.star", {{"star", i + 1}, {"score", static_cast<int64_t>(_curScore)}});
    if (EffectManager* effects = EffectManager::GetInstance()) {
        const engine::ui::Panel* panel = _scorePanel.get();
        const std::string layer = panel ? panel->sortingLayerName : std::string();
        const int order = panel ? panel->sortingOrder : kStarPanelSortingOrder;
        // The two effects enclose the star: with the panel at 27 the first plays at 28, over it,
        // and the second at 26, behind it.
        effects->PlayPoolEffect(effect1, sprite->gameObject(), {0.0f, 0.0f, 0.0f}, layer, order + 1);
        effects->PlayPoolEffect(effect2, sprite->gameObject(), {0.0f, 0.0f, 0.0f}, layer, order - 1);
    }
    const engine::ui::Sprite* first = _arrSpStar[0].get();
    // Lit lowest first from depths 5, 4, 3, the stars end at 10, 16 and 17: above the unlit ones,
    // and each above the star lit before it.
    sprite->depth = i + (first ? first->depth : 0) + 5;
}

// Takes over only these two values. Grades, shown score and marks are not copied and still come
// from SetScoreInfo.
void IngameFrontScoreNode::AutoRotation(const IngameFrontScoreNode& node) {
    _targetScore = node._targetScore;
    _isStartItmeScore = node._isStartItmeScore;
}

float IngameFrontScoreNode::fill() const {
    const engine::ui::Sprite* bar = _scoreBar.get();
    return bar ? bar->fillAmount() : 0.0f;
}

std::string IngameFrontScoreNode::labelText() const {
    const engine::ui::Label* label = _lblScore.get();
    return label ? label->text() : std::string();
}

bool IngameFrontScoreNode::IsStarLit(int i) const {
    const engine::ui::Sprite* sprite = starSprite(i);
    return sprite && sprite->spriteName == kSpriteStarYellow;
}

// Reads the group's own flag, so a hidden parent does not change the answer.
bool IngameFrontScoreNode::IsStarShown(int i) const {
    if (i < 0 || i > 2) return false;
    const GameObject* group = _arrStarGroup[static_cast<size_t>(i)].get();
    return group && group->activeSelf();
}

float IngameFrontScoreNode::markTurn(int i) const {
    if (i < 0 || i > 2) return 0.0f;
    const GameObject* group = _arrStarGroup[static_cast<size_t>(i)].get();
    if (!group) return 0.0f;
    // Undoes the sign used in SetScoreInfo and brings the angle into one turn: a stored angle of
    // -252 and its equal 108 both give 252.
    float turn = std::fmod(-group->localEulerZ(), 360.0f);
    if (turn < 0.0f) turn += 360.0f;
    // Float noise around a full turn reads as no turn.
    if (turn > 359.99f) turn = 0.0f;
    return turn;
}

const engine::ui::Sprite* IngameFrontScoreNode::starSprite(int i) const {
    if (i < 0 || i > 2) return nullptr;
    return _arrSpStar[static_cast<size_t>(i)].get();
}

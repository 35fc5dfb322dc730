/*
 * Shows the remove-pieces goal as a row of icons with counts and animates them as the counts fall.
 * Build makes the slots, AutoSetting caches their parts, and SetMissionPopup fills them from the
 * stage's goal text, recording each target in parallel lists. A refresh request makes Update
 * redraw: the current values are compared with the last drawn ones, and a drop starts a pulse
 * whose end can play the check effect. Lists and slot arrays share one index, so they have to stay
 * in step.
 */
#include "missions/RemoveMissionNode.h"

#include <algorithm>

#include "board/StageManager.h"
#include "board/StageState.h"
#include "core/Util.h"
#include "engine/scene/World.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenScale.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/SoundManager.h"
#include "missions/RemoveFinishInfo.h"
#include "pieces/Candy.h"

namespace {

// These keys have to equal the ones in RemoveFinishInfo, because the goal text parsed here carries
// that class's target numbers.
constexpr int kFusionKey = 1130;
constexpr int kBadBlockKey = 83;
constexpr int kIcedPiecesKey = 5;
constexpr int kIceLayersKey = 4;
constexpr int kEaterKey = 1020;
constexpr int kMonsterEaterKey = 2001;
// The icon of this key is resized in UITableReposition to match the other icons.
constexpr int kBigFiveColorKey = 31;
constexpr int kEffectOrder = 100;
constexpr int kIconSize = 80;
constexpr float kSlotSpacing = 96.0f;
constexpr float kShowDelayStep = 0.1f;
constexpr float kPulseTime = 0.2f;

// Keeps empty parts: n separators give n + 1 parts, and an empty text gives one empty part.
// Callers therefore check the number of fields before they use them.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Slots count from 0 but the object names from 1, so slot 0 is "Grid/Sprite1". The names have to
// match those made in Build.
std::string SlotPath(int slot) {
    return "Grid/Sprite" + std::to_string(slot + 1);
}

// Real time keeps the intervals between pulses independent of the game's time scale.
float RealNow() {
    return engine::World::Current().realtimeSinceStartup();
}

// The result points into the manager, so it is fetched again for each use instead of being stored.
// It is null while there is no manager.
const StageState* Counters() {
    StageManager* manager = StageManager::PeekInstance();
    return manager ? &manager->GetStageState() : nullptr;
}

}  // namespace

RemoveMissionNode* RemoveMissionNode::Build(engine::GameObject* object) {
    engine::GameObject* grid = engine::GameObject::Create("Grid", object);
    auto* table = grid->AddComponent<engine::ui::Grid>();
    table->cellWidth = kSlotSpacing;
    table->cellHeight = kSlotSpacing;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        engine::GameObject* icon = engine::GameObject::Create("Sprite" + std::to_string(slot + 1), grid);
        auto* sprite = icon->AddComponent<engine::ui::Sprite>();
        sprite->SetDimensions(kIconSize, kIconSize);
        auto* pulse = icon->AddComponent<engine::ui::TweenScale>();
        pulse->from = engine::Vector3::One();
        pulse->to = {1.2f, 1.2f, 1.0f};
        pulse->duration = kPulseTime;
        pulse->style = engine::ui::TweenStyle::Once;
        // Stays off until ShowMissionEffect or ShowUI plays it, otherwise the icon would scale as
        // soon as it appears.
        pulse->SetEnabled(false);
        engine::GameObject* label = engine::GameObject::Create("lblMissionCount", icon);
        // With an icon size of 80 the label sits 40 below the icon's centre, on its lower edge.
        label->SetLocalPosition({0.0f, -kIconSize * 0.5f, 0.0f});
        label->AddComponent<engine::ui::Label>();
        // The done mark's anchor: the check effect plays on it once the goal is met; by itself it
        // draws nothing, so a goal still open shows its count uncovered.
        engine::GameObject* finish = engine::GameObject::Create("spFinish", icon);
        finish->SetLocalPosition({kIconSize * 0.3f, -kIconSize * 0.3f, 0.0f});
    }
    auto* node = object->AddComponent<RemoveMissionNode>();
    // Runs after the slots exist, because it finds them by path.
    node->AutoSetting();
    return node;
}

void RemoveMissionNode::AutoSetting() {
    engine::GameObject* root = gameObject();
    if (!root) return;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        engine::GameObject* icon = root->Find(SlotPath(slot));
        if (!icon) continue;
        _arrSpriteCandy[slot] = icon->GetComponent<engine::ui::Sprite>();
        _arrTweenScale[slot] = icon->GetComponent<engine::ui::TweenScale>();
        if (engine::GameObject* label = icon->Find("lblMissionCount")) {
            _arrLblCount[slot] = label->GetComponent<engine::ui::Label>();
            label->SetActive(false);
        }
        _arrFinishPos[slot] = icon->Find("spFinish");
        if (engine::GameObject* finish = _arrFinishPos[slot].get()) finish->SetActive(false);
        // The slots start hidden, and SetMissionPopup turns on those that the goal uses.
        icon->SetActive(false);
    }
    if (engine::GameObject* grid = root->Find("Grid")) _table = grid->GetComponent<engine::ui::Grid>();
}

void RemoveMissionNode::SetMissionPopup() {
    // Cleared before the early returns, so that a missing manager or an empty goal text leaves no
    // targets of an earlier stage behind.
    _lstSavedMissionTargetTypeNum.clear();
    _lstSavedMissionGoal.clear();
    _lstLastMissionValueVec.clear();
    _lstNextPlayTweenScaleTime.clear();
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    const std::string text = manager->GetStageInfo().GetMissionData();
    if (text.empty()) return;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (engine::ui::Sprite* sprite = _arrSpriteCandy[slot].get()) sprite->gameObject()->SetActive(false);
        if (engine::GameObject* finish = _arrFinishPos[slot].get()) finish->SetActive(false);
        _arrSpriteFinish[slot] = {};
    }
    const StageState* counters = Counters();
    const std::vector<std::string> parts = Split(text, '|');
    // The text has the form "key-count|key-count". Parts beyond the last slot are ignored.
    for (size_t i = 0; i < parts.size() && i < static_cast<size_t>(kSlotCount); ++i) {
        const std::vector<std::string> fields = Split(parts[i], '-');
        if (fields.size() < 2) continue;
        const int key = Util::StringToInt(fields[0]);
        std::string count = fields[1];
        // On-view targets start from the live number, the same one GetMissionValue returns, so the
        // first redraw does not take the difference from the text for progress.
        if (key == kBadBlockKey && counters) count = std::to_string(counters->GetViewBadBlockCount());
        if (key == kIcedPiecesKey && counters) count = std::to_string(counters->GetViewIceCount());
        const int slot = static_cast<int>(i);
        if (engine::ui::Sprite* sprite = _arrSpriteCandy[slot].get()) {
            sprite->SetSpriteName(Candy::GetMissionIconSpriteName(key));
            sprite->gameObject()->SetActive(true);
        }
        if (engine::ui::Label* label = _arrLblCount[slot].get()) {
            label->SetText(count);
            label->gameObject()->SetActive(true);
        }
        const int goal = Util::StringToInt(count);
        // The four lists grow together, so one index gives a target's key, goal, last drawn value
        // and next pulse time.
        _lstSavedMissionTargetTypeNum.push_back(key);
        _lstSavedMissionGoal.push_back(goal);
        // The goal counts as already drawn. With a goal of 20 and 3 pieces removed, the next
        // redraw finds 17 below 20 and pulses the icon.
        _lstLastMissionValueVec.push_back(goal);
        _lstNextPlayTweenScaleTime.push_back(0.0f);
    }
    UITableReposition();
}

void RemoveMissionNode::UITableReposition() {
    engine::ui::Grid* table = _table.get();
    if (!table) return;
    // A single target is shown at full size. Several share the row at the smaller scales.
    const bool one = _lstSavedMissionTargetTypeNum.size() == 1;
    const float scale = one ? 1.0f : kManyTargetScale;
    const float labelScale = one ? 1.0f : kManyTargetLabelScale;
    table->gameObject()->SetLocalScale({scale, scale, one ? 1.0f : 0.0f});
    int width = 0;
    int height = 0;
    // Takes the size of the first icon whose key is not 31 and stops there. For the keys 31 and
    // 110 that is the second icon.
    for (size_t i = 0; i < _lstSavedMissionTargetTypeNum.size(); ++i) {
        if (_lstSavedMissionTargetTypeNum[i] == kBigFiveColorKey) continue;
        if (const engine::ui::Sprite* sprite = _arrSpriteCandy[i].get()) {
            width = sprite->width();
            height = sprite->height();
        }
        break;
    }
    // A second pass is needed because the icon to be resized may stand before the one that gives
    // the size.
    for (size_t i = 0; i < _lstSavedMissionTargetTypeNum.size() && i < static_cast<size_t>(kSlotCount); ++i) {
        if (engine::ui::Label* label = _arrLblCount[i].get())
            label->gameObject()->SetLocalScale({labelScale, labelScale, 1.0f});
        if (_lstSavedMissionTargetTypeNum[i] == kBigFiveColorKey)
            if (engine::ui::Sprite* sprite = _arrSpriteCandy[i].get()) sprite->SetDimensions(width, height);
    }
    table->gameObject()->SetActive(true);
    table->SetEnabled(true);
    // The layout comes last, once the scales and icon sizes are set and the table is active.
    table->Reposition();
}

engine::GameObject* RemoveMissionNode::GetMissionIconPosition(int index) const {
    if (index < 0 || index >= kSlotCount) return nullptr;
    const engine::ui::Sprite* sprite = _arrSpriteCandy[index].get();
    return sprite ? sprite->gameObject() : nullptr;
}

engine::GameObject* RemoveMissionNode::GetMissionIconPositionCandyType(int key) const {
    const auto it =
        std::find(_lstSavedMissionTargetTypeNum.begin(), _lstSavedMissionTargetTypeNum.end(), key);
    // The position in the list is also the slot number. If a key occurs twice, the first slot is
    // returned.
    if (it == _lstSavedMissionTargetTypeNum.end()) return nullptr;
    return GetMissionIconPosition(static_cast<int>(it - _lstSavedMissionTargetTypeNum.begin()));
}

std::vector<engine::GameObject*> RemoveMissionNode::GetNoticePopupActiveObjs() const {
    std::vector<engine::GameObject*> out;
    for (const auto& sprite : _arrSpriteCandy)
        if (const engine::ui::Sprite* s = sprite.get())
            if (s->gameObject()->activeSelf()) out.push_back(s->gameObject());
    return out;
}

int RemoveMissionNode::missionKey(int index) const {
    if (index < 0 || index >= targetCount()) return 0;
    return _lstSavedMissionTargetTypeNum[static_cast<size_t>(index)];
}

int RemoveMissionNode::shownValue(int index) const {
    // Gives -1 and not 0 for a bad index, because 0 means that the target is done.
    if (index < 0 || index >= targetCount()) return -1;
    return _lstLastMissionValueVec[static_cast<size_t>(index)];
}

int RemoveMissionNode::GetMissionValue(int index) const {
    if (index < 0 || index >= targetCount()) return 0;
    const StageState* counters = Counters();
    if (!counters) return 0;
    const int key = _lstSavedMissionTargetTypeNum[static_cast<size_t>(index)];
    const int goal = _lstSavedMissionGoal[static_cast<size_t>(index)];
    // Reads the display counters, not the real ones, so the number on the panel follows what the
    // player has been shown.
    const auto removed = [counters](int k) {
        return counters->GetRemovedCandyCountForUI(static_cast<CandyType>(k));
    };
    int value = 0;
    if (key == kFusionKey) {
        value = std::max(0, goal - RemoveFinishInfo::ReadTarget(key, removed));
    } else if (key == kBadBlockKey) {
        // On-view targets show what is left on the board directly. The other branches subtract the
        // removals from the goal and stop at 0.
        value = counters->GetViewBadBlockCount();
    } else if (key == kIcedPiecesKey) {
        value = counters->GetViewIceCount();
    } else if (key == kIceLayersKey) {
        value = std::max(0, goal - counters->GetRemoveIceCount());
    } else {
        value = std::max(0, goal - removed(key));
    }
    // Removals of 2001 count for the eater target too. With a goal of 10, 4 removals of 1020 and 3
    // of 2001, the value goes from 10 to 6 and then to 3.
    if (key == kEaterKey) value = std::max(0, value - removed(kMonsterEaterKey));
    return value;
}

void RemoveMissionNode::Update() {
    if (!_refreshMission) return;
    // Several requests before an update lead to one redraw. The flag is cleared first, so a
    // request raised during the redraw is kept for the next update.
    _refreshMission = false;
    Redraw();
}

void RemoveMissionNode::Redraw() {
    ++_redrawCount;
    for (int i = 0; i < targetCount(); ++i)
        UpdateCall(i, GetMissionValue(i));
}

void RemoveMissionNode::UpdateCall(int index, int value) {
    const auto slot = static_cast<size_t>(index);
    // An unchanged value stops here, so the pulse and the completion sound answer changes and do
    // not repeat on each redraw.
    if (value == _lstLastMissionValueVec[slot]) return;
    // Only a drop pulses: 5 to 4 does, while a rise from 4 to 6 just changes the text.
    if (value < _lstLastMissionValueVec[slot]) ShowMissionEffect(index);
    engine::ui::Label* label = index < kSlotCount ? _arrLblCount[slot].get() : nullptr;
    if (value != 0) {
        if (engine::GameObject* finish = index < kSlotCount ? _arrFinishPos[slot].get() : nullptr)
            finish->SetActive(false);
        if (label) label->SetText(std::to_string(value));
        // The value can rise from 0 again, for instance when more pieces are on view, and then the
        // check effect has to go.
        ReleaseCheckEffect(index);
    } else {
        // The count disappears when the target is done. The check effect is not started here but
        // by PlayCheckEffect at the end of the pulse.
        if (label) label->SetText("");
        SoundManager::PlayEffectSound(EffectSound::sound_ui_block_gain_ok);
    }
    // Stored last, because the comparisons above need the previous value.
    _lstLastMissionValueVec[slot] = value;
}

void RemoveMissionNode::ShowMissionEffect(int index) {
    if (index < 0 || index >= kSlotCount) return;
    const auto slot = static_cast<size_t>(index);
    const float now = RealNow();
    const float next = _lstNextPlayTweenScaleTime[slot];
    // Drops that come too soon after a pulse do not start another one, but UpdateCall still
    // updates the number. A stored time of 0 means that the icon has not pulsed yet.
    if (next != 0.0f && now < next) return;
    engine::ui::TweenScale* tween = _arrTweenScale[slot].get();
    if (!tween) return;
    ++_pulseCount;
    tween->delay = 0.0f;
    // The callback runs later, when the node may be gone. The Ref then gives null, where a
    // captured raw pointer would dangle.
    tween->SetOnFinished([handle = engine::Ref<RemoveMissionNode>(this), index] {
        if (RemoveMissionNode* node = handle.get()) node->PlayCheckEffect(index);
    });
    // Rewinding makes the pulse start from its first frame even if an earlier one stopped partway.
    tween->ResetToBeginning();
    tween->PlayForward();
    _lstNextPlayTweenScaleTime[slot] = now + kWaitingTweenScaleTime;
    // Despite its name this field holds the time of the last flash. The slots share it, so targets
    // that drop together cause one flash and not one each.
    if (now - _delayTimeBoardEffect >= kDelayTimeBoardEffectMax) {
        const char* flash = targetCount() == 1 ? "mission_board_effect_01" : "mission_board_effect_02";
        if (EffectManager* effects = EffectManager::GetInstance())
            effects->PlayEffectLocalPos(flash, tween->gameObject(), engine::Vector3::Zero(), "", kEffectOrder,
                                        true);
        _delayTimeBoardEffect = now;
    }
}

void RemoveMissionNode::PlayCheckEffect(int index) {
    if (index < 0 || index >= kSlotCount) return;
    const auto slot = static_cast<size_t>(index);
    engine::GameObject* finish = _arrFinishPos[slot].get();
    if (finish) finish->SetActive(true);
    // The value is read again when the pulse ends. A count that has not reached 0, or has risen
    // since, gets no check effect.
    if (GetMissionValue(index) != 0) return;
    if (EffectControl* kept = _arrSpriteFinish[slot].get()) {
        // Switching the kept effect off and on restarts it, so a second one is not stacked on the
        // same icon.
        kept->gameObject()->SetActive(false);
        kept->gameObject()->SetActive(true);
        return;
    }
    if (!finish) return;
    // The effect is remembered so that ReleaseCheckEffect can hand it back once the target is open
    // again.
    if (EffectManager* effects = EffectManager::GetInstance())
        _arrSpriteFinish[slot] = effects->PlayEffectLocalPos(kCheckEffect, finish, engine::Vector3::Zero(),
                                                             "", kEffectOrder, false);
}

void RemoveMissionNode::ReleaseCheckEffect(int index) {
    if (index < 0 || index >= kSlotCount) return;
    const auto slot = static_cast<size_t>(index);
    EffectControl* kept = _arrSpriteFinish[slot].get();
    // The reference is dropped before the object goes back, so this slot cannot restart an effect
    // that it no longer owns. A slot without an effect passes through unharmed.
    _arrSpriteFinish[slot] = {};
    if (!kept) return;
    if (EffectManager* effects = EffectManager::GetInstance())
        effects->ReturnObject(kCheckEffect, kept->gameObject());
}

void RemoveMissionNode::HideUI() {
    // Only the table is switched off. Labels and recorded values stay, so ShowUI can show them
    // again without another setup.
    if (engine::ui::Grid* table = _table.get()) table->gameObject()->SetActive(false);
}

void RemoveMissionNode::ShowUI() {
    if (engine::ui::Grid* table = _table.get()) table->gameObject()->SetActive(true);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        ReleaseCheckEffect(slot);
        if (engine::ui::TweenScale* tween = _arrTweenScale[static_cast<size_t>(slot)].get()) {
            // Slots that the goal does not use are inactive and are skipped.
            if (!tween->gameObject()->activeSelf()) continue;
            // Removes the callback left by ShowMissionEffect, so the entrance pulse does not end
            // in PlayCheckEffect.
            tween->ClearOnFinished();
            // The icons enter one after another: slot 0 at once, slot 1 after 0.1 s, slot 2 after
            // 0.2 s.
            tween->delay = kShowDelayStep * static_cast<float>(slot);
            tween->ResetToBeginning();
            tween->PlayForward();
        }
    }
}

std::string RemoveMissionNode::labelText(int index) const {
    if (index < 0 || index >= kSlotCount) return {};
    const engine::ui::Label* label = _arrLblCount[static_cast<size_t>(index)].get();
    // A slot without a label gives an empty string, as a bad index does. A finished target reads
    // the same way, because its text is cleared.
    return label ? label->text() : std::string();
}

bool RemoveMissionNode::IsDone(int index) const {
    // Goes by the last drawn value, not by the counters, so a target becomes done only once a
    // redraw has shown it at 0.
    return index >= 0 && index < targetCount() && shownValue(index) == 0;
}

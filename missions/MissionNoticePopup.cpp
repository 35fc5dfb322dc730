/*
 * Builds and runs the goal notice shown before a stage starts. Build makes the object tree and
 * AutoSetting binds its parts; SetData then fills them for the stage, and Open starts a chain of
 * timers that hides the goal, pops it up and closes through Finish. Finish hands over to the
 * StageManager to start the game. SetData has to come before Open, because the timed steps rely on
 * the goal kind and icons it sets. The notice changes the world's time scale while it is up, and
 * OnDisable puts it back to 1.
 */
#include "missions/MissionNoticePopup.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "board/StageManager.h"
#include "core/LocalData.h"
#include "core/Util.h"
#include "devtools/DebugManager.h"
#include "engine/anim/AnimationTable.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tile.h"
#include "engine/ui/Tweens.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/FxPool.h"
#include "fx/SoundManager.h"
#include "pieces/Candy.h"
#include "social/ChampionsLeagueData.h"
#include "ui/UIDimmedArea.h"
#include "ui/UIManager.h"

namespace {

// These paths must match the object names used in Build, because AutoSetting finds the parts by
// path.
constexpr const char* kRemovePath = "Nodes/MovePos/RemoveCountNode";
constexpr const char* kBossPath = "Nodes/MovePos/BossNode";
constexpr const char* kNoticeEffect = "Ingame_mission_popup_01";
constexpr int kGlassCupKey = 70;
constexpr int kFiveColourKey = 31;

// The goal text's parts in order: "key-count|key-count|..." (parts of fewer than two pieces
// left out).
std::vector<std::pair<int, std::string>> NoticeTargets(const std::string& text) {
    // Example: "70-12|31-5" gives (70, "12") and (31, "5"). A third piece is cut off, so "70-12-3"
    // also gives (70, "12"), and a part without a dash is skipped. The count stays text because it
    // goes straight into a label.
    std::vector<std::pair<int, std::string>> targets;
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, '|')) {
        const size_t dash = part.find('-');
        if (dash == std::string::npos) continue;
        const size_t next = part.find('-', dash + 1);
        targets.emplace_back(
            Util::StringToInt(std::string_view(part).substr(0, dash)),
            part.substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1));
    }
    return targets;
}

}  // namespace

// Makes the whole tree in code and returns the notice inactive, since AutoSetting switches the
// object off at its end. The children have to exist before AutoSetting runs, or its lookups find
// nothing.
MissionNoticePopup* MissionNoticePopup::Build(engine::GameObject* object) {
    object->AddComponent<engine::ui::Panel>();
    engine::GameObject* nodes = engine::GameObject::Create("Nodes", object);
    engine::GameObject* move = engine::GameObject::Create("MovePos", nodes);
    engine::GameObject::Create("BackGround", move)->AddComponent<engine::ui::Panel>();
    engine::GameObject::Create("SpinePos", move);
    engine::GameObject* remove = engine::GameObject::Create("RemoveCountNode", move);
    engine::GameObject* table = engine::GameObject::Create("Table", remove);
    table->AddComponent<engine::ui::Grid>()->cellWidth = 96.0f;
    // Object names count from 1 while the arrays count from 0, so Sprite1 belongs to slot 0.
    for (int slot = 1; slot <= kIconCount; ++slot) {
        engine::GameObject* icon = engine::GameObject::Create("Sprite" + std::to_string(slot), table);
        icon->AddComponent<engine::ui::Sprite>()->SetDimensions(80, 80);
        engine::GameObject::Create("lblMissionCount", icon)->AddComponent<engine::ui::Label>();
    }
    engine::GameObject* boss = engine::GameObject::Create("BossNode", move);
    engine::GameObject* spBoss = engine::GameObject::Create("spBoss", boss);
    engine::GameObject::Create("lblShield", spBoss)->AddComponent<engine::ui::Label>();
    // The character stands left of the goal icons and their counts.
    engine::GameObject::Create("charPos", nodes)->SetLocalPosition({kCharacterX, 0.0f, 0.0f});
    auto* notice = object->AddComponent<MissionNoticePopup>();
    notice->AutoSetting();
    return notice;
}

// A part that is not found leaves its reference empty, and the other methods check for that before
// use. So a tree lacking some parts still works with the rest.
void MissionNoticePopup::AutoSetting() {
    engine::GameObject* root = gameObject();
    _panel = root->GetComponent<engine::ui::Panel>();
    if (engine::GameObject* background = root->Find("Nodes/MovePos/BackGround"))
        _panelBackground = background->GetComponent<engine::ui::Panel>();
    _removeNode = root->Find(kRemovePath);
    _bossNode = root->Find(kBossPath);
    if (engine::GameObject* label = root->Find(std::string(kBossPath) + "/spBoss/lblShield"))
        _lblShield = label->GetComponent<engine::ui::Label>();
    _charPos = root->Find("Nodes/charPos");
    _spinePos = root->Find("Nodes/MovePos/SpinePos");
    _table = root->Find(std::string(kRemovePath) + "/Table");
    for (int slot = 0; slot < kIconCount; ++slot) {
        engine::GameObject* icon =
            root->Find(std::string(kRemovePath) + "/Table/Sprite" + std::to_string(slot + 1));
        if (!icon) continue;
        _arrSpriteCandy[static_cast<size_t>(slot)] = icon->GetComponent<engine::ui::Sprite>();
        if (engine::GameObject* label = icon->Find("lblMissionCount"))
            _arrLblCount[static_cast<size_t>(slot)] = label->GetComponent<engine::ui::Label>();
    }
    root->SetActive(false);
}

// The order matters: LoadResource makes the banner and the character, and SetSortOrder then gives
// them their drawing order. The type passed in steers ShowGoalDisplay and PlayIconAnim, while
// SetMissionUIIcon asks the stage for its own finish type, so the two must agree for the filled
// goal to be the one shown.
void MissionNoticePopup::SetData(Clear1Tag type) {
    _clearType = type;
    gameObject()->SetActive(true);
    engine::World::Current().SetTimeScale(kTimeScale);
    SetMissionUIIcon();
    LoadResource();
    SetSortOrder();
}

void MissionNoticePopup::SetMissionUIIcon() {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    const StageInfo& stage = manager->GetStageInfo();
    const Clear1Tag kind = stage.GetFinishType();
    // Both nodes are set on each call, so a notice used again for another kind of goal does not
    // keep the earlier node on show.
    if (engine::GameObject* remove = _removeNode.get())
        remove->SetActive(kind == Clear1Tag::COMPLETE1_BLOCKCOUNT);
    if (engine::GameObject* boss = _bossNode.get())
        boss->SetActive(kind == Clear1Tag::COMPLETE1_KILLGUARDIAN);
    if (kind == Clear1Tag::COMPLETE1_KILLGUARDIAN)
        if (engine::ui::Label* label = _lblShield.get())
            label->SetText(std::to_string(stage.GetBossShieldNum()) + "+");
    if (kind != Clear1Tag::COMPLETE1_BLOCKCOUNT) return;
    // Every icon is switched off first; otherwise a stage with fewer targets than the one before
    // would keep the surplus icons.
    for (const auto& sprite : _arrSpriteCandy)
        if (engine::ui::Sprite* s = sprite.get()) s->gameObject()->SetActive(false);
    const std::vector<std::pair<int, std::string>> targets = NoticeTargets(stage.GetMissionData());
    std::array<int, kIconCount> keys{};
    // Targets beyond the number of icon slots are dropped.
    const int shown = std::min(static_cast<int>(targets.size()), kIconCount);
    for (int slot = 0; slot < shown; ++slot) {
        const auto index = static_cast<size_t>(slot);
        const int key = targets[index].first;
        keys[index] = key;
        engine::ui::Sprite* sprite = _arrSpriteCandy[index].get();
        if (!sprite) continue;
        // The name and the size come before the label, whose width is worked out from the sprite's
        // width.
        sprite->SetSpriteName(Candy::GetMissionIconSpriteName(key));
        sprite->MakePixelPerfect();
        sprite->gameObject()->SetActive(true);
        engine::ui::Label* label = _arrLblCount[index].get();
        if (!label) continue;
        label->SetText(targets[index].second);
        // The glass cup's count sits wider and further left under its cup.
        _labelOffsets[index] =
            key == kGlassCupKey ? std::pair{kCupLabelLeft, kCupLabelRight} : std::pair{0, 0};
        // The offsets move the label's left and right edges away from the sprite's. For instance,
        // left -10 and right 20 on an icon 80 wide give a width of 80 + 10 + 20 = 110 and a centre
        // at x = 5, so the label spans -50 to 60. With 0 and 0 it matches the icon exactly.
        const auto [left, right] = _labelOffsets[index];
        label->SetWidth(sprite->width() - left + right);
        engine::Vector3 at = label->gameObject()->localPosition();
        at.x = static_cast<float>(left + right) * 0.5f;
        label->gameObject()->SetLocalPosition(at);
    }
    // With several targets the five-colour dish's icon takes the size of the last other icon.
    if (shown > 1) {
        // Each match overwrites the one before, so the last one counts. If the shown icons are all
        // five-colour ones, this stays null and their sizes are left alone.
        engine::ui::Sprite* other = nullptr;
        for (int slot = 0; slot < shown; ++slot)
            if (keys[static_cast<size_t>(slot)] != kFiveColourKey &&
                _arrSpriteCandy[static_cast<size_t>(slot)])
                other = _arrSpriteCandy[static_cast<size_t>(slot)].get();
        if (other)
            for (int slot = 0; slot < shown; ++slot)
                if (keys[static_cast<size_t>(slot)] == kFiveColourKey)
                    if (engine::ui::Sprite* dish = _arrSpriteCandy[static_cast<size_t>(slot)].get())
                        dish->SetDimensions(other->width(), other->height());
    }
    // The grid is laid out last, when the icons have been switched on and sized.
    if (engine::GameObject* table = _table.get())
        if (auto* grid = table->GetComponent<engine::ui::Grid>()) grid->Reposition();
}

// Prepares the banner, which is kept between calls, and the character, which is destroyed and made
// anew each time because the stage may ask for another one.
void MissionNoticePopup::LoadResource() {
    // The wave banner is made once and kept, stretched to the screen's width (a skeleton of its
    // own when the asset tables do not list it).
    if (!_spineWave)
        if (engine::GameObject* pos = _spinePos.get()) {
            engine::GameObject* banner = FxPool::LoadSpineObject(kAsset, pos);
            if (!banner) {
                banner = engine::GameObject::Create(kAsset, pos);
                banner->AddComponent<engine::anim::SkeletonAnimation>(kAsset);
            }
            banner->SetLocalPosition(engine::Vector3::Zero());
            if (auto* skeleton = banner->GetComponentInChildren<engine::anim::SkeletonAnimation>(true))
                skeleton->state().SetAnimation(0, kBannerIdle, true);
            // Only the width is stretched: a screen 1.5 times as wide as the design gives a scale
            // of 1.5 across and 1 in height.
            banner->SetLocalScale({Util::GetLocalScreenSize().x / kDesignWidth, 1.0f, 1.0f});
            _spineWave = banner;
        }
    // The character: the balance one on balance and league stages; the boss on boss stages,
    // turned a little; else the main one.
    if (engine::GameObject* old = _character.get()) engine::Destroy(old);
    StageManager* manager = StageManager::PeekInstance();
    const GameMode mode = manager ? manager->GetStageInfo().GetGameMode() : GameMode::GAMEMODE_NORMAL;
    // The league data may be absent, which counts as not being in league play.
    const bool league = LocalData::championsData && LocalData::championsData->GetChampionsIngameMode();
    bool boss = false;
    // The league test comes first, so a boss stage played in league mode still gets the balance
    // character and no turn. Without a manager the mode counts as normal.
    if (mode == GameMode::GAMEMODE_BALANCE || league) {
        _characterName = "Cha_B";
    } else if (mode == GameMode::GAMEMODE_KILLGUARDIAN) {
        _characterName = IngameObjectFileName::cChar_Boos;
        boss = true;
    } else {
        _characterName = "Cha_A";
    }
    // The developer switch testTime1 picks a character of its own (0, 1 or 2).
    bool lowered = false;
    // Any value other than these three leaves the stage's own choice in force. Each branch also
    // sets the boss flag again, so that the turn fits the character picked here and not the stage.
    if (DebugManager::testTime1 == 0.0f) {
        _characterName = "Cha_A";
        boss = false;
    } else if (DebugManager::testTime1 == 1.0f) {
        _characterName = "Cha_B";
        boss = false;
        lowered = true;
    } else if (DebugManager::testTime1 == 2.0f) {
        _characterName = IngameObjectFileName::cChar_Boos;
        boss = true;
    }
    // The rotation and position are noted before the check for charPos, so they are set even when
    // no character can be made.
    _characterRotation = boss ? kBossRotation : 0.0f;
    _characterPosition = lowered ? engine::Vector3{0.0f, kLoweredCharacterY, 0.0f} : engine::Vector3{};
    engine::GameObject* pos = _charPos.get();
    if (!pos) return;
    engine::GameObject* character = engine::GameObject::Create(_characterName, pos);
    auto* tile = character->AddComponent<engine::ui::Tile>();
    tile->SetDimensions(140, 140);
    tile->mark = _characterName;
    character->AddComponent<engine::anim::SkeletonAnimation>(_characterName)
        ->state()
        .SetAnimation(0, kCharIdle, true);
    // The position is relative to charPos, which already stands left of the icons, so zero means
    // exactly there.
    character->SetLocalPosition(_characterPosition);
    if (boss) character->SetLocalRotation(engine::Quaternion::AngleZ(kBossRotation));
    character->SetLocalScale({0.9f, 0.9f, 1.0f});
    _character = character;
}

// Stacks the notice's parts relative to the dimmed backdrop: each part gets the backdrop's order
// plus its own fixed offset. With a backdrop at 20, the banner gets 20 + Spine. Without a backdrop
// the base is 0. It has to run again whenever the banner or the character is made anew, as a new
// renderer does not have these orders yet.
void MissionNoticePopup::SetSortOrder() {
    UIManager* views = UIManager::PeekInstance();
    const UIDimmedArea* dimmed = views ? views->GetDimmedArea() : nullptr;
    const int a = dimmed ? dimmed->GetSoringOrder() : 0;
    engine::ui::Panel* panel = _panel.get();
    if (engine::ui::Panel* background = _panelBackground.get()) background->sortingOrder = a + Background;
    // The skeletons take the panel's layer, because orders are only compared within one sorting
    // layer.
    const std::string layer = panel ? panel->sortingLayerName : std::string(engine::ui::Panel::kUiLayer);
    for (engine::GameObject* object : {_spineWave.get(), _character.get()}) {
        if (!object) continue;
        if (auto* renderer = object->GetComponentInChildren<engine::anim::Renderer>(true)) {
            renderer->sortingLayerName = layer;
            renderer->sortingOrder = a + (object == _spineWave.get() ? Spine : Char);
        }
    }
    if (panel) panel->sortingOrder = a + Icon;
    if (engine::Trace::Enabled()) {
        // The orders are read back from the objects, so the trace shows what was really set and
        // not what was intended.
        const Orders orders = sortOrders();
        engine::Trace::Event("stage.notice.orders", {{"backdrop", a},
                                                     {"background", orders.background},
                                                     {"banner", orders.banner},
                                                     {"character", orders.character},
                                                     {"panel", orders.panel},
                                                     {"characterName", _characterName}});
    }
}

// A part that is absent, or has no renderer, keeps the default value of its field in Orders.
MissionNoticePopup::Orders MissionNoticePopup::sortOrders() const {
    Orders orders;
    if (const engine::ui::Panel* background = _panelBackground.get())
        orders.background = background->sortingOrder;
    if (const engine::ui::Panel* panel = _panel.get()) orders.panel = panel->sortingOrder;
    if (const engine::GameObject* banner = _spineWave.get())
        if (const auto* renderer = banner->GetComponentInChildren<engine::anim::Renderer>(true))
            orders.banner = renderer->sortingOrder;
    if (const engine::GameObject* character = _character.get())
        if (const auto* renderer = character->GetComponentInChildren<engine::anim::Renderer>(true))
            orders.character = renderer->sortingOrder;
    return orders;
}

// A slot out of range answers (0, 0), the same as an ordinary icon without a shift.
std::pair<int, int> MissionNoticePopup::labelOffsets(int slot) const {
    if (slot < 0 || slot >= kIconCount) return {};
    return _labelOffsets[static_cast<size_t>(slot)];
}

// Null means either a slot out of range or a slot whose sprite was not found.
engine::ui::Sprite* MissionNoticePopup::icon(int slot) const {
    if (slot < 0 || slot >= kIconCount) return nullptr;
    return _arrSpriteCandy[static_cast<size_t>(slot)].get();
}

// The text includes the plus sign SetMissionUIIcon adds, so 5 shields read "5+". It is empty
// without a label.
std::string MissionNoticePopup::shieldText() const {
    const engine::ui::Label* label = _lblShield.get();
    return label ? label->text() : std::string();
}

// Touches only the node that fits the goal kind given to SetData; for any other kind it does
// nothing.
void MissionNoticePopup::ShowGoalDisplay(bool show) {
    if (_clearType == Clear1Tag::COMPLETE1_BLOCKCOUNT)
        if (engine::GameObject* remove = _removeNode.get()) remove->SetActive(show);
    if (_clearType == Clear1Tag::COMPLETE1_KILLGUARDIAN)
        if (engine::GameObject* boss = _bossNode.get()) boss->SetActive(show);
}

void MissionNoticePopup::Open() {
    // A second call while the notice is open must not start the timers again.
    if (_isOpen) return;
    _isOpen = true;
    gameObject()->SetActive(true);
    engine::Trace::Event("stage.notice",
                         {{"open", true}, {"timeScale", engine::World::Current().timeScale()}});
    CancelTimers();
    // The timer holds the bare this, so it must be cancelled before the object goes; its id is
    // kept for CancelTimers.
    _timers.push_back(Invoke(kStartDelay, [this] { SetStartPopupState(); }));
}

// Runs after the start delay. It hides the goal, starts the sound and the effect, and sets the two
// timers that bring the goal back and close the notice. Both count from this moment, not from
// Open.
void MissionNoticePopup::SetStartPopupState() {
    if (!_isOpen) return;
    ShowGoalDisplay(false);
    SoundManager::PlayEffectSound(EffectSound::sound_stage_mission);
    const engine::ui::Panel* panel = _panel.get();
    // An effect still held is switched on again instead of playing a second one over it.
    if (EffectControl* kept = _effect.get()) {
        kept->gameObject()->SetActive(true);
    } else if (EffectManager* effects = EffectManager::GetInstance()) {
        engine::GameObject* spinePos = _spinePos.get();
        // The effect goes beside the banner, under the same parent; without one it hangs on the
        // notice itself.
        engine::GameObject* parent = spinePos && spinePos->parent() ? spinePos->parent() : gameObject();
        _effect = effects->PlayEffectLocalPos(kNoticeEffect, parent, engine::Vector3::Zero(),
                                              std::string(engine::ui::Panel::kUiLayer),
                                              panel ? panel->sortingOrder : 0);
    }
    engine::Trace::Event("stage.notice.start");
    // The constant is the fallback for a clip without the icon event; with several such events the
    // last one listed counts.
    float iconMoment = kIconMoment;
    for (const engine::anim::AnimationEventData& event :
         engine::anim::AnimationTable::Events(kAsset, kAnimation))
        if (event.name == kIconEvent) iconMoment = event.time;
    const float length = engine::anim::AnimationTable::Duration(kAsset, kAnimation);
    // The cap keeps the pop from falling after the end. In a clip of 2.0 s an event at 0.8 pops
    // the icons at 0.8, while a moment of 2.5 would be cut to 2.0.
    _timers.push_back(Invoke(std::min(iconMoment, length), [this] { PlayIconAnim(); }));
    _timers.push_back(Invoke(length, [this] { EndAnim(); }));
}

void MissionNoticePopup::PlayIconAnim() {
    if (!_isOpen) return;
    ShowGoalDisplay(true);
    if (_clearType == Clear1Tag::COMPLETE1_KILLGUARDIAN)
        if (engine::GameObject* boss = _bossNode.get()) {
            // Shrunk to nothing first, so that the tween has something to grow from.
            boss->SetLocalScale(engine::Vector3::Zero());
            engine::ui::Tweens::ScaleTo(boss, 1.0f, kIconPopTime);
            engine::Trace::Event("stage.notice.icon", {{"slot", -1}, {"delay", 0.0f}});
        }
    if (_clearType == Clear1Tag::COMPLETE1_BLOCKCOUNT) {
        for (int slot = 0; slot < kIconCount; ++slot) {
            engine::ui::Sprite* sprite = _arrSpriteCandy[static_cast<size_t>(slot)].get();
            // Slots without a target were switched off by SetMissionUIIcon and stay out of the
            // pop.
            if (!sprite || !sprite->gameObject()->activeSelf()) continue;
            // The icons pop one after another: slot 0 at once, slot 2 after two steps. The scale
            // is set to zero right away, or a waiting icon would stand there at full size until
            // its delay is over.
            const float delay = static_cast<float>(slot) * kIconPopStep;
            sprite->gameObject()->SetLocalScale(engine::Vector3::Zero());
            engine::ui::Tweens::ScaleTo(sprite->gameObject(), 1.0f, kIconPopTime).SetDelay(delay);
            engine::Trace::Event("stage.notice.icon", {{"slot", slot}, {"delay", delay}});
        }
        if (engine::GameObject* table = _table.get())
            if (auto* grid = table->GetComponent<engine::ui::Grid>()) grid->Reposition();
    }
}

void MissionNoticePopup::EndAnim() {
    Finish();
}

// The faster time scale stays in force until OnDisable sets it back to 1.
void MissionNoticePopup::Update() {
    // Holding a touch speeds the notice up; letting go does not slow it down again.
    if (_isOpen && engine::ui::Input::isTouching()) engine::World::Current().SetTimeScale(kTouchTimeScale);
}

// The list also holds timers that have already run, as ids are removed only here, all together.
void MissionNoticePopup::CancelTimers() {
    for (const uint64_t timer : _timers)
        CancelInvoke(timer);
    _timers.clear();
}

// The one way out of an open notice. The open flag is cleared first, so a further call returns at
// once and the game is not started twice.
void MissionNoticePopup::Finish() {
    if (!_isOpen) return;
    _isOpen = false;
    CancelTimers();
    // A skip before the icon moment still leaves the goal on show.
    ShowGoalDisplay(true);
    // The backdrop the goal panel turned on goes with the notice (it would swallow every tap).
    if (UIManager* views = UIManager::PeekInstance())
        if (UIDimmedArea* dimmed = views->GetDimmedArea()) dimmed->OffDimmedAreaWithFadeOut();
    // Without a manager the notice still closes, but no game is started.
    StageManager* manager = StageManager::PeekInstance();
    if (manager) manager->ComplementOfTheFirstClick();
    gameObject()->SetActive(false);
    engine::Trace::Event("stage.notice", {{"open", false}});
    // Starting the game comes last, when the notice is closed and inactive.
    if (manager) manager->StartGame();
}

// Cleans up however the notice was switched off, not just after Finish. The character and the
// effect are dropped and made again for the next showing, while the banner is kept.
void MissionNoticePopup::OnDisable() {
    if (engine::GameObject* character = _character.get()) engine::Destroy(character);
    _character.reset();
    if (EffectControl* effect = _effect.get()) EffectManager::RemoveEffect(effect);
    _effect.reset();
    // The world may already be gone when the object is switched off during shutdown, hence the
    // lookup that can answer null.
    if (engine::World* world = engine::World::CurrentOrNull()) world->SetTimeScale(1.0f);
}

// The timers hold a bare pointer to this object, so none may be left to run after it is destroyed.
void MissionNoticePopup::OnDestroy() {
    CancelTimers();
}

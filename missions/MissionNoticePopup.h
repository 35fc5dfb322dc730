#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "board/IngameObjectFileName.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "missions/FinishInfo.h"

namespace engine::ui {
class Label;
class Panel;
class Sprite;
}  // namespace engine::ui
class EffectControl;

// The stage-start goal presentation under the mission panel ("Pos/MissionNoticePopup"): the
// wave banner ("popup_02" under "Nodes/MovePos/SpinePos", stretched to the screen width), the
// stage's character ("Nodes/charPos": the boss turned 5 degrees on boss stages, the balance
// character on balance and champions-league stages) and its goal (the target icons with their
// counts under "Nodes/MovePos/RemoveCountNode/Table", or the boss's shield
// "Nodes/MovePos/BossNode/spBoss/lblShield" as "5+"). While it is up the game runs at time scale
// 1.25 (1.5 while a touch is held). Opened, it waits a second, then starts its animation
// ("popup_02", "start" in the animation table) with "sound_stage_mission" and the effect
// "Ingame_mission_popup_01", the goal display hidden; at the animation's icon moment (its event
// "PlayShowIcon", else kIconMoment) the display shows and its icons pop one after another
// (slot x 0.1 s; the boss display by its scale); at its end the backdrop fades, the board
// prepares its first tap (StageManager::ComplementOfTheFirstClick), the notice closes and the
// game starts (StageManager::StartGame), once per opening. Sorting orders: the dimmed backdrop's
// + 1 the background, + 2 the banner, + 3 the character, + 4 the notice's panel.
class MissionNoticePopup : public engine::Component {
public:
    static constexpr const char* kAsset = IngameObjectFileName::cIngameMissionPopup;
    static constexpr const char* kAnimation = "start";
    static constexpr const char* kIconEvent = "PlayShowIcon";
    static constexpr const char* kBannerIdle = "idle_01";
    static constexpr const char* kCharIdle = "mission_idle";
    static constexpr float kTimeScale = 1.25f;
    static constexpr float kTouchTimeScale = 1.5f;
    static constexpr float kBossRotation = 5.0f;
    static constexpr float kStartDelay = 1.0f;
    // When the animation lists no icon moment.
    static constexpr float kIconMoment = 0.3f;
    static constexpr float kIconPopStep = 0.1f;
    static constexpr float kIconPopTime = 0.25f;
    static constexpr float kDesignWidth = 640.0f;
    // The glass cup's count label reaches 31 left and stops 10 short on the right of its icon.
    static constexpr int kCupLabelLeft = -31;
    static constexpr int kCupLabelRight = -10;
    // Where the balance character stands when the developer switch testTime1 (1) picks it.
    static constexpr float kLoweredCharacterY = -13.0f;
    static constexpr float kCharacterX = -230.0f;
    static constexpr int kIconCount = 6;
    enum SortOrder : int { Background = 1, Spine = 2, Char = 3, Icon = 4 };

    // Makes the notice's children under object (bound, inactive) and adds the component.
    static MissionNoticePopup* Build(engine::GameObject* object);
    void AutoSetting();
    // Fills the goal display and the characters for the goal kind; the time scale becomes 1.25.
    void SetData(Clear1Tag type);
    // Opens the notice; its animation starts a second later.
    void Open();
    bool isOpen() const { return _isOpen; }
    // The icon moment and the end of the animation.
    void PlayIconAnim();
    void EndAnim();
    // Ends the presentation now (a skip); the game starts as at its end.
    void Finish();
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // What it shows (for the runner and tests): the character's asset, its z rotation and
    // position, the shield text, the sorting orders and the icon labels' offsets.
    const std::string& characterName() const { return _characterName; }
    float characterRotation() const { return _characterRotation; }
    engine::Vector3 characterPosition() const { return _characterPosition; }
    std::string shieldText() const;
    struct Orders {
        int background = 0;
        int banner = 0;
        int character = 0;
        int panel = 0;
    };
    Orders sortOrders() const;
    // The count label's offsets from its icon's left and right edges.
    std::pair<int, int> labelOffsets(int slot) const;
    engine::ui::Sprite* icon(int slot) const;

private:
    void SetMissionUIIcon();
    void LoadResource();
    void SetSortOrder();
    void SetStartPopupState();
    void ShowGoalDisplay(bool show);
    void CancelTimers();

    Clear1Tag _clearType = Clear1Tag::COMPLETE1_NONE;
    engine::Ref<engine::GameObject> _removeNode;
    engine::Ref<engine::GameObject> _bossNode;
    engine::Ref<engine::ui::Label> _lblShield;
    engine::Ref<engine::GameObject> _charPos;
    engine::Ref<engine::GameObject> _spinePos;
    engine::Ref<engine::GameObject> _table;
    engine::Ref<engine::GameObject> _character;
    engine::Ref<engine::GameObject> _spineWave;
    engine::Ref<engine::ui::Panel> _panel;
    engine::Ref<engine::ui::Panel> _panelBackground;
    engine::Ref<EffectControl> _effect;
    std::array<engine::Ref<engine::ui::Sprite>, kIconCount> _arrSpriteCandy;
    std::array<engine::Ref<engine::ui::Label>, kIconCount> _arrLblCount;
    std::array<std::pair<int, int>, kIconCount> _labelOffsets{};
    std::string _characterName;
    float _characterRotation = 0.0f;
    engine::Vector3 _characterPosition;
    bool _isOpen = false;
    std::vector<uint64_t> _timers;
};

#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "board/IngameObjectFileName.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "missions/FinishInfo.h"

namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

// The stage-start goal presentation under the mission panel ("Pos/MissionNoticePopup"): the
// stage's character ("Nodes/charPos", the boss turned 5 degrees on boss stages) and its goal (the
// target icons with their counts under "Nodes/MovePos/RemoveCountNode/Table", or the boss's
// shield "Nodes/MovePos/BossNode/spBoss/lblShield" as "5+"). While it is up the game runs at time
// scale 1.25 (1.5 while a touch is held); when its animation ("popup_02", "start" in the
// animation table) has played it closes, the time scale goes back to 1 and the game starts
// (StageManager::StartGame), once per opening.
class MissionNoticePopup : public engine::Component {
public:
    static constexpr const char* kAsset = IngameObjectFileName::cIngameMissionPopup;
    static constexpr const char* kAnimation = "start";
    static constexpr float kTimeScale = 1.25f;
    static constexpr float kTouchTimeScale = 1.5f;
    static constexpr float kBossRotation = 5.0f;
    // Where the balance character stands when the developer switch testTime1 (1) picks it.
    static constexpr float kLoweredCharacterY = -13.0f;
    static constexpr float kCharacterX = -230.0f;
    static constexpr int kIconCount = 6;

    // Makes the notice's children under object (bound, inactive) and adds the component.
    static MissionNoticePopup* Build(engine::GameObject* object);
    void AutoSetting();
    // Fills the goal display and the character for the goal kind; the time scale becomes 1.25.
    void SetData(Clear1Tag type);
    void Open();
    bool isOpen() const { return _isOpen; }
    // Ends the presentation now (a skip); the game starts as at its end.
    void Finish();
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // What it shows (for the runner and tests): the character's asset, its z rotation, the
    // shield text and the icon labels.
    const std::string& characterName() const { return _characterName; }
    float characterRotation() const;
    // The character's local position.
    engine::Vector3 characterPosition() const;
    std::string shieldText() const;

private:
    Clear1Tag _clearType = Clear1Tag::COMPLETE1_NONE;
    engine::Ref<engine::GameObject> _removeNode;
    engine::Ref<engine::GameObject> _bossNode;
    engine::Ref<engine::ui::Label> _lblShield;
    engine::Ref<engine::GameObject> _charPos;
    engine::Ref<engine::GameObject> _character;
    std::array<engine::Ref<engine::ui::Sprite>, kIconCount> _arrSpriteCandy;
    std::array<engine::Ref<engine::ui::Label>, kIconCount> _arrLblCount;
    std::string _characterName;
    bool _isOpen = false;
    uint64_t _timer = 0;
};

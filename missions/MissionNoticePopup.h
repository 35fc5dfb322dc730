#pragma once

#include <cstdint>

#include "board/IngameObjectFileName.h"
#include "engine/scene/Component.h"

// The stage-start goal presentation. Open shows it; when its animation ("popup_02", "start" in
// the animation table) has played it closes and starts the game (StageManager::StartGame), once
// per opening.
class MissionNoticePopup : public engine::Component {
public:
    static constexpr const char* kAsset = IngameObjectFileName::cIngameMissionPopup;
    static constexpr const char* kAnimation = "start";

    void Open();
    bool isOpen() const { return _isOpen; }
    // Ends the presentation now (a skip); the game starts as at its end.
    void Finish();
    void OnDestroy() override;

private:
    bool _isOpen = false;
    uint64_t _timer = 0;
};

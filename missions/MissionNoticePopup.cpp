#include "missions/MissionNoticePopup.h"

#include "board/StageManager.h"
#include "engine/anim/AnimationTable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"

void MissionNoticePopup::Open() {
    if (_isOpen) return;
    _isOpen = true;
    gameObject()->SetActive(true);
    engine::Trace::Event("stage.notice", {{"open", true}});
    _timer = Invoke(engine::anim::AnimationTable::Duration(kAsset, kAnimation), [this] { Finish(); });
}

void MissionNoticePopup::Finish() {
    if (!_isOpen) return;
    _isOpen = false;
    if (_timer != 0) CancelInvoke(_timer);
    _timer = 0;
    gameObject()->SetActive(false);
    engine::Trace::Event("stage.notice", {{"open", false}});
    if (StageManager* manager = StageManager::PeekInstance()) manager->StartGame();
}

void MissionNoticePopup::OnDestroy() {
    if (_timer != 0) CancelInvoke(_timer);
    _timer = 0;
}

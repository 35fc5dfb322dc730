#include "ingame_ui/DirectingGetOrange.h"

#include "board/StageManager.h"
#include "engine/anim/AnimationTable.h"

void DirectingGetOrange::StartDirecting() {
    if (_timer != 0) return;
    _timer = Invoke(engine::anim::AnimationTable::Duration(kAsset, kAnimation), [this] {
        _timer = 0;
        if (StageManager* manager = StageManager::PeekInstance()) manager->OnResultFinishGameToShowPopup();
    });
}

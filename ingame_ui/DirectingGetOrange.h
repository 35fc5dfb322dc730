#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

// The oranges-gained sequence after a clear. Its end shows the stage result
// (StageManager::OnResultFinishGameToShowPopup); the piggy bank's in-game popup, which would
// come first when that event runs, is not part of this build.
class DirectingGetOrange : public engine::Component {
public:
    static constexpr const char* kAsset = "DirectingGetOrange";
    static constexpr const char* kAnimation = "animation";

    void StartDirecting();
    bool isDirecting() const { return _timer != 0; }

private:
    uint64_t _timer = 0;
};

#pragma once

#include <string_view>

namespace engine {
class World;
}

// The sample and test screens that `game --scene NAME` opens over the app shell's stand-ins (off
// the build target real): "AppstoreBridgeDemo" (the device-helper sample), "Demo" (the
// store-helper sample), "UIPnlTestFacebook" (the social request panel), "SoundTestScene" and
// "SpineTestScene".
class SampleScenes {
public:
    static bool IsSampleScene(std::string_view name);
    static void Register(engine::World& world);
};

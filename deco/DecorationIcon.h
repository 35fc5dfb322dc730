#pragma once

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "events/EventIcon.h"

// The lobby's decoration icon ("btnDecoration" in the icon column): shown when the server's button
// configuration allows "BTN_DECO", with an arrow while the decoration tutorial is not done and a
// dot while there are new decorations. A press refreshes the decoration data when needed
// (ToS_GET_DECO with init 0), decides whether the tutorial plays in this visit and enters the
// decoration map, or offers the decoration download when held decorations lack their content.
class DecorationIcon : public EventIcon {
public:
    static constexpr const char* kObjectName = "btnDecoration";
    // Where the icon's picture and touch area stand from its place at the top of the column: in
    // the lower corner beside the head-stage button, clear of the column however many icons it shows.
    static constexpr float kArtOffsetX = 120.0f;
    static constexpr float kArtOffsetY = -700.0f;
    // Moves the picture, its arrow and the touch area by `shift` from their places in the
    // column (the lobby keeps them in the screen's lower corner on any screen).
    static void PlaceCorner(engine::GameObject* icon, engine::Vector3 shift);

    engine::Ref<engine::ui::Button> btnDecoMap;
    engine::Ref<engine::ui::Sprite> spriteNoti;
    engine::Ref<engine::ui::Sprite> spriteArrow;
    engine::Ref<engine::GameObject> _effectDecoIcon;
    bool isTutorial = false;

    static engine::GameObject* Build(engine::GameObject* parent);

    void AutoSetting() override;
    bool SetEventInfos() override;
    void OnClickButton();
    void DecoDataCallback(const std::string& packetName, const std::string& reply);
    void CheckAssetBundle();
};

// The lobby's change to the decoration map behind the curtain "LoadingSceneFading": the lobby and
// the world map hide, view 67 opens over the map (made from its template when missing), the map
// shows with its data, view 71 opens when the tutorial is due, and the curtain fades out.
namespace DecorationEntry {
void GoDecorationMap();
// The plate's object template and the decoration assets' objects, registered once.
void RegisterTemplates();
// The asset names of the decoration objects (the island, the loading animation, the decorations).
const std::vector<std::string>& DecorationAssetNames();
}  // namespace DecorationEntry

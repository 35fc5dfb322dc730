#pragma once

#include <limits>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "events/EventIcon.h"

// The lobby's column of feature icons (on "eventPos/eventIcons"): it finds each registered icon
// by its child name, asks each whether it is shown and stacks the shown ones top-down, each
// (height - 10) below the one before it; the ad icon moves 20 up again after the package shop or
// the star box and 10 after any other icon. Icons not built under the node are skipped.
class EventIconNode : public engine::Component {
public:
    enum class EvectIconType : int {
        DecorationIcon = 0,
        NoticeIcon = 1,
        SpecialShopIcon = 2,
        GoEventMap = 3,
        StarLeague = 4,
        LadyBugCrown = 5,
        StarReward = 6,
        AdIcon = 7,
        PiggyBank = 8,
    };
    struct EventData {
        EvectIconType type;
        std::string _name;
        float _height = 0.0f;
        engine::Ref<EventIcon> _object;
    };

    // The column in its order: decoration, package shop, event map, star league, lady-bug crown,
    // star box, piggy bank, ad offer.
    std::vector<EventData> _dicEvents;
    // The lowest place (local y) an icon of the column may take: the lobby keeps the column clear
    // of its head-stage button in the lower corner. An icon that would stand lower starts a
    // second column beside the first, from the first one's top. No floor unless set.
    float columnFloor = -std::numeric_limits<float>::infinity();
    static constexpr float kSecondColumnX = 130.0f;

    void Awake() override;
    void OnEnable() override;

    // Finds the icons and calls each one's AutoSetting.
    void AutoSetting();
    // Refreshes every icon and lays out the column.
    void SetEventInfos();
    // Sets the column's floor; a column already laid out is laid out again for it.
    void SetColumnFloor(float floor);
    void ShowUI(bool value);
    // The icon of a type, or null when it is not registered or not built.
    EventIcon* GetEventIcon(EvectIconType type) const;

private:
    void FindIcons();

    bool _laidOut = false;
};

/*
 * Keeps an ordered table of icons and stacks the ones that want to be shown. Awake fills the
 * table, FindIcons ties its entries to child objects by name, and the other methods walk it in
 * order and skip entries without an icon. The layout starts from zero on each run, so it can be
 * repeated at will.
 */
#include "events/EventIconNode.h"

#include <optional>

#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"

void EventIconNode::Awake() {
    using Type = EvectIconType;
    _dicEvents = {
        {Type::DecorationIcon, "btnDecoration", 0.0f, {}},
        {Type::SpecialShopIcon, "btnSpecialShopIcon", 140.0f, {}},
        {Type::GoEventMap, "btnGoEventMap", 140.0f, {}},
        {Type::StarLeague, "btnStarLeague", 140.0f, {}},
        {Type::LadyBugCrown, "btnLadyBugCrown", 140.0f, {}},
        {Type::StarReward, "btnStarReward", 170.0f, {}},
        {Type::PiggyBank, "btnPiggyBank", 170.0f, {}},
        {Type::AdIcon, "btnAD", 140.0f, {}},
    };
}

void EventIconNode::OnEnable() {
    FindIcons();
}

void EventIconNode::FindIcons() {
    for (EventData& entry : _dicEvents) {
        engine::GameObject* child = gameObject()->Find(entry._name);
        entry._object = engine::Ref<EventIcon>(child ? child->GetComponent<EventIcon>() : nullptr);
    }
}

void EventIconNode::AutoSetting() {
    FindIcons();
    for (const EventData& entry : _dicEvents)
        if (EventIcon* icon = entry._object.get()) icon->AutoSetting();
}

void EventIconNode::SetColumnFloor(float floor) {
    if (floor == columnFloor) return;
    columnFloor = floor;
    // Before the first layout the floor is only stored, and that layout then uses it.
    if (_laidOut) SetEventInfos();
}

void EventIconNode::SetEventInfos() {
    _laidOut = true;
    float x = 0.0f;
    float y = 0.0f;
    std::optional<float> top;  // the first column's first icon (the decoration icon stands apart)
    std::string previous;
    nlohmann::json shown = nlohmann::json::array();
    for (const EventData& entry : _dicEvents) {
        EventIcon* icon = entry._object.get();
        if (!icon) continue;
        engine::GameObject* object = icon->gameObject();
        object->SetLocalPosition({x, y, 0.0f});
        // A hidden icon leaves y and previous unchanged, so the next one takes its place.
        if (!icon->SetEventInfos()) continue;
        if (entry._name == "btnAD") {
            // Example: a package shop at y 0 moves y to -130, and the ad icon then goes up by 20
            // to -110.
            y += (previous == "btnSpecialShopIcon" || previous == "btnStarReward") ? 20.0f : 10.0f;
            object->SetLocalPosition({x, y, 0.0f});
        }
        // The test on x allows one column break per layout, and the test on top keeps the break
        // from coming before the first column has a start to copy.
        if (y < columnFloor && x == 0.0f && top) {
            x = kSecondColumnX;
            y = *top;
            object->SetLocalPosition({x, y, 0.0f});
        }
        // The decoration icon has height 0 and so never sets the top. When shown it also moves y
        // up to 10, as 0 - (0 - 10) is 10.
        if (!top && entry._height > 0.0f) top = y;
        nlohmann::json place{{"name", entry._name}, {"y", y}};
        if (x != 0.0f) place["x"] = x;
        shown.push_back(std::move(place));
        previous = entry._name;
        y -= entry._height - 10.0f;
    }
    engine::Trace::Event("icon.column", {{"shown", shown}});
}

void EventIconNode::ShowUI(bool value) {
    for (const EventData& entry : _dicEvents)
        if (EventIcon* icon = entry._object.get()) icon->ShowUI(value);
}

EventIcon* EventIconNode::GetEventIcon(EvectIconType type) const {
    for (const EventData& entry : _dicEvents)
        if (entry.type == type) return entry._object.get();
    return nullptr;
}

/*
 * Holds a timed skin theme parsed from a server event's key and period, answers whether it is
 * running now, and builds the theme's art from a checked key. Until EventParse has seen an
 * EVENT_KEY, CheckSkinEvent gives false.
 */
#include "events/EventSkinData.h"

#include <vector>

#include "core/Util.h"
#include "engine/anim/AnimationTable.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/AssetKey.h"
#include "shop/TextSplit.h"

void EventSkinData::EventParse(const P_EventInfo* info) {
    if (!info) return;
    if (const auto key = info->add_info.find("EVENT_KEY"); key != info->add_info.end()) {
        _openSkinEvent = true;
        const std::vector<std::string_view> parts = SplitText(key->second, '_');
        eventKey = std::string(parts[0]);
        if (parts.size() == 2) championsBgKey = std::string(parts[1]);
    }
    if (info->add_info.contains("PREIOD")) Util::GetEventTimeParsing(info->add_info, _startTime, _endTime);
}

// The start second counts as open and the end second as closed: for a period of 100 to 200, 100
// and 199 pass and 200 does not.
bool EventSkinData::CheckSkinEvent() const {
    const int64_t now = Util::GetCurrentUTCTime();
    return _openSkinEvent && _startTime.ToUnixSeconds() - now <= 0 && _endTime.ToUnixSeconds() - now > 0;
}

std::string EventSkinData::BuiltinArtPath(std::string_view kind, const std::string& key) {
    if (!engine::io::IsAssetKey(key)) return {};
    return "Spine/Lobby/Event_" + key + "/" + std::string(kind) + "_" + key;
}

engine::GameObject* EventSkinData::LoadBuiltinArt(std::string_view kind, const std::string& key,
                                                  engine::GameObject* parent) {
    const std::string path = BuiltinArtPath(kind, key);
    if (path.empty()) return nullptr;
    // Takes the part after the last slash, so kind Bi with key abc gives Bi_abc.
    const std::string asset = path.substr(path.rfind('/') + 1);
    if (!engine::anim::AnimationTable::HasAsset(asset)) return nullptr;
    engine::GameObject* object = engine::GameObject::Create(asset, parent);
    object->AddComponent<engine::anim::SkeletonAnimation>(asset);
    return object;
}

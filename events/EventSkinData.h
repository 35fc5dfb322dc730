#pragma once

#include <string>

#include <string_view>

#include "core/UtcDateTime.h"
#include "engine/scene/GameObject.h"
#include "net/Payloads.h"

// The skin event: a server-driven theme named by a skin key, with an optional champions-league
// background key, for a period.
class EventSkinData {
public:
    // Reads an "EVT_SKIN" event; a null event changes nothing. "EVENT_KEY" opens the skin and is
    // cut at every '_': the first part is the skin key; with exactly two parts the second is the
    // champions key, otherwise that key stays. "PREIOD" replaces the period when present.
    void EventParse(const P_EventInfo* info);

    const std::string& GetCode() const { return eventKey; }
    const std::string& GetChamsKey() const { return championsBgKey; }
    // A skin has arrived, its start is not ahead and its end is more than 0 s ahead.
    bool CheckSkinEvent() const;
    bool isSkinEventOpen() const { return CheckSkinEvent() && !eventKey.empty(); }
    bool isSkinEventChams() const { return CheckSkinEvent() && !championsBgKey.empty(); }

    // The skin's built-in art of a kind ("Bi" for the title, "Icon_starbox" for the star-box
    // icon): "Spine/Lobby/Event_<key>/<kind>_<key>"; empty for a key that is not a plain asset
    // key, so that no server text reaches the loader as a path.
    static std::string BuiltinArtPath(std::string_view kind, const std::string& key);
    // Makes that art under parent: a skeletal animation of asset "<kind>_<key>", when the
    // packaged timing table lists it; null otherwise (the reader falls back to its plain art).
    static engine::GameObject* LoadBuiltinArt(std::string_view kind, const std::string& key,
                                              engine::GameObject* parent);

    bool openSkinEvent() const { return _openSkinEvent; }
    const UtcDateTime& startTime() const { return _startTime; }
    const UtcDateTime& endTime() const { return _endTime; }

private:
    bool _openSkinEvent = false;
    std::string eventKey;
    std::string championsBgKey;
    UtcDateTime _startTime;
    UtcDateTime _endTime;
};

#include "events/EventSkinData.h"

#include <vector>

#include "core/Util.h"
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

bool EventSkinData::CheckSkinEvent() const {
    const int64_t now = Util::GetCurrentUTCTime();
    return _openSkinEvent && _startTime.ToUnixSeconds() - now <= 0 && _endTime.ToUnixSeconds() - now > 0;
}

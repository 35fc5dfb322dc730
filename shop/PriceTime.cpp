/*
 * Turns a reply's sale text into a start and an end, compares them with the synchronised clock,
 * and converts them to and from the JSON of the sale-period file.
 */
#include "shop/PriceTime.h"

#include <string>
#include <vector>

#include "core/Util.h"
#include "engine/io/Log.h"
#include "shop/SaveDateTime.h"
#include "shop/TextSplit.h"

int64_t PriceTime::GetLeftTime() const {
    return endTime.ToUnixSeconds() - Util::GetCurrentUTCTime();
}

// The start counts as inside the sale and the end does not: for a sale from second 100 to 160, 100
// and 159 give true, 160 gives false.
bool PriceTime::isStartTime() const {
    const int64_t now = Util::GetCurrentUTCTime();
    return startTime.ToUnixSeconds() <= now && endTime.ToUnixSeconds() - now > 0;
}

std::optional<PriceTime> PriceTime::FromText(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::vector<std::string_view> parts = SplitText(text, '~');
    if (parts.size() < 2) return std::nullopt;
    const std::optional<UtcDateTime> start = Util::GetDateTimeUTC(parts[0]);
    const std::optional<UtcDateTime> end = Util::GetDateTimeUTC(parts[1]);
    // Both dates must be readable; a half-open period is refused as a whole.
    if (!start || !end) {
        engine::Log::Warning("sale period '", text, "' is not two dates; no sale");
        return std::nullopt;
    }
    return PriceTime{*start, *end};
}

void to_json(nlohmann::json& json, const PriceTime& value) {
    json = nlohmann::json::object();
    json["startTime"] = SaveDateTime::ToText(value.startTime);
    json["endTime"] = SaveDateTime::ToText(value.endTime);
}

// Anything but an object leaves value as the caller set it.
void from_json(const nlohmann::json& json, PriceTime& value) {
    if (!json.is_object()) return;
    const auto start = json.find("startTime");
    if (start != json.end() && start->is_string())
        value.startTime = SaveDateTime::FromText(start->get_ref<const std::string&>());
    const auto end = json.find("endTime");
    if (end != json.end() && end->is_string())
        value.endTime = SaveDateTime::FromText(end->get_ref<const std::string&>());
}

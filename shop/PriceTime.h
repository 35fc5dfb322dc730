#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/UtcDateTime.h"

// One sale period, kept by the client state under an item kind ("RUBY", "LIFE", "START",
// "BOOSTER", "CONTINUE").
class PriceTime {
public:
    // First moment of the sale.
    UtcDateTime startTime;
    // Moment the sale ends.
    UtcDateTime endTime;

    // Whole seconds from the server-synchronised now (Util::GetCurrentUTCTime) to endTime;
    // negative once the sale has ended (callers treat 0 or less as the end).
    int64_t GetLeftTime() const;
    // The sale runs: startTime is not later than now and endTime is more than 0 s ahead.
    bool isStartTime() const;

    // A period from a reply's price_time text, "start~end", each part a UTC date-time as
    // Util::GetDateTimeUTC reads it; parts after the second are ignored. None for an empty text,
    // a text without "~", or a part that is not a real date.
    static std::optional<PriceTime> FromText(std::string_view text);

    bool operator==(const PriceTime&) const = default;
};

// The sale-period file's form: {"startTime": date text, "endTime": date text} (SaveDateTime).
// Reading never throws; an absent or non-text key keeps the field.
void to_json(nlohmann::json& json, const PriceTime& value);
void from_json(const nlohmann::json& json, PriceTime& value);

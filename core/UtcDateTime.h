#pragma once

#include <compare>
#include <cstdint>

// A calendar date and time in UTC, to the second. The zero value is 0001-01-01 00:00:00.
struct UtcDateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    // Whether the fields name a real date (years 1 to 9999) and time of day.
    bool IsValid() const;
    // Whole seconds since 1970-01-01 00:00:00 UTC (negative before it).
    int64_t ToUnixSeconds() const;
    static UtcDateTime FromUnixSeconds(int64_t seconds);

    auto operator<=>(const UtcDateTime&) const = default;
};

/*
 * Converts between UtcDateTime and the fixed-width text of the save records. Writing prints the
 * six fields as they stand. Reading takes them from fixed columns, checks the separators and the
 * calendar, then moves one cursor over the optional fraction and zone, which must stop exactly at
 * the end of the text. Every refused input gives the same default UtcDateTime, so a caller can't
 * tell one failure from another.
 */
#include "shop/SaveDateTime.h"

#include <cstdio>
#include <optional>

namespace {

// The number of exactly `count` digits at text[at...], or nullopt.
std::optional<int> Digits(std::string_view text, size_t at, size_t count) {
    // A field that runs past the end is refused here, so FromText can ask for its columns without
    // checking the length first.
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool CharAt(std::string_view text, size_t at, char expected) {
    return at < text.size() && text[at] == expected;
}

}  // namespace

std::string SaveDateTime::ToText(const UtcDateTime& value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", value.year, value.month, value.day,
                  value.hour, value.minute, value.second);
    return buffer;
}

UtcDateTime SaveDateTime::FromText(std::string_view text) {
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 5, 2);
    const auto day = Digits(text, 8, 2);
    const auto hour = Digits(text, 11, 2);
    const auto minute = Digits(text, 14, 2);
    const auto second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second || !CharAt(text, 4, '-') ||
        !CharAt(text, 7, '-') || !(CharAt(text, 10, 'T') || CharAt(text, 10, ' ')) ||
        !CharAt(text, 13, ':') || !CharAt(text, 16, ':'))
        return UtcDateTime{};
    const UtcDateTime read{*year, *month, *day, *hour, *minute, *second};
    if (!read.IsValid()) return UtcDateTime{};

    size_t at = 19;
    // The fraction is checked and dropped, not rounded: 10:00:00.9 reads as 10:00:00, while a dot
    // with no digit after it is refused.
    if (CharAt(text, at, '.')) {
        ++at;
        const size_t digitsStart = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        if (at == digitsStart) return UtcDateTime{};
    }
    int64_t offsetSeconds = 0;
    if (CharAt(text, at, 'Z')) {
        ++at;
    } else if (CharAt(text, at, '+') || CharAt(text, at, '-')) {
        const int sign = text[at] == '-' ? -1 : 1;
        const auto offsetHours = Digits(text, at + 1, 2);
        const auto offsetMinutes = Digits(text, at + 4, 2);
        if (!offsetHours || !offsetMinutes || !CharAt(text, at + 3, ':') || *offsetHours > 23 ||
            *offsetMinutes > 59)
            return UtcDateTime{};
        // Subtracting the offset gives UTC: 10:00:00+09:00 has an offset of 32400 seconds and
        // reads as 01:00:00.
        offsetSeconds = sign * (static_cast<int64_t>(*offsetHours) * 3600 + *offsetMinutes * 60);
        at += 6;
    }
    if (at != text.size()) return UtcDateTime{};
    // Text without a zone also arrives with offset 0 and is taken as UTC already.
    if (offsetSeconds == 0) return read;
    const UtcDateTime utc = UtcDateTime::FromUnixSeconds(read.ToUnixSeconds() - offsetSeconds);
    return utc.IsValid() ? utc : UtcDateTime{};
}

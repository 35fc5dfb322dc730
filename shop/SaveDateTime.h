#pragma once

#include <string>
#include <string_view>

#include "core/UtcDateTime.h"

// The date-time text of the save records: ISO 8601 in UTC, "2019-03-01T10:00:00Z".
class SaveDateTime {
public:
    static std::string ToText(const UtcDateTime& value);
    // Reads "YYYY-MM-DDTHH:MM:SS" with an optional fraction of a second and an optional zone ("Z"
    // or "+hh:mm" / "-hh:mm", turned into UTC). Anything else, or a date that does not exist,
    // reads as the zero date.
    static UtcDateTime FromText(std::string_view text);
};

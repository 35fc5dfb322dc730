#pragma once

#include <nlohmann/json.hpp>

namespace engine::codec {

// Whether `input` (JSON as read) has the shape of `written` (what was read from it, written
// back): the same kind of value (texts, numbers, booleans, lists, objects, null) all the way
// down, lists of the same length; keys of the input that `written` does not hold, and keys it
// lacks, are allowed (files of other and older versions). A value of the wrong kind, which a
// record's reader leaves at its default, makes it differ.
bool MatchesShape(const nlohmann::json& input, const nlohmann::json& written);

}  // namespace engine::codec

#include "engine/codec/JsonRecord.h"

namespace engine::codec {

bool HasKey(const nlohmann::json& json, std::string_view key) {
    return json.is_object() && json.contains(key);
}

std::optional<nlohmann::json> ParseJson(std::string_view text) {
    auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

}  // namespace engine::codec

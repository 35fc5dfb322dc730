/*
 * Packs one log record into JSON text and reads such a pack back. SetData fills one slot and _B2,
 * and GetSaveData writes _B2 with the kind folded into _D0. In the other direction FromSaveData
 * restores only _D0 and _B2, so UnLoad must run before GetDictionary has a slot to answer from.
 */
#include "shop/LogManagerData.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/codec/Base64.h"

namespace {

// The low end stays clear of the smallest int, whose absolute value does not fit in an int.
constexpr int kRandomLow = -2147483638;
constexpr int kRandomHigh = 2147483637;

}  // namespace

void LogManagerData::SetData(const LogData& record) {
    _D1.reset();
    _D2.reset();
    _D3.reset();
    _D4.reset();
    _type = LogClassType::None;
    if (const auto* connect = dynamic_cast<const ConnectLogData*>(&record)) {
        _type = LogClassType::ConnectLog;
        _D1 = std::make_shared<ConnectLogData>(*connect);
    } else if (const auto* game = dynamic_cast<const GameLogData*>(&record)) {
        _type = LogClassType::GameLog;
        _D2 = std::make_shared<GameLogData>(*game);
    } else if (const auto* item = dynamic_cast<const ItemLogData*>(&record)) {
        _type = LogClassType::ItemLog;
        _D3 = std::make_shared<ItemLogData>(*item);
    } else if (const auto* social = dynamic_cast<const SocialLogData*>(&record)) {
        _type = LogClassType::SocialLog;
        _D4 = std::make_shared<SocialLogData>(*social);
    }
    // The list holds the fields GetDictionary would leave out too. A record without fields is
    // encoded as an empty array. The texts must be valid UTF-8, or dump throws.
    const nlohmann::json values = record.GetList().value_or(std::vector<std::string>());
    _B2 = engine::codec::Base64Encode(values.dump());
}

std::string LogManagerData::GetSaveData(engine::Random& random) const {
    if (_type == LogClassType::None) return std::string(2, '\0');
    int d0 = std::abs(random.Range(kRandomLow, kRandomHigh));
    // Rounding down to a multiple of 4 frees the remainder for the kind. For an item log (3), a
    // draw of -1003 becomes 1003, then 1000, then 1002; KindOf takes 1002 % 4 = 2 and adds 1,
    // giving 3 again.
    d0 -= d0 % 4;
    d0 += static_cast<int>(_type) - 1;
    const nlohmann::json pack = {{"_type", 0},     {"_D0", d0},      {"_D1", nullptr}, {"_D2", nullptr},
                                 {"_D3", nullptr}, {"_D4", nullptr}, {"_B2", _B2}};
    return pack.dump();
}

std::optional<LogManagerData> LogManagerData::FromSaveData(const std::string& bytes) {
    // With exceptions turned off, malformed text yields a discarded value, which the object check
    // rejects.
    const nlohmann::json pack = nlohmann::json::parse(bytes, nullptr, false);
    if (!pack.is_object()) return std::nullopt;
    const auto d0 = pack.find("_D0");
    const auto b2 = pack.find("_B2");
    if (d0 == pack.end() || !d0->is_number_integer() || b2 == pack.end() || !b2->is_string())
        return std::nullopt;
    // Read as 64 bits so that the range is checked before the value is narrowed to int.
    const int64_t value = d0->get<int64_t>();
    if (value < kRandomLow || value >= kRandomHigh) return std::nullopt;
    LogManagerData out;
    out._D0 = static_cast<int>(value);
    out._B2 = b2->get<std::string>();
    return out;
}

// The absolute value keeps the remainder within 0 to 3 for negative input as well, so the result
// is 1 to 4 and never None.
LogClassType LogManagerData::KindOf(int d0) {
    return static_cast<LogClassType>(std::abs(d0) % 4 + 1);
}

void LogManagerData::UnLoad() {
    switch (KindOf(_D0)) {
        case LogClassType::ConnectLog:
            _D1 = std::make_shared<ConnectLogData>();
            _D1->UnLoadData(_B2);
            break;
        case LogClassType::GameLog:
            _D2 = std::make_shared<GameLogData>();
            _D2->UnLoadData(_B2);
            break;
        case LogClassType::ItemLog:
            _D3 = std::make_shared<ItemLogData>();
            _D3->UnLoadData(_B2);
            break;
        case LogClassType::SocialLog:
        // KindOf does not return None; the label only completes the switch.
        case LogClassType::None:
            _D4 = std::make_shared<SocialLogData>();
            _D4->UnLoadData(_B2);
            break;
    }
}

std::optional<LogData::Dictionary> LogManagerData::GetDictionary() const {
    if (_D1) return _D1->GetDictionary();
    if (_D2) return _D2->GetDictionary();
    if (_D3) return _D3->GetDictionary();
    if (_D4) return _D4->GetDictionary();
    return std::nullopt;
}

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Random.h"
#include "shop/ConnectLogData.h"
#include "shop/GameLogData.h"
#include "shop/ItemLogData.h"
#include "shop/LogData.h"
#include "shop/SocialLogData.h"

// One log record packed for saving: the record in the slot of its kind (_D1 connect, _D2 game,
// _D3 item, _D4 social), its values as Base64 of their JSON array (_B2), and in a saved pack the
// kind hidden in a random number (_D0: a multiple of 4 plus the kind - 1).
class LogManagerData {
public:
    LogClassType _type = LogClassType::None;
    int _D0 = 0;
    std::shared_ptr<ConnectLogData> _D1;
    std::shared_ptr<GameLogData> _D2;
    std::shared_ptr<ItemLogData> _D3;
    std::shared_ptr<SocialLogData> _D4;
    std::string _B2;

    // Puts a copy of the record in its slot (the others emptied) and encodes its values.
    void SetData(const LogData& record);
    // The bytes saved for this pack: a new pack's JSON (fields by name) with _B2 and _D0; two zero
    // bytes when this pack holds no record.
    std::string GetSaveData(engine::Random& random) const;
    // A pack read back from GetSaveData's bytes; none for bytes that are no pack.
    static std::optional<LogManagerData> FromSaveData(const std::string& bytes);
    // Puts a fresh, empty record of the kind _D0 carries in its slot.
    void UnLoad();
    // The dictionary of the first record present; none without one.
    std::optional<LogData::Dictionary> GetDictionary() const;
    // The kind a saved _D0 carries.
    static LogClassType KindOf(int d0);
};

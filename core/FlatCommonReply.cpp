#include "core/FlatCommonReply.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "app/AppManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/TimeData.h"
#include "net/WireContainers.h"
#include "popups/MailProcessData.h"

namespace {

// The common fields of a small flat reply, read straight from its text: a reply whose top level
// holds only whole numbers (server_time, new_mail_count, orange), maps of whole numbers (life,
// ruby, item_data) and values of keys the common handler does not read. Anything else (another
// shared field, a number that is not a plain 32-bit integer, a key twice, text that is not
// JSON) is left to the JSON path, which then gives the same outcome it always did.
class FlatReplyReader {
public:
    explicit FlatReplyReader(std::string_view text) : text_(text) {}

    struct Fields {
        std::optional<int32_t> serverTime;
        std::optional<int32_t> newMailCount;
        std::optional<int32_t> orange;
        std::optional<WireMap<int32_t>> life;
        std::optional<WireMap<int32_t>> ruby;
        std::optional<WireMap<int32_t>> itemData;
    };

    // False when the reply is not of that shape.
    bool Read(Fields& fields) {
        Space();
        if (!Take('{')) return false;
        Space();
        if (Take('}')) return End();
        while (true) {
            std::string_view key;
            if (!Key(key)) return false;
            if (key == "server_time" || key == "new_mail_count" || key == "orange") {
                std::optional<int32_t>& slot = key == "server_time"      ? fields.serverTime
                                               : key == "new_mail_count" ? fields.newMailCount
                                                                         : fields.orange;
                int32_t value = 0;
                if (slot || !Int(value)) return false;
                slot = value;
            } else if (key == "life" || key == "ruby" || key == "item_data") {
                std::optional<WireMap<int32_t>>& slot = key == "life"   ? fields.life
                                                        : key == "ruby" ? fields.ruby
                                                                        : fields.itemData;
                if (slot || !IntMap(slot.emplace())) return false;
            } else if (IsSharedField(key) || !Skip(0)) {
                return false;
            }
            Space();
            if (Take('}')) return End();
            if (!Take(',')) return false;
            Space();
        }
    }

private:
    static bool IsSharedField(std::string_view key) {
        for (std::string_view shared : {"event_info", "pkg_price_data", "popups", "price_data", "price_time",
                                        "reward_info", "ruby_price_data"})
            if (key == shared) return true;
        return false;
    }
    bool Take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    void Space() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }
    bool End() {
        Space();
        return at_ == text_.size();
    }
    // The rest of a text of printable ASCII without escapes, its closing quote included.
    bool PlainText() {
        while (at_ < text_.size() && text_[at_] != '"') {
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '\\' || c < 0x20 || c > 0x7E) return false;
            ++at_;
        }
        return Take('"');
    }
    // A key of printable ASCII without escapes, and its colon.
    bool Key(std::string_view& key) {
        if (!Take('"')) return false;
        const size_t start = at_;
        if (!PlainText()) return false;
        key = text_.substr(start, at_ - start - 1);
        Space();
        if (!Take(':')) return false;
        Space();
        return true;
    }
    // A plain integer (JSON's grammar, no fraction or exponent) that fits 32 bits.
    bool Int(int32_t& value) {
        const bool negative = Take('-');
        const size_t start = at_;
        int64_t magnitude = 0;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            magnitude = magnitude * 10 + (text_[at_] - '0');
            if (magnitude > (int64_t{1} << 32)) return false;
            ++at_;
        }
        const size_t digits = at_ - start;
        if (digits == 0 || (digits > 1 && text_[start] == '0')) return false;
        if (at_ < text_.size() && (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E')) return false;
        const int64_t signedValue = negative ? -magnitude : magnitude;
        if (signedValue < std::numeric_limits<int32_t>::min() ||
            signedValue > std::numeric_limits<int32_t>::max())
            return false;
        value = static_cast<int32_t>(signedValue);
        return true;
    }
    bool IntMap(WireMap<int32_t>& map) {
        map = WireMap<int32_t>{};
        if (!Take('{')) return false;
        Space();
        if (Take('}')) return true;
        while (true) {
            std::string_view key;
            int32_t value = 0;
            if (!Key(key) || !Int(value)) return false;
            if (!map.emplace(std::string(key), value).second) return false;
            Space();
            if (Take('}')) return true;
            if (!Take(',')) return false;
            Space();
        }
    }
    // A value of a key the common handler does not read: plain texts, 32-bit integers, true,
    // false, null, and lists and maps of those, nested at most a few levels.
    bool Skip(int depth) {
        if (depth > 8 || at_ >= text_.size()) return false;
        const char c = text_[at_];
        if (c == '"') {
            ++at_;
            return PlainText();
        }
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++at_;
            Space();
            if (Take(close)) return true;
            while (true) {
                std::string_view key;
                if (c == '{' && !Key(key)) return false;
                if (!Skip(depth + 1)) return false;
                Space();
                if (Take(close)) return true;
                if (!Take(',')) return false;
                Space();
            }
        }
        for (std::string_view word : {"true", "false", "null"})
            if (text_.substr(at_, word.size()) == word) {
                at_ += word.size();
                return true;
            }
        int32_t number = 0;
        return Int(number);
    }

    std::string_view text_;
    size_t at_ = 0;
};

// Applies the fields of a flat reply as ParseBasePacket applies them, in its order.
void ApplyFlatReplyFields(const FlatReplyReader::Fields& fields) {
    if (fields.serverTime && *fields.serverTime > 0 && LocalData::timeData) {
        LocalData::timeData->isTimeSet = false;
        if (AppManager* app = AppManager::PeekInstance()) app->syncClientTime = false;
        LocalData::timeData->LoadData(*fields.serverTime);
    }
    if (fields.ruby && LocalData::playerData) {
        for (const auto& [key, value] : *fields.ruby) {
            if (key == "ruby") {
                LocalData::playerData->rubyAmount(value);
            } else if (key == "free") {
                LocalData::playerData->rubyFreeAmount(value);
            }
        }
    }
    if (fields.newMailCount && LocalData::mailProcessData)
        LocalData::mailProcessData->ApplyReplyNewMailCount(*fields.newMailCount);
    if (fields.life && LocalData::playerData) LocalData::playerData->SetLifeDataFromWebGLServer(*fields.life);
    if (fields.itemData && LocalData::playerData) LocalData::playerData->SetItemData(*fields.itemData);
    if (fields.orange && LocalData::playerData) LocalData::playerData->orange(*fields.orange);
}

}  // namespace

bool ApplyFlatCommonReply(std::string_view replyJson) {
    FlatReplyReader::Fields fields;
    if (!FlatReplyReader(replyJson).Read(fields)) return false;
    ApplyFlatReplyFields(fields);
    return true;
}

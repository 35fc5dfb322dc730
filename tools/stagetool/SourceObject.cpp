/*
 * Reads typed fields out of one JSON object and notes each name asked for, so that the closing
 * check can reject the rest. The typed reads go through Find, which gives null both for an absent
 * member and after a failure, so they test ok_ right after it to tell the two apart. The static
 * checks serve list items and loose values too, which keeps ranges and wording alike everywhere.
 * The error text is shared with the caller by reference, and a message is written to it only while
 * it is empty.
 */
#include "tools/stagetool/SourceObject.h"

namespace {

// The full int range stands for "no range given", so its message leaves the numbers out; bounds of
// 0 and 254 give "is not an integer from 0 to 254".
std::string RangeText(long long min, long long max) {
    if (min == INT_MIN && max == INT_MAX) return "is not an integer";
    return "is not an integer from " + std::to_string(min) + " to " + std::to_string(max);
}

bool SetError(std::string& error, const SourceOrigin& origin, std::string_view message) {
    if (error.empty()) error = origin.Problem(message);
    return false;
}

}  // namespace

// Only references to json and error are kept, so both must outlive this object.
SourceObject::SourceObject(const nlohmann::json& json, SourceOrigin origin, std::string& error)
    : json_(json), origin_(std::move(origin)), error_(error) {
    if (!json_.is_object()) ok_ = SetError(error_, origin_, "is not an object");
}

const nlohmann::json* SourceObject::Find(std::string_view key) {
    if (!ok_) return nullptr;
    // Noted before the lookup, so an optional field that is absent still shows up in the list of
    // fields that Finish prints.
    known_.emplace(key);
    const auto it = json_.find(key);
    return it == json_.end() ? nullptr : &*it;
}

// Does not note the name: a member tested only with Has or Require is still refused by Finish
// unless a read follows.
bool SourceObject::Has(std::string_view key) const {
    return json_.is_object() && json_.contains(key);
}

bool SourceObject::Int(std::string_view key, int& out, long long min, long long max) {
    const nlohmann::json* value = Find(key);
    if (!ok_) return false;
    if (!value) return true;
    ok_ = ReadInt(*value, origin_.Key(key), min, max, out, error_);
    return ok_;
}

bool SourceObject::Bool(std::string_view key, bool& out) {
    const nlohmann::json* value = Find(key);
    if (!ok_) return false;
    if (!value) return true;
    if (!value->is_boolean()) return Fail(key, "is not true or false");
    out = value->get<bool>();
    return true;
}

bool SourceObject::Text(std::string_view key, std::string& out) {
    const nlohmann::json* value = Find(key);
    if (!ok_) return false;
    if (!value) return true;
    ok_ = ReadText(*value, origin_.Key(key), out, error_);
    return ok_;
}

bool SourceObject::Number(std::string_view key, double& out) {
    const nlohmann::json* value = Find(key);
    if (!ok_) return false;
    if (!value) return true;
    if (!value->is_number()) return Fail(key, "is not a number");
    out = value->get<double>();
    return true;
}

bool SourceObject::IntList(std::string_view key, std::vector<int>& out, long long min, long long max) {
    const nlohmann::json* list = List(key);
    if (!ok_) return false;
    if (!list) return true;
    // Items are gathered aside and moved over at the end, so a bad item leaves out as it was.
    std::vector<int> items;
    const SourceOrigin at = origin_.Key(key);
    for (size_t i = 0; i < list->size(); ++i) {
        int item = 0;
        if (!ReadInt((*list)[i], at.Index(i), min, max, item, error_)) return ok_ = false;
        items.push_back(item);
    }
    out = std::move(items);
    return true;
}

bool SourceObject::Require(std::string_view key) {
    if (!ok_) return false;
    if (!Has(key)) return Fail(key, "is missing");
    return true;
}

const nlohmann::json* SourceObject::List(std::string_view key) {
    const nlohmann::json* value = Find(key);
    if (!ok_ || !value) return nullptr;
    if (!value->is_array()) {
        Fail(key, "is not a list");
        return nullptr;
    }
    return value;
}

bool SourceObject::Fail(std::string_view key, std::string_view message) {
    SetError(error_, key.empty() ? origin_ : origin_.Key(key), message);
    ok_ = false;
    return false;
}

bool SourceObject::Finish() {
    if (!ok_) return false;
    for (const auto& [key, value] : json_.items()) {
        if (known_.find(key) != known_.end()) continue;
        std::string known;
        for (const std::string& name : known_)
            known += (known.empty() ? "" : ", ") + name;
        return Fail(key,
                    known.empty() ? "is not a field here" : "is not a field here (fields: " + known + ")");
    }
    return true;
}

bool SourceObject::ReadInt(const nlohmann::json& value, const SourceOrigin& origin, long long min,
                           long long max, int& out, std::string& error) {
    if (!value.is_number_integer()) return SetError(error, origin, RangeText(min, max));
    // Must come before the signed conversion: 18446744073709551615 would turn into -1 there and
    // pass the default range.
    if (value.is_number_unsigned() && value.get<unsigned long long>() > static_cast<unsigned long long>(max))
        return SetError(error, origin, RangeText(min, max));
    const long long number = value.get<long long>();
    if (number < min || number > max) return SetError(error, origin, RangeText(min, max));
    // The cast keeps the value only while the caller's min and max lie within int.
    out = static_cast<int>(number);
    return true;
}

bool SourceObject::ReadText(const nlohmann::json& value, const SourceOrigin& origin, std::string& out,
                            std::string& error) {
    if (!value.is_string()) return SetError(error, origin, "is not a text");
    const std::string& text = value.get_ref<const std::string&>();
    // The limit counts bytes, not characters: 10922 characters of three UTF-8 bytes take 32766 and
    // fit, one more makes 32769 and fails.
    if (text.size() > kMaxTextBytes) return SetError(error, origin, "is longer than 32767 bytes");
    out = text;
    return true;
}

bool SourceObject::IsObject(const nlohmann::json& value, const SourceOrigin& origin, std::string& error) {
    return value.is_object() || SetError(error, origin, "is not an object");
}

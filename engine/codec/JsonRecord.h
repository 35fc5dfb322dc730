#pragma once

// JSON records by field name, on nlohmann-json.
//
//   namespace game {
//   struct Player {
//       std::string name;
//       int level = 1;
//       std::optional<std::string> clan;
//   };
//   CODEC_RECORD(Player, name, level, clan)  // in the namespace of the type
//   }
//
// The macro defines to_json / from_json found by nlohmann through ADL, so a
// record also works with nlohmann's own `json j = value;` and `j.get<T>()`.
//
// to_json writes every listed field under its C++ name; an empty optional is
// written as null.
//
// from_json reads each field from the key of the same name and never throws:
//  - an absent key, or a value of the wrong type, leaves the field as it was
//    (its default when reading into a fresh object); when the JSON is not an
//    object at all, nothing is read;
//  - no coercion: a number never fills a string field nor a string a number
//    field; bool, integer and floating fields are kept apart too, except that
//    a JSON integer fills a floating field. An integer out of the field's range
//    (e.g. -1 for an unsigned field) counts as the wrong type;
//  - std::optional: null empties it, a good value fills it, a bad one leaves it;
//  - std::vector<T> and std::map<std::string, T> are read all or nothing: one
//    bad element leaves the whole field as it was;
//  - a nested record is read key by key into the field (so its own defaults
//    hold for keys absent inside); a nested non-object leaves it;
//  - any other type (enums, nlohmann::json, types with their own serializer)
//    goes through nlohmann's get<T>(); a json::exception leaves the field.
// Up to 63 fields per record (nlohmann's NLOHMANN_JSON_PASTE limit).

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::codec {

// True when `json` is an object with `key` (whatever its value, null included).
bool HasKey(const nlohmann::json& json, std::string_view key);

// Parses JSON text; std::nullopt on any syntax error. Never throws.
std::optional<nlohmann::json> ParseJson(std::string_view text);

// The keys of the object stored under `key` in the top-level object of `text`, in the order the
// text writes them (nlohmann's objects keep their keys sorted, so a sender's order is only in the
// text). Empty when the text is not JSON, or `key` is absent or holds no object. A key written
// twice is listed twice. Never throws.
std::vector<std::string> ObjectKeyOrder(std::string_view text, std::string_view key);

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// CODEC_RECORD declares CodecRecordTag(const Type*) next to the type, found by ADL.
template <class T>
concept Record = requires(const T* p) {
    CodecRecordTag(p);
};

template <class T>
nlohmann::json WriteValue(const T& value);

template <class T>
bool ReadValue(const nlohmann::json& json, T& value);

template <class T>
nlohmann::json WriteValue(const T& value) {
    if constexpr (IsOptional<T>::value) {
        return value ? WriteValue(*value) : nlohmann::json(nullptr);
    } else if constexpr (IsVector<T>::value && !std::is_same_v<T, std::vector<bool>>) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& item : value)
            out.push_back(WriteValue(item));
        return out;
    } else if constexpr (IsStringMap<T>::value) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, item] : value)
            out[key] = WriteValue(item);
        return out;
    } else {
        return nlohmann::json(value);
    }
}

// Reads `json` into `value` when its type fits; returns false and leaves
// `value` alone when it does not.
template <class T>
bool ReadValue(const nlohmann::json& json, T& value) {
    if constexpr (std::is_same_v<T, nlohmann::json>) {
        value = json;
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) return false;
        value = json.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        using Limits = std::numeric_limits<T>;
        if (json.is_number_unsigned()) {
            const auto v = json.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(Limits::max())) return false;
            value = static_cast<T>(v);
            return true;
        }
        if (json.is_number_integer()) {
            const auto v = json.get<std::int64_t>();
            if constexpr (Limits::is_signed) {
                if (v < static_cast<std::int64_t>(Limits::min()) ||
                    v > static_cast<std::int64_t>(Limits::max()))
                    return false;
            } else {
                if (v < 0 || static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(Limits::max()))
                    return false;
            }
            value = static_cast<T>(v);
            return true;
        }
        return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) return false;
        value = json.get<T>();
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) return false;
        value = json.get_ref<const std::string&>();
        return true;
    } else if constexpr (IsOptional<T>::value) {
        if (json.is_null()) {
            value.reset();
            return true;
        }
        typename T::value_type item = value ? *value : typename T::value_type{};
        if (!ReadValue(json, item)) return false;
        value = std::move(item);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) return false;
        T items;
        items.reserve(json.size());
        for (const auto& element : json) {
            typename T::value_type item{};
            if (!ReadValue(element, item)) return false;
            items.push_back(std::move(item));
        }
        value = std::move(items);
        return true;
    } else if constexpr (IsStringMap<T>::value) {
        if (!json.is_object()) return false;
        T items;
        for (const auto& [key, element] : json.items()) {
            typename T::mapped_type item{};
            if (!ReadValue(element, item)) return false;
            items.emplace(key, std::move(item));
        }
        value = std::move(items);
        return true;
    } else if constexpr (Record<T>) {
        if (!json.is_object()) return false;
        from_json(json, value);  // the generated one: reads key by key, never throws
        return true;
    } else {
        try {
            T item = json.get<T>();
            value = std::move(item);
            return true;
        } catch (const nlohmann::json::exception&) {
            return false;
        }
    }
}

template <class T>
void ReadField(const nlohmann::json& json, const char* key, T& field) {
    const auto it = json.find(key);
    if (it != json.end()) ReadValue(*it, field);
}

}  // namespace detail

// Parses `text` and reads it into `out` as a record (fields absent from the
// text, or of the wrong type, keep the value they have in `out`). Returns
// false, leaving `out` untouched, when the text is not valid JSON or not an
// object. (For a non-record T, e.g. a std::map, also false when the value
// does not fit T, per the rules above.)
template <class T>
bool ParseRecord(std::string_view text, T& out) {
    auto json = ParseJson(text);
    if (!json || !json->is_object()) return false;
    return detail::ReadValue(*json, out);
}

// Compact JSON text of a record (or any value nlohmann can convert). Invalid
// UTF-8 in strings is replaced by U+FFFD rather than throwing.
template <class T>
std::string ToJsonText(const T& value, int indent = -1) {
    return detail::WriteValue(value).dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine::codec

#define CODEC_RECORD_DETAIL_TO(field) \
    codec_json[#field] = ::engine::codec::detail::WriteValue(codec_value.field);
#define CODEC_RECORD_DETAIL_FROM(field) \
    ::engine::codec::detail::ReadField(codec_json, #field, codec_value.field);

#define CODEC_RECORD_DETAIL_DEFINE(Specifier, Type, ...)                                 \
    Specifier void to_json(nlohmann::json& codec_json, const Type& codec_value) {        \
        codec_json = nlohmann::json::object();                                           \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(CODEC_RECORD_DETAIL_TO, __VA_ARGS__))   \
    }                                                                                    \
    Specifier void from_json(const nlohmann::json& codec_json, Type& codec_value) {      \
        if (!codec_json.is_object()) return;                                             \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(CODEC_RECORD_DETAIL_FROM, __VA_ARGS__)) \
    }

// Defines to_json / from_json (and a tag for engine::codec) for `Type` and the
// listed fields. Use it in the namespace of `Type`; the fields must be public.
#define CODEC_RECORD(Type, ...)                                 \
    [[maybe_unused]] inline void CodecRecordTag(const Type*) {} \
    CODEC_RECORD_DETAIL_DEFINE(inline, Type, __VA_ARGS__)

// The same for records of a header that many sources include (the protocol records): their
// to_json / from_json are only declared there, and compiled once, in the one source of that
// header that defines CODEC_RECORD_DEFINE_EXTERN before its first include (and includes no other
// header of such records). Their inline bodies would otherwise have every source that includes
// the header instantiate the readers and writers of every field, seconds of each compile.
#ifdef CODEC_RECORD_DEFINE_EXTERN
#define CODEC_RECORD_EXTERN(Type, ...)                          \
    [[maybe_unused]] inline void CodecRecordTag(const Type*) {} \
    CODEC_RECORD_DETAIL_DEFINE(, Type, __VA_ARGS__)
#else
#define CODEC_RECORD_EXTERN(Type, ...)                                 \
    [[maybe_unused]] inline void CodecRecordTag(const Type*) {}        \
    void to_json(nlohmann::json& codec_json, const Type& codec_value); \
    void from_json(const nlohmann::json& codec_json, Type& codec_value);
#endif

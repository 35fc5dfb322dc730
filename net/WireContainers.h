#pragma once

// Lists and maps of the game-server records.
//
// On the wire an unset list or map is null, while a list or map that the sender set, even to
// nothing, is an array or an object. WireList<T> and WireMap<T> are an ordinary std::vector<T>
// and std::map<std::string, T> (iterate, index, push, compare them as such) that also remember
// whether they were set:
//  - written: null while the container is unset and empty; an array or object otherwise. A
//    default-constructed container is unset; constructing or assigning it from a vector, a map
//    or a brace list (`{}` included) sets it; adding an element makes it non-empty, so it is
//    written whatever the flag says;
//  - read (as a field of a CODEC_RECORD record): null or an absent key reads as empty and unset;
//    an array or object reads all or nothing by the JSON record rules, element by element, and
//    sets it; a value of another shape, or one bad element, leaves the field as it was.
// IsNull() tells whether the container would be written as null.

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/codec/JsonRecord.h"

// Raised while reading a WireList or WireMap whose JSON does not fit. It is one of nlohmann's
// exceptions, which the JSON record reader catches to keep the field as it was.
class WireShapeError : public nlohmann::json::exception {
public:
    WireShapeError()
        : nlohmann::json::exception(302, "[json.exception.type_error.302] wire value does not fit") {}
};

// The container of either kind, with the flag that tells an unset one from a set empty one.
template <class Container>
class WireContainer : public Container {
public:
    using Base = Container;

    WireContainer() = default;
    WireContainer(Base items) : Base(std::move(items)), set_(true) {}
    WireContainer(std::initializer_list<typename Base::value_type> items) : Base(items), set_(true) {}

    WireContainer& operator=(Base items) {
        Base::operator=(std::move(items));
        set_ = true;
        return *this;
    }
    WireContainer& operator=(std::initializer_list<typename Base::value_type> items) {
        Base::operator=(items);
        set_ = true;
        return *this;
    }

    bool IsNull() const { return !set_ && this->empty(); }

private:
    bool set_ = false;

    friend void to_json(nlohmann::json& json, const WireContainer& value) {
        json = value.IsNull() ? nlohmann::json(nullptr)
                              : engine::codec::detail::WriteValue(static_cast<const Base&>(value));
    }
    friend void from_json(const nlohmann::json& json, WireContainer& value) {
        if (json.is_null()) {
            value = WireContainer();
            return;
        }
        Base items;
        if (!engine::codec::detail::ReadValue(json, items)) throw WireShapeError();
        value = std::move(items);
    }
};

template <class T>
using WireList = WireContainer<std::vector<T>>;
template <class T>
using WireMap = WireContainer<std::map<std::string, T>>;

// The entries of a map in a sender's order: first those the keys name (each once, in the keys'
// order), then any the keys leave out, in the map's own order. Keys of `order` the map lacks are
// skipped. With engine::codec::ObjectKeyOrder the keys come from the reply's text.
template <class T>
std::vector<std::pair<std::string, T>> InKeyOrder(const std::map<std::string, T>& map,
                                                  const std::vector<std::string>& order) {
    std::vector<std::pair<std::string, T>> entries;
    entries.reserve(map.size());
    std::set<std::string> taken;
    for (const std::string& key : order) {
        const auto found = map.find(key);
        if (found == map.end() || !taken.insert(key).second) continue;
        entries.emplace_back(found->first, found->second);
    }
    for (const auto& [key, value] : map)
        if (!taken.contains(key)) entries.emplace_back(key, value);
    return entries;
}

// The entries of a map read from the field `key` of a reply, in the order of the reply's text.
template <class T>
std::vector<std::pair<std::string, T>> InReplyOrder(const std::map<std::string, T>& map,
                                                    std::string_view replyText, std::string_view key) {
    // One entry has no order to keep: the text is walked only for more.
    return InKeyOrder(
        map, map.size() > 1 ? engine::codec::ObjectKeyOrder(replyText, key) : std::vector<std::string>{});
}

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
#include <string>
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

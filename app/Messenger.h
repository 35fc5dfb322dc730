#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"

namespace messenger_detail {

// Arguments travel by value type; every kind of text travels as std::string, so a listener of
// std::string hears a broadcast of "literal" or of a std::string_view.
template <class T>
struct BusArg {
    using type = std::remove_cvref_t<T>;
};
template <class T>
requires std::is_convertible_v<std::decay_t<T>, std::string_view>
struct BusArg<T> {
    using type = std::string;
};
template <class T>
using BusArgT = typename BusArg<T>::type;

template <class... Args>
struct Signature {};

std::string DescribeTypes(std::initializer_list<const std::type_info*> types);

}  // namespace messenger_detail

// The app-wide notification bus: a table from a notification name (the MessengerEvent texts) to
// the listeners registered under it. Every listener of a name takes the same argument list of
// zero to three values, fixed by the first listener; a listener or a broadcast with another list
// is a programming error, which is logged and skipped. Broadcasting a name without listeners does
// nothing. Listeners added or removed during a broadcast take effect from the next one (a removed
// listener is not called again). When a scene is unloaded every listener is forgotten; views
// register again when they are enabled.
class Messenger {
public:
    using ListenerId = uint64_t;

    // Registers a handler; the arguments are given explicitly: AddListener<bool>(name, fn).
    // Returns the id that RemoveListener takes, or 0 when the name's listeners take other arguments.
    template <class... Args>
    static ListenerId AddListener(std::string_view name,
                                  std::type_identity_t<std::function<void(Args...)>> handler) {
        static_assert(sizeof...(Args) <= 3, "a notification carries at most three arguments");
        if (!handler) return 0;
        auto entry = std::make_shared<Entry>();
        entry->handler = std::make_shared<Handler<Args...>>(
            [fn = std::move(handler)](const messenger_detail::BusArgT<Args>&... args) { fn(args...); });
        return Add(name, SignatureOf<Args...>(), &DescribeSignature<Args...>, std::move(entry));
    }

    // Registers a member function of owner; RemoveListener with the same owner and method removes
    // it. An owner that is a scene object or component is skipped once it is destroyed.
    template <class T, class... Args>
    static ListenerId AddListener(std::string_view name, T* owner, void (T::*method)(Args...)) {
        return AddMember<T, decltype(method), Args...>(name, owner, method);
    }
    template <class T, class... Args>
    static ListenerId AddListener(std::string_view name, const T* owner, void (T::*method)(Args...) const) {
        return AddMember<const T, decltype(method), Args...>(name, owner, method);
    }

    static void RemoveListener(std::string_view name, ListenerId id);
    template <class T, class... Args>
    static void RemoveListener(std::string_view name, T* owner, void (T::*method)(Args...)) {
        RemoveMember(name, owner, method);
    }
    template <class T, class... Args>
    static void RemoveListener(std::string_view name, const T* owner, void (T::*method)(Args...) const) {
        RemoveMember(name, owner, method);
    }

    // Calls every listener of the name with the arguments. The argument list is the one deduced
    // from the call (texts as std::string) unless given: Broadcast<float>(name, 1).
    template <class... Args>
    static void Broadcast(std::string_view name, Args&&... args) {
        static_assert(sizeof...(Args) <= 3, "a notification carries at most three arguments");
        using Key = messenger_detail::Signature<messenger_detail::BusArgT<Args>...>;
        std::vector<std::shared_ptr<Entry>> listeners;
        if (!Listeners(name, typeid(Key), &DescribeSignature<Args...>, listeners)) return;
        const std::tuple<messenger_detail::BusArgT<Args>...> values(std::forward<Args>(args)...);
        for (const std::shared_ptr<Entry>& entry : listeners) {
            if (!IsLive(*entry)) continue;
            const auto& handler = *static_cast<const Handler<Args...>*>(entry->handler.get());
            std::apply(handler, values);
        }
        Purge(name);
    }

    // Forgets every listener of every name.
    static void Cleanup();
    // The live listeners of a name.
    static size_t ListenerCount(std::string_view name);
    // Cleanup, and forgets the helper that clears the bus on scene unloads (tests).
    static void ResetForTests();

private:
    template <class... Args>
    using Handler = std::function<void(const messenger_detail::BusArgT<Args>&...)>;

    struct Entry {
        ListenerId id = 0;
        const void* owner = nullptr;
        std::shared_ptr<const engine::ObjectLife> life;  // set when the owner is a scene object
        std::any method;                                 // the member function, for removal
        std::shared_ptr<void> handler;                   // a Handler<Args...>
        bool removed = false;
    };

    template <class... Args>
    static std::type_index SignatureOf() {
        return typeid(messenger_detail::Signature<messenger_detail::BusArgT<Args>...>);
    }
    // The argument list as text, for the log; made only when a mismatch is logged.
    using Describe = std::string (*)();
    template <class... Args>
    static std::string DescribeSignature() {
        return messenger_detail::DescribeTypes({&typeid(messenger_detail::BusArgT<Args>)...});
    }

    template <class Owner, class Method, class... Args>
    static ListenerId AddMember(std::string_view name, Owner* owner, Method method) {
        static_assert(sizeof...(Args) <= 3, "a notification carries at most three arguments");
        if (!owner || !method) return 0;
        auto entry = std::make_shared<Entry>();
        entry->owner = owner;
        entry->method = method;
        if constexpr (std::is_base_of_v<engine::Object, std::remove_const_t<Owner>>)
            entry->life = owner->LifeToken();
        entry->handler = std::make_shared<Handler<Args...>>(
            [owner, method](const messenger_detail::BusArgT<Args>&... args) { (owner->*method)(args...); });
        return Add(name, SignatureOf<Args...>(), &DescribeSignature<Args...>, std::move(entry));
    }

    template <class Owner, class Method>
    static void RemoveMember(std::string_view name, Owner* owner, Method method) {
        RemoveIf(name, [owner, method](const Entry& entry) {
            if (entry.owner != static_cast<const void*>(owner)) return false;
            const Method* stored = std::any_cast<Method>(&entry.method);
            return stored && *stored == method;
        });
    }

    static ListenerId Add(std::string_view name, std::type_index signature, Describe describe,
                          std::shared_ptr<Entry> entry);
    static void RemoveIf(std::string_view name, const std::function<bool(const Entry&)>& match);
    // Copies the name's live listeners into out; false (logged when the arguments differ) when
    // there is nothing to call.
    static bool Listeners(std::string_view name, std::type_index signature, Describe describe,
                          std::vector<std::shared_ptr<Entry>>& out);
    static bool IsLive(const Entry& entry);
    // Drops removed entries, and the name once it has none.
    static void Purge(std::string_view name);
    // Makes sure the helper that clears the bus on scene unloads exists in the current world.
    static void EnsureHelper();

    struct State;
    static State& GetState();
};

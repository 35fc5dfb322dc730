#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners. Listeners added or removed while it is raised take effect from the
// next raise.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    uint64_t Add(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void Remove(uint64_t id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    void Clear() { listeners_.clear(); }
    size_t size() const { return listeners_.size(); }

    void Raise(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& [id, listener] : snapshot)
            listener(args...);
    }

private:
    std::vector<std::pair<uint64_t, Listener>> listeners_;
    uint64_t lastId_ = 0;
};

}  // namespace engine

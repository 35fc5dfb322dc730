#pragma once

#include <memory>
#include <utility>

namespace engine::services {

// The current instance of one platform service: the desktop stand-in until a test installs a
// double; installing null brings the stand-in back. Main thread only.
template <class Interface, class Desktop>
class ServiceSlot {
public:
    static Interface& Get() {
        std::unique_ptr<Interface>& slot = Slot();
        if (!slot) slot = std::make_unique<Desktop>();
        return *slot;
    }
    static void Set(std::unique_ptr<Interface> service) { Slot() = std::move(service); }

private:
    static std::unique_ptr<Interface>& Slot() {
        static std::unique_ptr<Interface> current;
        return current;
    }
};

}  // namespace engine::services

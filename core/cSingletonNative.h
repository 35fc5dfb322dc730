#pragma once

#include <memory>

// A plain singleton object (no scene object), made with its default constructor on first use
// and kept until the process ends.
template <class T>
class cSingletonNative {
public:
    static T* GetInstance() {
        if (!instance) instance = std::make_unique<T>();
        return instance.get();
    }

    // Tests start from a fresh instance.
    static void ResetForTests() { instance.reset(); }

protected:
    static inline std::unique_ptr<T> instance;
};

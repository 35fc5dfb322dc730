#pragma once

#include <memory>
#include <string>
#include <type_traits>

namespace engine {

// Shared between an object and every handle to it; cleared when the object is destroyed.
struct ObjectLife {
    bool alive = true;
};

// Root of scene objects and components: a name and a life token for weak handles.
class Object {
public:
    Object() : life_(std::make_shared<ObjectLife>()) {}
    explicit Object(std::string name) : name_(std::move(name)), life_(std::make_shared<ObjectLife>()) {}
    // A copy is a new object: same name, its own life.
    Object(const Object& other) : name_(other.name_), life_(std::make_shared<ObjectLife>()) {}
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    std::shared_ptr<const ObjectLife> LifeToken() const { return life_; }

private:
    std::string name_;
    std::shared_ptr<ObjectLife> life_;
};

// Weak handle to a scene object or component: reads null once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), life_(object ? object->LifeToken() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.get()), life_(ptr_ ? other.life() : nullptr) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    // Handles compare by the object they point at; all dead handles are equal.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

    const std::shared_ptr<const ObjectLife>& life() const { return life_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<const ObjectLife> life_;
};

}  // namespace engine

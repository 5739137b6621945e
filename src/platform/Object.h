#pragma once
// Base of everything the scene owns, and the weak reference that game code holds.

#include <memory>
#include <stdexcept>
#include <string>

namespace Nabtopia::Platform {

// Thrown when game code dereferences a reference whose target is gone, so a stale
// reference can never touch freed memory.
class NullReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Object {
public:
    Object() : handle_(std::make_shared<Handle>(Handle{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { handle_->target = nullptr; }

    // Shared cell that outlives the object; references read it to learn whether their
    // target still exists.
    struct Handle {
        Object* target;
    };
    const std::shared_ptr<Handle>& handle() const { return handle_; }

    // Marked by Destroy; the object is freed at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

protected:
    friend class Engine;
    bool destroyPending_ = false;

private:
    std::shared_ptr<Handle> handle_;
};

// A weak reference to a scene object or component. Reads as null once the target is
// destroyed; dereferencing a null reference throws NullReferenceError.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) {
        Reset(other.get());
    }

    T* get() const {
        if (!handle_ || !handle_->target) return nullptr;
        return ptr_;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    operator T*() const { return get(); }

    void Reset(T* target = nullptr) {
        ptr_ = target;
        if (target) {
            handle_ = static_cast<const Object*>(target)->handle();
        } else {
            handle_.reset();
        }
    }
    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* o) const { return get() == o; }

private:
    T& Checked() const {
        T* p = get();
        if (!p) throw NullReferenceError("reference to a destroyed or missing object");
        return *p;
    }

    // The raw pointer is only read after the handle says the target is alive.
    T* ptr_ = nullptr;
    std::shared_ptr<Object::Handle> handle_;
};

}  // namespace Nabtopia::Platform

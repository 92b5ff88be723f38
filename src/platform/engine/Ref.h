// Ref<T>: a weak handle to an engine object that reads as null once the object is destroyed.
#pragma once

#include <type_traits>

#include "platform/engine/Object.h"

namespace eng {

// Copyable and cheap; never owns. Holding a Ref to an object that leaves the stage is safe: Get()
// simply returns null from then on.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: reads like a pointer
    Ref(T* object) {        // NOLINT: implicit, as a raw pointer converts
        if (object)
            handle_ = static_cast<const Object*>(object)->GetHandle();
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}  // NOLINT

    T* Get() const {
        Object* o = Object::Resolve(handle_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    // Whether this refers to `live`, an object known to be alive: a handle comparison, with no
    // look-up in the handle table.
    bool RefersTo(const T& live) const {
        return handle_ == static_cast<const Object&>(live).GetHandle();
    }
    void Reset() { handle_ = {}; }

private:
    Handle handle_;
};

}  // namespace eng

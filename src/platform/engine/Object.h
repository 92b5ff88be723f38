// Base of everything a Ref<T> can point at: registers itself in the handle table while it lives.
#pragma once

#include <cstdint>

namespace eng {

// A slot index plus the generation the slot had when the object took it. A slot is reused only
// with a new generation, so a stale handle can never resolve to a newer object.
struct Handle {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
    constexpr bool operator==(const Handle&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle GetHandle() const { return handle_; }
    // The live object behind a handle, or null once it has been destroyed.
    static Object* Resolve(Handle h);

private:
    Handle handle_;
};

}  // namespace eng

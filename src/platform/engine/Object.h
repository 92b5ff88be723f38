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

class Object;

namespace detail {
struct HandleSlot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};
// Where the process's handle table keeps its slots, for the inline look-up: Refs are resolved
// many times a frame.
struct HandleSlots {
    const HandleSlot* data = nullptr;
    std::uint32_t size = 0;
};
extern constinit HandleSlots gHandleSlots;
}  // namespace detail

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

inline Object* Object::Resolve(Handle h) {
    const detail::HandleSlots& t = detail::gHandleSlots;
    if (h.index >= t.size)
        return nullptr;
    const detail::HandleSlot& s = t.data[h.index];
    return s.generation == h.generation ? s.object : nullptr;
}

}  // namespace eng

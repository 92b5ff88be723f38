#include "platform/engine/Object.h"

#include <vector>

namespace eng {

constinit detail::HandleSlots detail::gHandleSlots;

namespace {

using Slot = detail::HandleSlot;

// One table for the process: everything runs on the main loop, so no locking.
struct HandleTable {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;
};

#ifdef __cpp_lib_constexpr_vector
// Constant-initialised and never destroyed: no first-use guard on every handle look-up, and
// objects that outlive static destruction still find their slot.
union ImmortalTable {
    HandleTable table;
    constexpr ImmortalTable() : table() {}
    ~ImmortalTable() {}
};
constinit ImmortalTable gTable;

HandleTable& Table() {
    return gTable.table;
}
#else
// A standard library whose vector cannot be constant-initialised (the browser build's): made on
// first use, and never destroyed either.
union ImmortalTable {
    HandleTable table;
    ImmortalTable() : table() {}
    ~ImmortalTable() {}
};

HandleTable& Table() {
    static ImmortalTable table;
    return table.table;
}
#endif

}  // namespace

Object::Object() {
    HandleTable& t = Table();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
        detail::gHandleSlots = {t.slots.data(), static_cast<std::uint32_t>(t.slots.size())};
    }
    t.slots[index].object = this;
    handle_ = {index, t.slots[index].generation};
}

Object::~Object() {
    HandleTable& t = Table();
    Slot& s = t.slots[handle_.index];
    s.object = nullptr;
    ++s.generation;
    t.free.push_back(handle_.index);
}

}  // namespace eng

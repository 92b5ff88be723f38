#include "platform/engine/Object.h"

#include <vector>

namespace eng {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};

// One table for the process: everything runs on the main loop, so no locking.
struct HandleTable {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;
};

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

Object* Object::Resolve(Handle h) {
    HandleTable& t = Table();
    if (h.index >= t.slots.size())
        return nullptr;
    const Slot& s = t.slots[h.index];
    return s.generation == h.generation ? s.object : nullptr;
}

}  // namespace eng

#include "platform/app/AppEvents.h"

#include <algorithm>

namespace eng {

AppEvents& AppEvents::Of(World& world) {
    if (auto* events = world.GetSystem<AppEvents>())
        return *events;
    return world.AddSystem<AppEvents>();
}

void AppEvents::SetFocused(bool focused) {
    if (focused == focused_)
        return;
    focused_ = focused;
    // By index over the count at the start: a listener may add or remove listeners; the new ones
    // hear the next change, the removed ones (emptied in place) are skipped.
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Dead(listeners_[i]))
            continue;
        FocusListener fn = listeners_[i].fn;  // the listener may remove itself while it runs
        fn(focused);
    }
    std::erase_if(listeners_, Dead);
}

int AppEvents::AddFocusListener(FocusListener listener) {
    if (!listener)
        return -1;
    listeners_.push_back({nextId_, false, {}, std::move(listener)});
    return nextId_++;
}

int AppEvents::AddFocusListener(const Component& owner, FocusListener listener) {
    if (!listener)
        return -1;
    listeners_.push_back(
        {nextId_, true, Ref<Component>(const_cast<Component*>(&owner)), std::move(listener)});
    return nextId_++;
}

bool AppEvents::RemoveFocusListener(int id) {
    for (Entry& e : listeners_) {
        if (e.id == id && !Dead(e)) {
            e.fn = nullptr;  // erased after any dispatch in progress
            return true;
        }
    }
    return false;
}

int AppEvents::ListenerCount() const {
    return static_cast<int>(std::count_if(listeners_.begin(), listeners_.end(),
                                          [](const Entry& e) { return !Dead(e); }));
}

void AppEvents::Tick(World&) {
    std::erase_if(listeners_, Dead);
}

}  // namespace eng

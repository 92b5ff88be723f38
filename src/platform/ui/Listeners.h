// Listeners<Args...>: the callback list behind a UI event (a button's onClick, a press area's
// onPointerDown), safe to change while it is being invoked.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace eng::ui {

template <class... Args>
class Listeners {
public:
    using Fn = std::function<void(Args...)>;

    // Returns an id for RemoveListener. An empty function is ignored (id 0).
    int AddListener(Fn fn) {
        if (!fn)
            return 0;
        entries_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    bool RemoveListener(int id) {
        const auto it = std::find_if(entries_.begin(), entries_.end(),
                                     [id](const Entry& e) { return e.id == id; });
        if (it == entries_.end())
            return false;
        entries_.erase(it);
        return true;
    }
    void RemoveAllListeners() { entries_.clear(); }
    std::size_t Count() const { return entries_.size(); }

    // In the order added. A listener added during the call waits for the next one; one removed
    // during the call is not run if its turn has not come yet.
    void Invoke(Args... args) const {
        std::vector<int> ids;
        ids.reserve(entries_.size());
        for (const Entry& e : entries_)
            ids.push_back(e.id);
        for (int id : ids) {
            const auto it = std::find_if(entries_.begin(), entries_.end(),
                                         [id](const Entry& e) { return e.id == id; });
            if (it == entries_.end())
                continue;
            Fn fn = it->fn;  // the listener may remove itself while it runs
            fn(args...);
        }
    }

private:
    struct Entry {
        int id;
        Fn fn;
    };
    std::vector<Entry> entries_;
    int lastId_ = 0;
};

}  // namespace eng::ui

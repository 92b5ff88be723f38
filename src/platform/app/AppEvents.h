// AppEvents: what the operating system tells the running game about the app itself — the window
// losing and regaining focus — and the game's own request to end the program.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

namespace eng {

// A frame system owned by its World, created on first use through Of(). The app raises the event
// (SetFocused) between frames; listeners run at once, in the order they were added, so a pause
// can take effect before the next frame is stepped. Main loop only.
class AppEvents : public FrameSystem {
public:
    using FocusListener = std::function<void(bool focused)>;

    // The world's events, added to it if it has none yet.
    static AppEvents& Of(World& world);

    // A change of focus reaches every listener; repeating the present state does nothing, so the
    // app may report whatever the window system sends. A new world starts focused.
    void SetFocused(bool focused);
    bool IsFocused() const { return focused_; }

    // Returns an id for RemoveFocusListener. With an owner, the listener is dropped once the owner
    // is destroyed (it is never called on a dead component). An empty function is ignored (-1).
    int AddFocusListener(FocusListener listener);
    int AddFocusListener(const Component& owner, FocusListener listener);
    // False when no listener has that id (already removed, or dropped with its owner).
    bool RemoveFocusListener(int id);
    int ListenerCount() const;

    // The player asked to leave (the quit question was answered yes). The app ends its loop after
    // the frame; nothing needs saving, since every value is written when it changes.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Drops the listeners whose owners are gone.
    void Tick(World& world) override;

private:
    struct Entry {
        int id;
        bool owned;
        Ref<Component> owner;
        FocusListener fn;
    };
    static bool Dead(const Entry& e) { return !e.fn || (e.owned && !e.owner); }

    std::vector<Entry> listeners_;
    int nextId_ = 1;
    bool focused_ = true;
    bool quitRequested_ = false;
};

}  // namespace eng

// Toast: a short line of confirmation near the bottom of the screen ("Store link copied to
// the clipboard") that fades out by itself.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace eng {
class World;
namespace ui {
class Text;
class Image;
}  // namespace ui
}  // namespace eng

// On its own canvas above the panels, in the persistent scene; real time, so it also fades while
// the game is paused. A new one replaces the one showing.
class Toast : public eng::Behaviour {
public:
    static constexpr double kSeconds = 2.5;

    static Toast& Show(eng::World& world, std::string text);
    // The one showing, or null.
    static Toast* Current() { return current_.Get(); }

    const std::string& Message() const;

protected:
    void Update() override;

private:
    static inline eng::Ref<Toast> current_;
    eng::Ref<eng::ui::Text> text_;
    eng::Ref<eng::ui::Image> plate_;
    double age_ = 0;
};

/*
 * Each enabling of the object starts a routine that waits one interval, then replaces the text
 * with its next step.
 */
#include "game/app/Loading.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

std::string Loading::Next(const std::string& text, std::size_t resetLength) {
    // With a resetLength of 10, "Loading.." still gains a dot, and "Loading..." has ten
    // characters, so it returns to "Loading".
    return text.size() >= resetLength ? std::string(word) : text + ".";
}

void Loading::Awake() {
    text_ = gameObject().GetComponent<eng::ui::Text>();
}

void Loading::OnEnable() {
    StartRoutine(Animate());
}

eng::Routine Loading::Animate() {
    for (;;) {
        if (realTime)
            co_await eng::RealSeconds(interval);
        else
            co_await eng::Seconds(interval);
        if (eng::ui::Text* t = text_.Get())
            t->text = Next(t->text, resetLength);
    }
}

// EconomyUI: the small steps every economy panel repeats — showing parts, binding buttons,
// sounds, the rewarded video, and handing a reward to the reward popup.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/audio/SoundName.h"
#include "game/progress/ItemRewardType.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui
class UICanvasManager;

namespace economy {

// Shows or hides the element a ref points at (a component's object, or the object itself);
// nothing for a null ref.
template <class T>
void Show(const eng::Ref<T>& ref, bool shown) {
    if (T* t = ref.Get()) {
        if constexpr (std::is_same_v<T, eng::GameObject>)
            t->SetActive(shown);
        else
            t->gameObject().SetActive(shown);
    }
}

void OnClick(const eng::Ref<eng::ui::Button>& button, std::function<void()> fn);
void SetText(const eng::Ref<eng::ui::Text>& text, std::string value);
void SetInteractable(const eng::Ref<eng::ui::Button>& button, bool interactable);

// Through the audio controller, when there is one.
void PlaySound(SoundName sound);
void PlayClick();

// The current panel manager; null is logged naming `forWhat`.
UICanvasManager* Panels(std::string_view forWhat);

// The rewarded-video flow under `placement`; `onCompleted` runs only when the video completed,
// `onEnded` (may be empty) whenever the flow ends, completed or not. False, running neither,
// without the video service (logged).
bool WatchRewardedVideo(std::string_view placement, std::function<void()> onCompleted,
                        std::function<void()> onEnded = {});

// Writes the pending reward (gold, ruby) and opens the reward popup with `kind` and `finish`.
void OpenReward(ItemRewardType kind, int gold, int ruby, std::function<void()> finish = {});

}  // namespace economy

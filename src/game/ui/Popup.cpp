/*
 * Runs a popup's opening and closing as two scale tweens that share one handle and two flags. Init
 * starts the opening; the completion callback clears isAnimating and, for a close, also hides the
 * popup and calls the follow-up. closing_ tells the two directions apart, so Open can interrupt a
 * close while ClosePopup gives way to either.
 */
#include "game/ui/Popup.h"

#include "platform/engine/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/LayoutValues.h"
#include "platform/ui/RectTransform.h"

void Popup::Init(const API::UI::UIParams& parameters) {
    BaseUIMenu::Init(parameters);
    Open();
}

void Popup::Open() {
    if ((isAnimating && !closing_) || !MainPopup)
        return;
    if (closing_) {
        // The old tween has to go first, or its completion would hide the popup that is being
        // reopened.
        animation_.Kill();
        closing_ = false;
    }
    isAnimating = true;
    eng::Transform& body = MainPopup->transform();
    body.localScale = eng::Vector3::Zero();
    // The callback holds a Ref rather than a raw this, so it can tell when the popup is gone.
    const eng::Ref<Popup> self(this);
    animation_ = eng::TransformTweens::Scale(body, originalScale, time)
                     .SetEase(eng::Ease::OutBack)
                     .SetUpdate(true)
                     .OnComplete([self] {
                         if (Popup* p = self.Get())
                             p->isAnimating = false;
                     });
}

void Popup::ClosePopup(std::function<void()> finish) {
    if (isAnimating)
        return;
    if (!MainPopup) {
        Close();
        if (finish)
            finish();
        return;
    }
    isAnimating = true;
    closing_ = true;
    const eng::Ref<Popup> self(this);
    animation_ = eng::TransformTweens::Scale(MainPopup->transform(), eng::Vector3::Zero(), time)
                     .SetEase(eng::Ease::InBack)
                     .SetUpdate(true)
                     .OnComplete([self, finish = std::move(finish)] {
                         Popup* p = self.Get();
                         if (!p)
                             return;
                         // Both flags are cleared before Close and finish run, so a finish that
                         // reopens this popup finds it idle.
                         p->isAnimating = false;
                         p->closing_ = false;
                         p->Close();
                         if (finish)
                             finish();
                     });
}

void Popup::BindLayout(eng::ui::LayoutBinder& binder) {
    BaseUIMenu::BindLayout(binder);
    binder.BindOptional("MainPopup", MainPopup);
    binder.Fields().Optional("time", time, time);
    eng::ui::ReadVector3(binder.Fields(), "originalScale", originalScale);
}

/*
 * Counts the points of a finished run up on screen while the total is posted. Init takes the two
 * gains, resets the elements, posts the score and starts a chain of tweens in which the end of one
 * count reveals the next holder and starts the next count. The back button appears when the last
 * count ends. Posting and counting do not wait for each other, so the answer may come at any point
 * of the chain.
 */
#include "game/match/SurvivalResultPopup.h"

#include <string>

#include "game/match/ModeLinks.h"
#include "game/match/ModePanelParts.h"
#include "game/match/SurvivalModeData.h"
#include "game/ui/MessagePopupType.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UILinks.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {
using P = ModePanelParts;
constexpr std::string_view kPanel = "Gameplay/SurvivalResultPopup";
}  // namespace

void SurvivalResultPopup::BindLayout(eng::ui::LayoutBinder& binder) {
    Popup::BindLayout(binder);
    binder.Bind("killPointHolder", killPointHolder);
    binder.Bind("killPointText", killPointText);
    binder.Bind("hpRemainPointHolder", hpRemainPointHolder);
    binder.Bind("hpRemainPointText", hpRemainPointText);
    binder.Bind("totalPointHolder", totalPointHolder);
    binder.Bind("totalPointText", totalPointText);
    binder.Bind("backButton", backButton);
    binder.Fields().Optional("pointGainDuration", pointGainDuration, pointGainDuration);
}

void SurvivalResultPopup::Awake() {
    P::OnClick(backButton, [] {
        UILinks::PlayClickSound();
        UILinks::Run(UILinks::Get().backToHome, "GameUIController.BackToHome");
    });
}

void SurvivalResultPopup::Init(const API::UI::UIParams& parameters) {
    Popup::Init(parameters);
    API::UI::ReadParam(parameters, 0, killPointGain, kPanel);
    API::UI::ReadParam(parameters, 1, hpRemainPointGain, kPanel);
    // Has to be set before PostScore, which sends this member. Gains of 1200 and 300 post 1500,
    // long before the screen has counted that far.
    totalPointGain = killPointGain + hpRemainPointGain;
    // From here the elements return to their starting state, so a second Init does not begin with
    // the holders and numbers of the previous run.
    P::Show(backButton, false);
    P::Show(killPointHolder.Get(), true);
    P::SetText(killPointText, "0");
    P::Show(hpRemainPointHolder.Get(), false);
    P::Show(totalPointHolder.Get(), false);
    PostScore();
    // Stops whichever link of an earlier chain is still running; otherwise two chains would write
    // to the same texts.
    count_.Kill();
    // One frame later, so the popup is on screen before the first count moves.
    count_ = eng::Tweens(GetWorld())
                 .Float(0, 1, 1.0f / 60.0f, [](float) {})
                 .SetUpdate(true)
                 .SetTarget(&gameObject())
                 .OnComplete([this] {
                     // Each step is started from the completion of the one before, so the order is
                     // kills, health, total, back button. A gain of 0 still takes its full turn.
                     Count(killPointText, killPointGain, [this] {
                         P::Show(hpRemainPointHolder.Get(), true);
                         P::SetText(hpRemainPointText, "0");
                         Count(hpRemainPointText, hpRemainPointGain, [this] {
                             P::Show(totalPointHolder.Get(), true);
                             P::SetText(totalPointText, "0");
                             Count(totalPointText, totalPointGain,
                                   [this] { P::Show(backButton, true); });
                         });
                     });
                 });
}

void SurvivalResultPopup::Count(const eng::Ref<eng::ui::Text>& text, int to,
                                std::function<void()> then) {
    // The closures keep their own Ref, because the `text` parameter is gone by the time the tween
    // calls them.
    eng::Ref<eng::ui::Text> target = text;
    // count_ follows the link now running, which lets one Kill in Init stop the chain at any
    // stage.
    count_ = eng::Tweens(GetWorld())
                 .Float(0, static_cast<float>(to), pointGainDuration,
                        [target](float v) {
                            // The whole part of the running value.
                            P::SetText(target, std::to_string(static_cast<int>(v)));
                        })
                 .SetUpdate(true)
                 .SetTarget(&gameObject())
                 .OnComplete([target, to, then = std::move(then)] {
                     // The running value is cut, not rounded, so 9.7 on the way to 10 shows as 9.
                     // Writing `to` here makes the final number exact.
                     P::SetText(target, std::to_string(to));
                     then();
                 });
}

void SurvivalResultPopup::PostScore() {
    // Captures nothing of the popup and looks the data up when called, so a late answer does not
    // depend on this popup still existing.
    const auto done = [](bool posted) {
        if (SurvivalModeData* data = SurvivalModeData::Ins())
            data->IsSyncDataComplete = posted;
        if (!posted)
            P::Open(PanelNames::MESSAGE_POPUP, {MessagePopupType::SurvivalError});
    };
    if (const auto& post = ModeLinks::Get().postSurvivalScore) {
        post(totalPointGain, done);
        return;
    }
    // With no backend linked, the run is handled like a failed post: the flag is cleared and the
    // error message opens.
    ModeLinks::Unlinked("survival score posting");
    done(false);
}

/*
 * Builds one endless tween in Start and kills it in OnDestroy. The sequence has two halves of
 * TimeMove each: up while scaling to TargetScale, then back to rest while scaling to
 * OriginalScale. Start reads the fields once to build it, so layout values must be bound before
 * then.
 */
#include "game/ui/WarningAnim.h"

#include "platform/engine/GameObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/LayoutValues.h"
#include "platform/ui/RectTransform.h"

void WarningAnim::BindLayout(eng::ui::LayoutBinder& b) {
    b.Fields().Optional("TimeMove", TimeMove, TimeMove);
    b.Fields().Optional("MoveDistance", MoveDistance, MoveDistance);
    eng::ui::ReadVector3(b.Fields(), "OriginalScale", OriginalScale);
    eng::ui::ReadVector3(b.Fields(), "TargetScale", TargetScale);
}

void WarningAnim::Start() {
    eng::GameObject& go = gameObject();
    eng::Transform& t = go.transform();
    t.localScale = OriginalScale;
    eng::TweenService& tweens = eng::Tweens(GetWorld());
    const eng::Ref<eng::ui::RectTransform> rect = go.GetComponent<eng::ui::RectTransform>();
    const eng::Ref<eng::GameObject> self(&go);
    // Where the bounce starts and ends, remembered once so it never drifts.
    const eng::Vector2 rest =
        rect ? rect->anchoredPosition : eng::Vector2{t.localPosition.x, t.localPosition.y};
    // Both refs are resolved again at every step, so the tween holds no raw pointer to an object
    // that may be gone.
    const auto place = [rect, self](eng::Vector2 p) {
        if (eng::ui::RectTransform* r = rect.Get()) {
            r->anchoredPosition = p;
        } else if (eng::GameObject* o = self.Get()) {
            // Only x and y are written, which leaves the object's depth alone.
            o->transform().localPosition.x = p.x;
            o->transform().localPosition.y = p.y;
        }
    };
    eng::Vector2 at = rest;
    const auto move = [&](eng::Vector2 to) {
        return tweens.Float(0, 1, TimeMove, [place, from = at, to](float k) {
            place({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
        });
    };
    const eng::Vector2 up{rest.x, rest.y + MoveDistance};
    eng::Sequence s = tweens.CreateSequence();
    s.Append(move(up).SetEase(MoveEase))
        .Join(eng::TransformTweens::Scale(t, TargetScale, TimeMove).SetEase(ScaleEase));
    // move copies `at` when called, so it must change between the two calls: with rest y 20 and
    // MoveDistance 10, the halves run 20 to 30, then 30 to 20.
    at = up;
    s.Append(move(rest).SetEase(MoveEase))
        .Join(eng::TransformTweens::Scale(t, OriginalScale, TimeMove).SetEase(ScaleEase))
        .SetLoops(-1)
        .SetTarget(self);
    bounce_ = s;
}

void WarningAnim::OnDestroy() {
    bounce_.Kill();
}

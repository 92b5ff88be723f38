/*
 * Runs an endless routine that sends hidden lights across a button with tweens, waits until they
 * arrive, pauses and starts again. Loop picks the lights by EffectType and hands each to Move,
 * whose tween shows the light, slides it, hides it and adds to a counter that Loop waits on.
 * OnEnable and PlayEffect start the routine; StopEffect and OnDisable end it and kill the tweens.
 * The flag looping_ tells whether loop_ still refers to a live routine.
 */
#include "game/ui/ButtonLightEffect.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TreeSearch.h"

void ButtonLightEffect::BindLayout(eng::ui::LayoutBinder& b) {
    eng::RecordReader& r = b.Fields();
    r.Optional("IsAutoPlay", IsAutoPlay, IsAutoPlay);
    std::string type = "single";
    r.Optional("EffectType", type, type);
    if (type == "pair")
        EffectType = ButtonLightEffectType::pair;
    else if (type == "list")
        EffectType = ButtonLightEffectType::list;
    else if (type != "single")
        b.Fail("EffectType", "expected single, pair or list");
    b.BindOptional("SingleImage", SingleImage);
    b.BindOptional("Pair1Image", Pair1Image);
    b.BindOptional("Pair2Image", Pair2Image);
    if (r.Json().contains("ListEffectImage"))
        b.BindList("ListEffectImage", ListEffectImage);
    // Remembers whether the layout gave the end at all, so that Awake can tell a written 0 from a
    // missing value.
    hasLeft = r.Optional("LeftPosition", LeftPosition, LeftPosition);
    hasRight = r.Optional("RightPosition", RightPosition, RightPosition);
    r.Optional("TimeDelayStartMax", TimeDelayStartMax, TimeDelayStartMax);
    r.Optional("TimeMove", TimeMove, TimeMove);
    r.Optional("TimeDelayMin", TimeDelayMin, TimeDelayMin);
    r.Optional("TimeDelayMax", TimeDelayMax, TimeDelayMax);
    r.Optional("TimeDelayList", TimeDelayList, TimeDelayList);
}

void ButtonLightEffect::Awake() {
    if (!SingleImage) {
        if (eng::GameObject* light = eng::ui::FindDescendant(gameObject(), "Light"))
            SingleImage = light->GetComponent<eng::ui::RectTransform>();
    }
    if (const auto* own = gameObject().GetComponent<eng::ui::RectTransform>()) {
        if (!hasLeft)
            LeftPosition = 0;
        // An element 200 wide sweeps from 0 to 200 when neither end is given.
        if (!hasRight)
            RightPosition = own->LocalRect().width;
    }
}

// Gathers the lights of every effect type, not just the chosen one, so HideAll also hides those
// the current type never moves. Unset references are skipped.
std::vector<eng::ui::RectTransform*> ButtonLightEffect::Lights() const {
    std::vector<eng::ui::RectTransform*> out;
    for (const auto* ref : {&SingleImage, &Pair1Image, &Pair2Image}) {
        if (eng::ui::RectTransform* r = ref->Get())
            out.push_back(r);
    }
    for (const auto& ref : ListEffectImage) {
        if (eng::ui::RectTransform* r = ref.Get())
            out.push_back(r);
    }
    return out;
}

void ButtonLightEffect::HideAll() {
    for (eng::ui::RectTransform* light : Lights())
        light->gameObject().SetActive(false);
}

// The lights are hidden even without auto play, as the layout may have left them visible.
void ButtonLightEffect::OnEnable() {
    HideAll();
    if (IsAutoPlay)
        PlayEffect();
}

void ButtonLightEffect::OnDisable() {
    // With the flag down, the next PlayEffect does not try to stop a routine that has already
    // ended.
    looping_ = false;  // the engine ends the routine with the object's activity
    for (eng::Tween& t : moves_)
        t.Kill();
    moves_.clear();
}

// Stopping first keeps a second call from leaving two loops that share the same counter and tween
// list.
void ButtonLightEffect::PlayEffect() {
    StopEffect();
    looping_ = true;
    loop_ = StartRoutine(Loop());
}

void ButtonLightEffect::StopEffect() {
    HideAll();
    if (looping_)
        StopRoutine(loop_);
    looping_ = false;
    // A tween left running would still add to arrived_ and could end the next loop's first sweep
    // too early.
    for (eng::Tween& t : moves_)
        t.Kill();
    moves_.clear();
}

// The light is placed at its starting end right away but shown only when the tween starts, so a
// delayed light stays hidden while it waits. The tween keeps a reference to `done`, so callers
// must pass a counter that outlives it, such as a member, not a local of the routine.
void ButtonLightEffect::Move(eng::ui::RectTransform& light, float from, float to, float delay,
                             int& done) {
    const eng::Ref<eng::ui::RectTransform> ref(&light);
    light.anchoredPosition.x = from;
    eng::Tween t = eng::Tweens(GetWorld())
                       .Float(from, to, TimeMove,
                              [ref](float x) {
                                  if (eng::ui::RectTransform* r = ref.Get())
                                      r->anchoredPosition.x = x;
                              })
                       .SetEase(MoveEase)
                       .SetDelay(delay)
                       .SetTarget(&light.gameObject())
                       .OnStart([ref] {
                           if (eng::ui::RectTransform* r = ref.Get())
                               r->gameObject().SetActive(true);
                       })
                       .OnComplete([ref, &done] {
                           // Counted before the light is looked up, so the arrival registers even
                           // if the light is gone.
                           ++done;
                           if (eng::ui::RectTransform* r = ref.Get())
                               r->gameObject().SetActive(false);
                       });
    moves_.push_back(t);
}

eng::Routine ButtonLightEffect::Loop() {
    co_await eng::EndOfFrame();
    co_await eng::Seconds(random_.Range(0.0f, TimeDelayStartMax));
    for (;;) {
        moves_.clear();
        // Reset before any Move, because arrivals from the previous sweep would satisfy the wait
        // below at once.
        arrived_ = 0;
        int needed = 0;
        switch (EffectType) {
            case ButtonLightEffectType::single:
                if (eng::ui::RectTransform* l = SingleImage.Get()) {
                    Move(*l, LeftPosition, RightPosition, 0, arrived_);
                    needed = 1;
                }
                break;
            case ButtonLightEffectType::pair: {
                if (eng::ui::RectTransform* a = Pair1Image.Get()) {
                    Move(*a, LeftPosition, RightPosition, 0, arrived_);
                    needed = 1;
                }
                // Both lights of a pair take TimeMove and start without delay, so waiting for the
                // first is enough; the second runs the opposite way and counts into ignored_.
                if (eng::ui::RectTransform* b = Pair2Image.Get())
                    Move(*b, RightPosition, LeftPosition, 0, ignored_);
                break;
            }
            case ButtonLightEffectType::list: {
                // With the default step of 0.3 three lights start at 0, 0.3 and 0.6, and with a
                // TimeMove of 1 the last arrives at 1.6. An unset entry adds no delay, so it
                // leaves no gap in the row.
                float delay = 0;
                for (const auto& ref : ListEffectImage) {
                    if (eng::ui::RectTransform* l = ref.Get()) {
                        Move(*l, LeftPosition, RightPosition, delay, arrived_);
                        ++needed;
                        delay += TimeDelayList;
                    }
                }
                break;
            }
        }
        const int n = needed;
        // With no light to move n is 0 and the wait is already met; that round is not counted as a
        // sweep, and the loop looks at the references again after the pause.
        co_await eng::Until([this, n] { return arrived_ >= n; });
        if (n > 0)
            ++sweeps_;
        co_await eng::Seconds(random_.Range(TimeDelayMin, TimeDelayMax));
    }
}

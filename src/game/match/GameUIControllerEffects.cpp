// The timed screen effects of the in-match panel: each a tween sequence on the panel's object
// (so it dies with the panel), whose end runs the flow's next step.
#include <type_traits>
#include <utility>

#include "game/audio/SoundName.h"
#include "game/combat/CameraController.h"
#include "game/match/GameManager.h"
#include "game/match/GameUIController.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraFollow.h"
#include "platform/camera/CameraTweens.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITweens.h"

namespace {

using eng::ui::Image;
using eng::ui::RectTransform;
using eng::ui::UITweens;

// Signs start at 1.5 and shrink to 1 as they appear, so a replay needs this scale put back first.
constexpr float kSignRestScale = 1.5f;
constexpr eng::Color kSignRestColor{1, 1, 1, 100.0f / 255.0f};
// The two letters start this last move at x -95 and 60, so each goes 20 units inward while they
// part by the same distance in opposite y directions.
constexpr eng::Vector2 kKHolderEnd{-75, 58.519424f};
constexpr eng::Vector2 kOHolderEnd{40, -58.519424f};

// One effect's timeline. Steps on a missing (optional) element are left out; the effect still
// lasts its full length, so the flow's timing never depends on the layout.
class Timeline {
public:
    // SetTarget ties the sequence to the owner object. With realTime true the sequence ignores the
    // game's time scale, which an effect needs if it must play while the stage is frozen.
    Timeline(eng::GameObject& owner, bool realTime)
        : seq_(eng::Tweens(owner.GetWorld()).CreateSequence()) {
        seq_.SetTarget(&owner).SetUpdate(realTime);
    }

    void At(float t, const eng::Tween& tween) { seq_.Insert(t, tween); }
    void Call(float t, std::function<void()> fn) { seq_.InsertCallback(t, std::move(fn)); }
    // A duration of 0 makes the fade a snap at time t, which the effects use to cut a flash off at
    // its peak.
    void Fade(float t, Image* image, float alpha, float duration,
              eng::EaseFunction ease = eng::Ease::Linear) {
        if (image)
            At(t, UITweens::Fade(*image, alpha, duration).SetEase(std::move(ease)));
    }
    void Scale(float t, eng::GameObject* object, float scale, float duration) {
        if (object)
            At(t, eng::TransformTweens::Scale(object->transform(), scale, duration));
    }
    void MoveX(float t, RectTransform* rect, float x, float duration) {
        if (rect)
            At(t, UITweens::AnchorPosX(*rect, x, duration));
    }
    void MoveY(float t, RectTransform* rect, float y, float duration) {
        if (rect)
            At(t, UITweens::AnchorPosY(*rect, y, duration));
    }
    void Move(float t, RectTransform* rect, eng::Vector2 to, float duration) {
        if (rect)
            At(t, UITweens::AnchorPos(*rect, to, duration));
    }
    // Lasts `length` seconds and then runs `then`.
    eng::Tween Play(float length, std::function<void()> then) {
        // The empty callback only stretches the sequence to `length`. Without it, a layout with no
        // images would give an empty timeline and `then` would run too early.
        seq_.InsertCallback(length, [] {});
        if (then)
            seq_.OnComplete(std::move(then));
        // The returned handle lets a caller kill the effect before its end, as the countdown does.
        return seq_;
    }

private:
    // A handle to the running sequence: each Timeline is a local of the method that builds it and
    // is gone before the later steps play.
    eng::Sequence seq_;
};

// Takes a Ref to a GameObject or to a component. The compile-time branch is needed because
// gameObject() is called on components only; an empty Ref gives null, which the helpers below
// accept.
eng::GameObject* Obj(const auto& ref) {
    auto* c = ref.Get();
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*c)>, eng::GameObject>)
        return c;
    else
        return c ? &c->gameObject() : nullptr;
}

RectTransform* Rect(const auto& ref) {
    eng::GameObject* o = Obj(ref);
    return o ? &RectTransform::Of(*o) : nullptr;
}

void Show(eng::GameObject* o, bool shown = true) {
    if (o)
        o->SetActive(shown);
}

void SetAlpha(Image* image, float alpha) {
    if (image)
        image->color.a = alpha;
}

void SetX(RectTransform* rect, float x) {
    if (rect)
        rect->anchoredPosition.x = x;
}

void SetScale(eng::GameObject* o, float scale) {
    if (o)
        o->transform().localScale = {scale, scale, 1};
}

// A sign image back at rest: hidden, scale 1.5, white at alpha 100/255.
void RestSign(Image* sign) {
    if (!sign)
        return;
    // The position is left alone, so an effect that moved its sign must put it back itself.
    sign->gameObject().SetActive(false);
    SetScale(&sign->gameObject(), kSignRestScale);
    sign->color = kSignRestColor;
}

}  // namespace

// Runs as two sequences in a row, 0.7 s for the main light's sweep and 1.0 s for the flash, so
// `then` comes after 1.7 s. Lights are put at x -1000 first, because an earlier run leaves them at
// 1000.
void GameUIController::PlayReadyEffect(std::function<void()> then) {
    Show(readyHolder.Get());
    Show(blueLightHolder.Get());
    SetX(blueLightMain.Get(), -1000);
    for (const auto& side : blueLightSide)
        SetX(side.Get(), -1000);
    SetAlpha(whiteReady.Get(), 0);
    if (RectTransform* r = ready.Get())
        r->anchoredPosition = {0, 0};

    Timeline sweep(gameObject(), false);
    sweep.MoveX(0.5f, blueLightMain.Get(), 1000, 0.2f);
    const eng::Ref<GameUIController> self(this);
    // The lambda is mutable so that `then` can be moved on into the second sequence. If the panel
    // is gone by now, the flash is not built and `then` is not called.
    sweep.Play(0.7f, [self, then = std::move(then)]() mutable {
        GameUIController* hud = self.Get();
        if (!hud)
            return;
        Show(hud->readyHolder.Get());
        Show(hud->blueLightHolder.Get());
        Timeline flash(hud->gameObject(), false);
        flash.Fade(0.05f, hud->whiteReady.Get(), 1, 0.2f);
        flash.Fade(0.25f, hud->whiteReady.Get(), 0, 0);
        flash.Call(0.25f, [] { PlaySound(SoundName::Fight); });
        flash.Move(0.25f, hud->ready.Get(), {15, 15}, 0.2f);
        // The side lights start 0.05 s apart. The sixth (k = 5) starts at 0.7 s and arrives at 1.0
        // s, exactly the planned end; a seventh would need until 1.05 s.
        for (std::size_t k = 0; k < hud->blueLightSide.size(); ++k) {
            flash.MoveX(0.45f + 0.05f * static_cast<float>(k), hud->blueLightSide[k].Get(), 1000,
                        0.3f);
        }
        flash.Move(0.8f, hud->ready.Get(), {0, 0}, 0.2f);
        flash.Play(1.0f, [self, then = std::move(then)] {
            if (GameUIController* h = self.Get()) {
                Show(h->blueLightHolder.Get(), false);
                Show(h->readyHolder.Get(), false);
            }
            if (then)
                then();
        });
    });
}

// The halves fade in while the holder shrinks (0 to 0.2 s), the white layer and screen flash rise
// and cut off at 0.4 s, and from 0.6 s the halves fly 300 units apart and fade. Start values are
// set first, since the last run ends with the halves moved and transparent.
void GameUIController::PlayFightEffect(std::function<void()> then) {
    eng::GameObject* holder = Obj(fightHolder);
    Show(holder);
    SetScale(holder, kSignRestScale);
    for (Image* half : {fightLeft.Get(), fightRight.Get()}) {
        SetAlpha(half, 0);
        if (half)
            SetX(&RectTransform::Of(half->gameObject()), 0);
    }
    SetAlpha(fightWhite.Get(), 0);
    Show(Obj(brightDot));
    SetAlpha(brightDot.Get(), 0);

    Timeline t(gameObject(), false);
    t.Scale(0, holder, 1, 0.2f);
    t.Fade(0, fightLeft.Get(), 1, 0.2f);
    t.Fade(0, fightRight.Get(), 1, 0.2f);
    t.Fade(0.2f, fightWhite.Get(), 1, 0.2f);
    t.Fade(0.2f, brightDot.Get(), 0.7f, 0.2f);
    t.Fade(0.4f, brightDot.Get(), 0, 0);
    t.Fade(0.4f, fightWhite.Get(), 0, 0);
    t.MoveX(0.6f, Rect(fightLeft), -300, 0.3f);
    t.MoveX(0.6f, Rect(fightRight), 300, 0.3f);
    t.Fade(0.6f, fightLeft.Get(), 0, 0.3f, eng::Ease::InQuad);
    t.Fade(0.6f, fightRight.Get(), 0, 0.3f, eng::Ease::InQuad);
    const eng::Ref<GameUIController> self(this);
    t.Play(0.9f, [self, then = std::move(then)] {
        if (GameUIController* hud = self.Get()) {
            Show(Obj(hud->brightDot), false);
            Show(Obj(hud->fightHolder), false);
        }
        if (then)
            then();
    });
}

// The sign's scale, colour and position are not set here: the end of the previous run restores
// them, so a change to that clean-up also changes how the next stage sign starts.
void GameUIController::PlayStageStartEffect(std::function<void()> then) {
    const int stage = currentSurvivalStage;
    Image* sign = stageStart.Get();
    Image* first = numberFirst.Get();
    Image* second = numberSecond.Get();
    // Stage 12 gives 12 / 10 = 1 here and the last digit 2 below. Stage 5 shows a leading 0, and
    // from stage 100 on the hundreds are dropped.
    if (first)
        first->sprite = DigitSprite(stage / 10);
    if (second)
        second->sprite = DigitSprite(stage);
    Show(Obj(stageStart));

    Timeline t(gameObject(), false);
    t.Scale(0, Obj(stageStart), 1, 0.2f);
    for (Image* image : {sign, first, second}) {
        t.Fade(0, image, 1, 0.2f);
        t.Fade(1.0f, image, 0, 0.2f);
    }
    t.MoveY(1.0f, Rect(stageStart), 300, 0.2f);
    const eng::Ref<GameUIController> self(this);
    t.Play(1.2f, [self, then = std::move(then)] {
        if (GameUIController* hud = self.Get()) {
            if (Image* s = hud->stageStart.Get()) {
                RestSign(s);
                RectTransform::Of(s->gameObject()).anchoredPosition = hud->originalStagePos;
            }
            // The digits had only their colour animated, so only that is restored; scale and
            // position were tweened on the sign alone.
            for (Image* digit : {hud->numberFirst.Get(), hud->numberSecond.Get()}) {
                if (digit)
                    digit->color = kSignRestColor;
            }
        }
        if (then)
            then();
    });
}

// No flow step waits for this effect, so a missing sign can simply return instead of running an
// empty timeline.
void GameUIController::PlayStageEndEffect() {
    Image* sign = stageEnd.Get();
    if (!sign)
        return;
    Show(&sign->gameObject());
    Timeline t(gameObject(), false);
    t.Scale(0, &sign->gameObject(), 1, 0.2f);
    t.Fade(0, sign, 1, 0.2f);
    t.MoveY(1.0f, Rect(stageEnd), 300, 0.2f);
    t.Fade(1.0f, sign, 0, 0.2f);
    const eng::Ref<Image> ref(sign);
    t.Play(1.2f, [ref] {
        if (Image* s = ref.Get()) {
            RestSign(s);
            // This sign rests at the anchor origin, unlike the stage start sign, whose rest
            // position is noted in originalStagePos.
            RectTransform::Of(s->gameObject()).anchoredPosition = {0, 0};
        }
    });
}

void GameUIController::PlayDangerEffect(bool isRight) {
    Image* sign = (isRight ? dangerRight : dangerLeft).Get();
    if (!sign)
        return;
    Show(&sign->gameObject());
    sign->color = {0, 0, 0, 0};
    const eng::Ref<Image> ref(sign);
    // Four yoyo loops of 0.5 s make two pulses in 2 s. The even count matters: the last loop ends
    // transparent, so hiding the sign causes no visible jump.
    UITweens::ColorTo(*sign, {1, 1, 1, 1}, 0.5f).SetLoops(4, eng::LoopType::Yoyo).OnComplete([ref] {
        Show(Obj(ref), false);
    });
}

void GameUIController::PlayCountDownEffect(int digit) {
    Image* sign = countDownTime.Get();
    if (!sign)
        return;
    // The previous digit must be stopped first, or its pending callback at 0.8 s would hide the
    // new one. RestSign then clears whatever scale and alpha the interrupted run left.
    countDown_.Kill();
    RestSign(sign);
    sign->sprite = DigitSprite(digit);
    Show(&sign->gameObject());
    Timeline t(gameObject(), false);
    t.Scale(0, &sign->gameObject(), 1, 0.2f);
    t.Fade(0, sign, 1, 0.2f);
    const eng::Ref<Image> ref(sign);
    t.Call(0.8f, [ref] { RestSign(ref.Get()); });
    // Kept so that the next digit can kill this one; there is no follow-up step to run.
    countDown_ = t.Play(0.8f, {});
}

void GameUIController::PlayTimesUpEffect(std::function<void()> then) {
    Show(Obj(timesUp));
    Show(Obj(brightDot));
    SetAlpha(brightDot.Get(), 0);
    // Real time: the stage, and every game-time tween, is frozen now.
    Timeline t(gameObject(), true);
    t.Scale(0, Obj(timesUp), 1, 0.2f);
    t.Fade(0, timesUp.Get(), 1, 0.2f);
    t.Fade(0, brightDot.Get(), 0.7f, 0.2f);
    t.Fade(0.2f, brightDot.Get(), 0, 0);
    // `then` runs as soon as the sign has reached full size; any longer wait before the popup is
    // up to the caller.
    t.Play(0.2f, std::move(then));
}

void GameUIController::PlayKOEffect(eng::Transform& deadFighter, bool isRight,
                                    std::function<void()> then) {
    // Right means a push towards negative x: a fighter at x 4 ends at -6, and with isRight false
    // at 14. The target is fixed now, although the move starts only a second later.
    const float x = deadFighter.Position().x + (isRight ? -kKnockBackDistance : kKnockBackDistance);
    // Every letter layer starts opaque: the white ones flash off, then the colour fades.
    for (Image* image :
         {K.Get(), O.Get(), KDot.Get(), ODot.Get(), KWhite.Get(), OWhite.Get(), KBlack.Get(),
          OBlack.Get(), KDotWhite.Get(), ODotWhite.Get(), KDotBlack.Get(), ODotBlack.Get()}) {
        SetAlpha(image, 1);
    }
    SetAlpha(lightLine.Get(), 0);
    SetAlpha(brightDot.Get(), 0);
    SetX(KHolder.Get(), -700);
    SetX(OHolder.Get(), 700);

    Timeline t(gameObject(), false);
    // The first second is left for the scene alone: the letters are already in their start places,
    // but their holder appears only when the knock-back begins.
    t.Call(1.0f, [self = eng::Ref<GameUIController>(this)] {
        if (GameUIController* hud = self.Get())
            Show(hud->endgameHolder.Get());
    });
    if (CameraController* camera = GameManager::camera.Get()) {
        if (eng::CameraFollow* follow = camera->cameraScript.Get())
            follow->SetEnabled(false);  // it would pull the camera back to the fighters
        // Onto the fighter's new place, keeping the winner in view.
        float size = 0;
        const eng::Vector3 to = camera->KnockBackView(deadFighter, x, size);
        // A size still at 0 means there is no view to go to, so the camera stays put. Otherwise
        // its move and zoom share the fighter's start and 0.3 s length, which keeps them in step.
        if (eng::Camera* view = camera->mainCamera.Get(); view && size > 0) {
            t.At(1.0f, eng::CameraTweens::Move(*view, to, 0.3f));
            t.At(1.0f, eng::CameraTweens::Size(*view, size, 0.3f));
        }
    }
    t.At(1.0f, eng::TransformTweens::MoveX(deadFighter, x, 0.3f));
    t.MoveX(1.0f, KHolder.Get(), -95, 0.3f);
    t.MoveX(1.0f, OHolder.Get(), 60, 0.3f);
    t.Call(1.3f, [self = eng::Ref<GameUIController>(this)] {
        if (GameUIController* hud = self.Get())
            Show(Obj(hud->brightDot));
    });
    t.Fade(1.3f, brightDot.Get(), 1, 0.2f);
    t.Fade(1.3f, lightLine.Get(), 1, 0.2f);
    // The black layers go first, during the flash, and the white ones from 1.7 s, which uncovers
    // the coloured letters.
    for (Image* image : {KBlack.Get(), OBlack.Get(), KDotBlack.Get(), ODotBlack.Get()})
        t.Fade(1.3f, image, 0, 0.2f);
    for (Image* image : {brightDot.Get(), KDotWhite.Get(), KWhite.Get(), ODotWhite.Get(),
                         OWhite.Get(), lightLine.Get()}) {
        t.Fade(1.7f, image, 0, 0.2f);
    }
    t.Call(1.7f, [] { PlaySound(SoundName::KO); });
    t.Move(1.8f, KHolder.Get(), kKHolderEnd, 0.3f);
    t.Move(1.8f, OHolder.Get(), kOHolderEnd, 0.3f);
    // Both images finish fading at 1.9 s (1.7 + 0.2), so they are switched off here without a
    // visible cut.
    t.Call(1.9f, [self = eng::Ref<GameUIController>(this)] {
        if (GameUIController* hud = self.Get()) {
            Show(Obj(hud->lightLine), false);
            Show(Obj(hud->brightDot), false);
        }
    });
    // The last step, 2.1 + 0.5 = 2.6 s, matches the length given to Play; lengthen both together,
    // or the holder's hiding and `then` no longer line up with the fade.
    for (Image* image : {K.Get(), O.Get(), KDot.Get(), ODot.Get()})
        t.Fade(2.1f, image, 0, 0.5f, TextCurve);
    const eng::Ref<GameUIController> self(this);
    t.Play(2.6f, [self, then = std::move(then)] {
        if (GameUIController* hud = self.Get())
            Show(hud->endgameHolder.Get(), false);
        if (then)
            then();
    });
}

const std::string& GameUIController::DigitSprite(int number) const {
    static const std::string none;
    // Adding 10 before the second remainder keeps the index in 0 to 9 for negative numbers too: -3
    // % 10 is -3, which becomes 7. A sprite list too short for the digit yields the static empty
    // string, so the returned reference stays valid.
    const auto digit = static_cast<std::size_t>(((number % 10) + 10) % 10);
    return digit < numbers.size() ? numbers[digit] : none;
}

/*
 * Runs a reward burst: each piece is taken from the pool, scattered around the centre, flown to a
 * counter and handed back. Burst is a routine that spawns the pieces and then waits, while Fly
 * gives each piece two chained tweens whose last step lowers the count Burst waits on. That count
 * is shared between the routine and its tweens, so bursts that overlap finish independently,
 * whereas inFlight_ sums the pieces of them all.
 */
#include "game/progress/RewardEffect.h"

#include <memory>

#include "game/progress/DictionaryPool.h"
#include "game/progress/EconomyUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/random/Random.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/RectTransform.h"

RewardEffect* RewardEffect::Current() {
    return current_.Get();
}

void RewardEffect::Awake() {
    current_ = this;
}

void RewardEffect::OnDestroy() {
    // A newer effect may have woken before this one goes. Clearing without the check would
    // unregister that newer one.
    if (current_.Get() == this)
        current_.Reset();
}

void RewardEffect::BindLayout(eng::ui::LayoutBinder& binder) {
    binder.BindOptional("GoldPosition", GoldPosition);
    binder.BindOptional("RubyPosition", RubyPosition);
    auto& f = binder.Fields();
    // The fallbacks repeat the member initialisers in the header, so a default has to be changed
    // in both places.
    f.Optional("EffectQuantities", EffectQuantities, 20);
    f.Optional("rangeMin", rangeMin, 1.0f);
    f.Optional("rangeMax", rangeMax, 1.5f);
    f.Optional("timeMin", timeMin, 0.5f);
    f.Optional("timeMax", timeMax, 1.0f);
    f.Optional("timeMove", timeMove, 0.5f);
    binder.WarnUnknownFields({"GoldPosition", "RubyPosition", "EffectQuantities", "rangeMin",
                              "rangeMax", "timeMin", "timeMax", "timeMove"});
}

void RewardEffect::PlayRewardEffect(ObjectPoolType type, int quantities,
                                    std::function<void()> finish) {
    StartRoutine(Burst(type, quantities, std::move(finish)));
}

eng::Routine RewardEffect::Burst(ObjectPoolType type, int quantities,
                                 std::function<void()> finish) {
    // The wait comes before the count is looked at, so finish never runs inside the call that
    // started the burst, even for zero pieces.
    co_await eng::RealSeconds(0.2);
    // This burst's own count: the pieces' last tweens lower it, and a later burst has its own.
    auto counter = std::make_shared<int>(0);
    DictionaryPool& pool = DictionaryPool::In(GetWorld());
    for (int i = 0; i < quantities; ++i) {
        eng::GameObject* piece = pool.SpawnObject(type, &transform());
        // When the pool gives no piece the burst goes on with those already flying, and finish
        // waits for them alone.
        if (!piece)
            break;
        ++*counter;
        ++inFlight_;
        Fly(type, *piece, counter);
    }
    while (*counter > 0)
        co_await eng::EndOfFrame{};
    if (finish)
        finish();
}

void RewardEffect::Fly(ObjectPoolType type, eng::GameObject& piece, std::shared_ptr<int> counter) {
    // A pooled piece still has the place its last flight ended at, so scale, anchors and position
    // are reset before it moves.
    piece.transform().localScale = eng::Vector3::One();
    eng::ui::RectTransform& rect = eng::ui::RectTransform::Of(piece);
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.anchoredPosition = {0, 0};
    const float r = eng::Random::Range(rangeMin, rangeMax);
    // The two axes are drawn separately, so pieces fill a square: with r = 1.2 both x and y fall
    // between -1.2 and 1.2.
    const eng::Vector2 scatterTo{eng::Random::Range(-r, r), eng::Random::Range(-r, r)};
    const float scatterTime = eng::Random::Range(timeMin, timeMax);

    eng::World& world = GetWorld();
    const eng::Ref<eng::ui::RectTransform> pieceRect(&rect);
    const eng::Ref<eng::GameObject> pieceObject(&piece);
    const eng::Ref<RewardEffect> self(this);
    eng::Tweens(world)
        .To<eng::Vector2>([pieceRect] { return pieceRect->anchoredPosition; },
                          [pieceRect](eng::Vector2 p) { pieceRect->anchoredPosition = p; },
                          scatterTo, scatterTime)
        .SetTarget(pieceObject)
        .SetUpdate(true)
        .OnComplete([&world, type, counter, pieceRect, pieceObject, self] {
            RewardEffect* effect = self.Get();
            if (!effect)
                return;
            const auto& anchor =
                type == ObjectPoolType::Ruby ? effect->RubyPosition : effect->GoldPosition;
            // Without a bound counter the piece's own place is the target. The second tween then
            // moves nothing but still completes, so the count reaches zero.
            const eng::Vector2 end = anchor ? anchor->CanvasPivot() : pieceRect->CanvasPivot();
            eng::Tweens(world)
                .To<eng::Vector2>([pieceRect] { return pieceRect->CanvasPivot(); },
                                  [pieceRect](eng::Vector2 p) { pieceRect->SetCanvasPivot(p); },
                                  end, effect->timeMove)
                .SetTarget(pieceObject)
                .SetUpdate(true)
                .OnComplete([&world, type, counter, pieceObject, self] {
                    economy::PlaySound(SoundName::CollectCoin);
                    --*counter;
                    if (RewardEffect* e = self.Get())
                        --e->inFlight_;
                    if (eng::GameObject* p = pieceObject.Get())
                        DictionaryPool::In(world).DestroyObject(type, *p);
                });
        });
}

void PlayRewardEffectOrFinish(ObjectPoolType type, std::function<void()> finish) {
    if (RewardEffect* effect = RewardEffect::Current()) {
        effect->PlayRewardEffect(type, std::move(finish));
    } else if (finish) {
        finish();
    }
}

/*
 * Moves tweens along a playhead and turns its position into rendered values and callbacks. Step
 * adds the frame time to the clock and calls Seek, which splits the position into a loop and a
 * time within that pass and hands the time to the virtual Render. A sequence's Render seeks its
 * children in turn, so nesting is plain recursion. Complete and restart requests made during the
 * node's own step are only flagged, and Settle carries them out once the step returns. A callback
 * may kill the node, so `killed` is tested again before a pass goes on.
 */
#include "platform/tween/TweenNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng::detail {
namespace {

// A step that spans more loops than this skips the middle ones (keeping the yoyo direction)
// instead of replaying each; only a hitch or a tiny loop length gets there.
constexpr long long kMaxLoopsPerStep = 8;

}  // namespace

double TweenNode::Total() const {
    if (Infinite())
        return std::numeric_limits<double>::infinity();
    // The delay counts once, not per loop: delay 1, pass 2 and 3 loops give 7.
    return delay + PassLength() * loops;
}

bool TweenNode::TargetGone() const {
    if (!hasTarget)
        return false;
    const GameObject* o = target.Get();
    return !o || o->IsDestroying();
}

bool TweenNode::Locked() const {
    for (const TweenNode* n = this; n; n = n->parent) {
        if (n->started)
            return true;
    }
    return false;
}

// Odd yoyo loops run backwards: with a pass of 2, time 0.5 of loop 1 shows 1.5.
double TweenNode::PassTime(long long loop, double t) const {
    return loopType == LoopType::Yoyo && (loop & 1) ? PassLength() - t : t;
}

void TweenNode::Fire(const std::function<void()>& fn) {
    if (!fn || killed)
        return;
    // A copy: the callback may replace itself (or the node's other callbacks) while it runs.
    const std::function<void()> call = fn;
    call();
}

void TweenNode::Seek(double to, bool callbacks) {
    if (killed)
        return;
    const double total = Total();
    to = std::max(0.0, to);
    // Snapping to the exact total lets the `completed` test below compare without a tolerance.
    if (std::isfinite(total) && to >= total - kTweenEpsilon)
        to = total;
    if (!started) {
        if (to + kTweenEpsilon < delay) {
            pos = to;
            return;
        }
        // Rewind leaves this set, so a restart reuses the captured start values and does not fire
        // OnStart again.
        started = true;
        Capture();
        if (callbacks) {
            Fire(onStart);
            if (killed)
                return;
        }
    }

    const double len = PassLength();
    const double t = std::max(0.0, to - delay);
    long long loop;
    double passT;
    // A zero-length pass cannot be divided by, so a finite node goes straight to its last loop and
    // an infinite one stays in loop 0.
    if (len <= 0) {
        loop = Infinite() ? 0 : loops - 1;
        passT = 0;
    } else if (!Infinite() && t >= len * loops) {
        // The very end belongs to the last loop: 3 passes of 2 at t = 6 give loop 2 at time 2, not
        // loop 3 at 0.
        loop = loops - 1;
        passT = len;
    } else {
        loop = static_cast<long long>(std::floor(t / len));
        passT = std::clamp(t - static_cast<double>(loop) * len, 0.0, len);
    }

    if (loop - curLoop > kMaxLoopsPerStep) {
        // Skipping an even number keeps the yoyo direction. From loop 0 to 21 this jumps to 18,
        // leaving passes 18 to 20 to be replayed; callbacks in the skipped ones do not run.
        curLoop += ((loop - curLoop - 2) / 2) * 2;
        Jump(PassTime(curLoop, 0));
    }
    while (curLoop < loop) {
        // Each pass is played to its very end before the next begins, so nested callbacks near the
        // boundary are not missed.
        Render(PassTime(curLoop, len), callbacks);
        if (killed)
            return;
        ++curLoop;
        Jump(PassTime(curLoop, 0));
        if (killed)
            return;
    }
    while (curLoop > loop) {
        Render(PassTime(curLoop, 0), false);
        --curLoop;
        Jump(PassTime(curLoop, len));
    }
    Render(PassTime(loop, passT), callbacks);
    if (killed)
        return;
    pos = to;

    // OnComplete fires only on the change to completed, not on later seeks that stay at the end.
    const bool wasCompleted = completed;
    completed = std::isfinite(total) && to >= total;
    if (!callbacks)
        return;
    Fire(onUpdate);
    if (killed || !completed || wasCompleted)
        return;
    Reached();
    Fire(onComplete);
}

void TweenNode::Finish(bool callbacks) {
    if (killed || completed)
        return;
    if (!Infinite()) {
        Seek(Total(), callbacks);
        return;
    }
    // For ever has no end: stop at the end of the present pass.
    if (!started) {
        // Reaching the delay starts the node, so its start values are captured before the end of
        // the pass is rendered.
        Seek(delay, callbacks);
        if (killed)
            return;
    }
    // On an odd yoyo loop the end of the pass is the start value.
    Render(PassTime(curLoop, PassLength()), callbacks);
    if (killed)
        return;
    completed = true;
    if (!callbacks)
        return;
    Fire(onUpdate);
    if (killed)
        return;
    Reached();
    Fire(onComplete);
}

void TweenNode::Rewind() {
    // Before the start no values have been captured, so there is nothing to put back.
    if (started)
        Jump(0);
    ResetProgress();
    elapsed = 0;
}

void TweenNode::ResetProgress() {
    pos = 0;
    curLoop = 0;
    completed = false;
}

void TweenNode::MarkKilled() {
    killed = true;
}

void TweenNode::Step(double dt) {
    if (killed || paused)
        return;
    elapsed += dt;
    ++busy_;
    Seek(elapsed, true);
    --busy_;
    Settle();
}

void TweenNode::Settle() {
    if (killed)
        return;
    // Restart goes first because Rewind clears `completed`: a tween restarted from its own
    // OnComplete then escapes the kill below.
    if (pendingRestart_) {
        pendingRestart_ = false;
        Rewind();
        paused = false;
    }
    if (pendingComplete_) {
        pendingComplete_ = false;
        ++busy_;
        Finish(true);
        --busy_;
        if (killed)
            return;
    }
    if (completed || pendingKill_)
        KillNow();
}

void TweenNode::KillNow() {
    if (killed)
        return;
    MarkKilled();
    // Called directly because Fire refuses a killed node. Marking first also makes a kill request
    // from inside onKill do nothing.
    if (onKill) {
        const std::function<void()> call = onKill;
        call();
    }
}

void TweenNode::RequestComplete() {
    if (killed)
        return;
    if (busy_ > 0) {
        pendingComplete_ = true;
        return;
    }
    ++busy_;
    Finish(true);
    --busy_;
    Settle();
}

void TweenNode::RequestKill(bool complete) {
    if (killed)
        return;
    if (!complete) {
        KillNow();
        return;
    }
    if (busy_ > 0) {
        pendingComplete_ = true;
        pendingKill_ = true;
        return;
    }
    RequestComplete();
    // Needed when OnComplete asked for a restart: Settle has then rewound the node instead of
    // killing it.
    KillNow();
}

void TweenNode::RequestRestart() {
    if (killed)
        return;
    if (busy_ > 0) {
        pendingRestart_ = true;
        return;
    }
    Rewind();
    paused = false;
}

// --- sequences

double SequenceNode::PassLength() const {
    // Frozen at the start, so the length stays the same while the sequence plays.
    return started ? frozenLength_ : Layout();
}

double SequenceNode::Layout() const {
    double end = extent;
    for (const Child& c : children)
        end = std::max(end, c.start + c.node->Total());
    return end;
}

void SequenceNode::Add(double at, std::shared_ptr<TweenNode> child) {
    child->parent = this;
    if (!hasTarget && child->hasTarget) {
        target = child->target;
        hasTarget = true;
        adoptedTarget = true;
    }
    Child c;
    c.start = at;
    c.node = std::move(child);
    // Inserts after equal starts: 1 added to 0, 1, 1, 2 lands just before the 2.
    const auto it = std::upper_bound(children.begin(), children.end(), at,
                                     [](double t, const Child& k) { return t < k.start; });
    children.insert(it, std::move(c));
}

void SequenceNode::ResetProgress() {
    TweenNode::ResetProgress();
    for (Child& c : children) {
        c.entered = false;
        c.finished = false;
        c.node->ResetProgress();
    }
    timeline_ = 0;
}

void SequenceNode::MarkKilled() {
    TweenNode::MarkKilled();
    for (Child& c : children)
        c.node->MarkKilled();
}

void SequenceNode::Render(double passT, bool callbacks) {
    const double len = PassLength();
    double p = passT;
    // The clamp holds an overshooting ease within the timeline, unlike value tweens, which may
    // overshoot.
    if (!ease.IsLinear() && len > 0)
        p = std::clamp(static_cast<double>(ease(static_cast<float>(passT / len))) * len, 0.0, len);
    MoveTimeline(p, callbacks);
}

void SequenceNode::MoveTimeline(double p, bool callbacks) {
    // By index: a callback may not add children (the layout is locked), but it may kill us.
    if (p >= timeline_) {
        // Forward in start order, so of two children writing one value the later one wins.
        for (std::size_t i = 0; i < children.size(); ++i) {
            Child& c = children[i];
            if (c.start > p + kTweenEpsilon)
                break;
            if (c.finished || c.node->TargetGone())
                continue;
            c.entered = true;
            c.node->Seek(p - c.start, callbacks);
            if (killed)
                return;
            if (c.node->completed)
                c.finished = true;
        }
    } else {
        // Backward (a yoyo pass) in reverse order, quietly: callbacks belong to forward play.
        for (std::size_t i = children.size(); i-- > 0;) {
            Child& c = children[i];
            if (!c.entered || c.node->TargetGone())
                continue;
            const double local = p - c.start;
            // The playhead is still past this child's end, so its value stands.
            if (local >= c.node->Total())
                continue;
            c.finished = false;
            c.node->Seek(std::max(0.0, local), false);
            // Back before its start, the child is reset so that the next forward pass enters it
            // afresh.
            if (local < -kTweenEpsilon) {
                c.node->ResetProgress();
                c.entered = false;
            }
        }
    }
    timeline_ = p;
}

void SequenceNode::Jump(double passT) {
    if (passT <= 0) {
        // In reverse order, so where children share a value the earliest one has the last word and
        // its start value remains.
        for (std::size_t i = children.size(); i-- > 0;) {
            Child& c = children[i];
            if (c.entered && !c.node->TargetGone())
                c.node->Seek(0, false);
        }
        for (Child& c : children) {
            c.entered = false;
            c.finished = false;
            c.node->ResetProgress();
        }
        timeline_ = 0;
        return;
    }
    // Brings the children to their ends, from where a backward yoyo pass can set out.
    for (Child& c : children) {
        if (c.node->TargetGone())
            continue;
        c.entered = true;
        c.node->Seek(c.node->Total(), false);
        c.finished = true;
    }
    timeline_ = passT;
}

}  // namespace eng::detail

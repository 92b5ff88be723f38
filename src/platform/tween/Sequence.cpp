/*
 * Builds a sequence's timeline by checking each addition and placing child nodes at offsets in
 * seconds. Append and Join take the offset from the sequence's node, Insert takes it from the
 * caller, and Place makes the checks before handing the child over. Every builder returns the
 * sequence even when it refuses, so a chain carries on.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>
#include <memory>

#include "platform/log/Log.h"
#include "platform/tween/TweenNode.h"

namespace eng {
namespace {

// The cast is unchecked, so the node must come from a Sequence handle.
detail::SequenceNode* AsSequence(const std::shared_ptr<detail::TweenNode>& n) {
    return static_cast<detail::SequenceNode*>(n.get());
}

// The sequence node when it may still take children; logs why not otherwise.
std::shared_ptr<detail::TweenNode> Open(const std::shared_ptr<detail::TweenNode>& seq,
                                        const char* what) {
    // A dead or empty handle is ignored without a log; only a started sequence is reported.
    if (!seq)
        return nullptr;
    if (seq->Locked()) {
        Log::Error("Sequence: {} refused: the sequence has already started", what);
        return nullptr;
    }
    return seq;
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    auto seq = Lock();
    return Place(seq ? AsSequence(seq)->PassLength() : 0, tween, "Append");
}

Sequence& Sequence::Join(const Tween& tween) {
    auto seq = Lock();
    // Neither intervals nor callbacks set lastStart: after Append(a), AppendInterval(1), Join(b),
    // b starts together with a.
    return Place(seq ? AsSequence(seq)->lastStart : 0, tween, "Join");
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
    // With 0 as the first argument, std::max also turns a NaN time into 0.
    return Place(std::max(0.0f, atTime), tween, "Insert");
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto seq = Open(Lock(), "AppendInterval");
    if (!seq)
        return *this;
    auto* s = AsSequence(seq);
    // An interval has no node of its own and is kept as an explicit end: with 2 s built so far,
    // 0.5 more sets extent to 2.5.
    s->extent = s->PassLength() + std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    auto seq = Lock();
    return PlaceCallback(seq ? AsSequence(seq)->PassLength() : 0, std::move(fn), "AppendCallback");
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    return PlaceCallback(std::max(0.0f, atTime), std::move(fn), "InsertCallback");
}

Sequence& Sequence::Place(double at, const Tween& tween, const char* what) {
    auto seq = Open(Lock(), what);
    if (!seq)
        return *this;
    auto child = tween.Lock();
    if (!child) {
        Log::Error("Sequence: {} refused: the tween is empty, complete or killed", what);
        return *this;
    }
    if (child->parent) {
        Log::Error("Sequence: {} refused: the tween is already in a sequence", what);
        return *this;
    }
    if (child->started) {
        Log::Error("Sequence: {} refused: the tween has already started", what);
        return *this;
    }
    if (child->Infinite()) {
        Log::Error("Sequence: {} refused: a tween that loops for ever has no end", what);
        return *this;
    }
    // Climbs from the receiving sequence through its parents. Finding the child there, or as the
    // sequence itself, would close a loop in the tree.
    for (const detail::TweenNode* n = seq.get(); n; n = n->parent) {
        if (n == child.get()) {
            Log::Error("Sequence: {} refused: the sequence would contain itself", what);
            return *this;
        }
    }
    auto* s = AsSequence(seq);
    s->Add(at, std::move(child));
    // Set only after every check has passed, so a refused tween leaves a later Join aligned with
    // the last accepted one.
    s->lastStart = at;
    return *this;
}

Sequence& Sequence::PlaceCallback(double at, std::function<void()> fn, const char* what) {
    auto seq = Open(Lock(), what);
    if (!seq)
        return *this;
    auto node = std::make_shared<detail::CallbackNode>();
    node->fn = std::move(fn);
    AsSequence(seq)->Add(at, std::move(node));
    return *this;
}

}  // namespace eng

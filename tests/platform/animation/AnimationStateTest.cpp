/*
 * Checks AnimationState, which plays animations on numbered tracks, reports events, completions
 * and ends to handlers on the track entries, and writes the resulting pose into a Skeleton. A test
 * starts entries with SetAnimation or AddAnimation, moves time with Update and, where the pose
 * matters, calls Pose to apply it. Play and Watch attach handlers that append to the journal, so
 * the order of calls can be compared as a list. Several tests change the state from inside a
 * handler, while an update, a takeover or the destruction is still under way.
 */
#include "platform/animation/AnimationState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationTestRig.h"
#include "platform/log/Log.h"

namespace eng {
namespace {

// The rig, a skeleton, a state and a journal of every handler call ("Attack:hit", "Idle:complete",
// "Attack:end").
class AnimationStateTest : public ::testing::Test {
protected:
    // Skeleton and state share this one object: Apply refuses a skeleton built from other data,
    // even from another TinyRig().
    std::shared_ptr<const SkeletonData> data = test::TinyRig();
    Skeleton skeleton{data};
    std::vector<std::string> journal;  // outlives the state, whose End handlers write here
    std::unique_ptr<AnimationState> state = std::make_unique<AnimationState>(data);

    TrackEntry* Play(std::string_view name, bool loop, int track = 0) {
        return Watch(state->SetAnimation(track, name, loop));
    }
    // Passes null through, so a refused request can be handed on unchecked. The handlers are
    // attached after SetAnimation has returned; an End fired by that call belongs to the replaced
    // entry and goes to the handlers of that one. The name is copied so that the lines do not
    // depend on the entry.
    TrackEntry* Watch(TrackEntry* e) {
        if (!e)
            return e;
        const std::string name = e->AnimationName();
        e->Complete = [this, name](TrackEntry&) { journal.push_back(name + ":complete"); };
        e->End = [this, name](TrackEntry&) { journal.push_back(name + ":end"); };
        e->Event = [this, name](TrackEntry&, const AnimationEvent& ev) {
            journal.push_back(name + ":" + ev.name);
        };
        return e;
    }
    // A failed ASSERT leaves just this helper; the calling test goes on and reports its own checks
    // too.
    void Pose() {
        ASSERT_TRUE(state->Apply(skeleton));
        skeleton.UpdateWorldTransform();
    }
    // Reads the local value, the one the animation keys, and not the world transform.
    float Local(std::string_view bone, BoneChannel channel) {
        return skeleton.FindBone(bone)->local.Get(channel);
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), line));
    }
};

TEST_F(AnimationStateTest, ChannelsInterpolateAtBetweenAndPastKeys) {
    Play("Attack", false);
    struct Step {
        float advance, bodyX, armRotation;
    };
    // body x: 0 → 1 over 0.5 s; arm rotation: 0 → 90 by 0.25 s, then held.
    const Step steps[] = {{0, 0, 0},           {0.125f, 0.25f, 45}, {0.125f, 0.5f, 90},
                          {0.125f, 0.75f, 90}, {0.125f, 1, 90},     {0.5f, 1, 90}};
    // The advances add up: the third step reaches 0.25 s, where the arm arrives at 90, the fifth
    // reaches the end at 0.5 s, and the last goes 0.5 s beyond it to show that the final pose is
    // held.
    for (const Step& s : steps) {
        state->Update(s.advance);
        Pose();
        SCOPED_TRACE(state->GetCurrent(0)->TrackTime());
        EXPECT_NEAR(Local("body", BoneChannel::X), s.bodyX, 1e-5);
        EXPECT_NEAR(Local("arm", BoneChannel::Rotation), s.armRotation, 1e-4);
        // Unkeyed channels stay in the setup pose.
        EXPECT_FLOAT_EQ(Local("arm", BoneChannel::Y), 1);
    }
}

TEST_F(AnimationStateTest, RotationTakesTheShortWay) {
    Play("Turn", false);  // 170 → -170
    // The short way from 170 to -170 is 20° through 180; plain interpolation would be at 0
    // halfway. At 0.75 s the value is 170 + 15 = 185, which is not wrapped to -175.
    state->Update(0.5f);
    Pose();
    EXPECT_NEAR(Local("arm", BoneChannel::Rotation), 180, 1e-4);
    state->Update(0.25f);
    Pose();
    EXPECT_NEAR(Local("arm", BoneChannel::Rotation), 185, 1e-4);
}

TEST_F(AnimationStateTest, LoopingEventsFireOncePerCrossingInOrderEvenInOneBigStep) {
    Play("Idle", true);  // events at 0.25 and 0.75 of each 1 s loop
    // Crosses 0.25, 0.75, the wrap at 1, then 1.25, 1.75, the wrap at 2, and 2.25: seven calls,
    // with each completion between the events of its loop and those of the next.
    state->Update(2.6f);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Idle:step", "Idle:step", "Idle:complete", "Idle:step",
                                        "Idle:step", "Idle:complete", "Idle:step"}));
    journal.clear();
    state->Update(0.1f);  // 2.6 → 2.7: nothing keyed
    EXPECT_TRUE(journal.empty());
    state->Update(0.4f);  // 2.7 → 3.1: 2.75, the wrap at 3
    EXPECT_EQ(journal, (std::vector<std::string>{"Idle:step", "Idle:complete"}));

    // Frame by frame, a crossing is still reported once.
    journal.clear();
    // From 3.1 to 13.1 there are ten wraps and twenty events. Many small steps add up rounding
    // errors, which must not make a crossing count twice or get lost.
    for (int i = 0; i < 600; ++i)
        state->Update(1.0f / 60);  // 10 s more
    EXPECT_EQ(Count("Idle:step"), 20);
    EXPECT_EQ(Count("Idle:complete"), 10);
}

TEST_F(AnimationStateTest, OneShotFiresEventsBeforeCompleteOnceThenHolds) {
    TrackEntry* attack = Play("Attack", false);
    AnimationEvent hit;
    // Takes the place of the handler set by Watch, so it writes the journal line itself. The event
    // is copied because it is inspected after the update.
    attack->Event = [&](TrackEntry&, const AnimationEvent& ev) {
        journal.push_back("Attack:" + ev.name);
        if (ev.name == "hit")
            hit = ev;
    };
    state->Update(1.0f);  // crosses 0.2 ("hit"), 0.5 ("last", at the very end) and the end
    EXPECT_EQ(journal, (std::vector<std::string>{"Attack:hit", "Attack:last", "Attack:complete"}));
    EXPECT_EQ(hit.intValue, 7);
    EXPECT_FLOAT_EQ(hit.floatValue, 1.5f);
    EXPECT_EQ(hit.stringValue, "fist");
    // Two seconds have now been played of an animation of 0.5 s: the animation time stays at the
    // end and neither events nor completion are reported again.
    state->Update(1.0f);
    EXPECT_EQ(journal.size(), 3u);
    EXPECT_EQ(state->GetCurrent(0), attack);  // holds its last pose until replaced
    EXPECT_FLOAT_EQ(attack->AnimationTime(), 0.5f);
    EXPECT_TRUE(attack->IsComplete());
}

TEST_F(AnimationStateTest, AnEventAtTimeZeroFiresOnTheFirstUpdateOnly) {
    auto data0 = SkeletonData::Parse(R"({"bones": [{"name": "root"}],
        "animations": [{"name": "Pulse", "duration": 0.5,
                        "events": [{"time": 0, "name": "start"}]}]})",
                                     "Pulse");
    AnimationState pulse(data0);
    TrackEntry* e = Watch(pulse.SetAnimation(0, "Pulse", true));
    ASSERT_NE(e, nullptr);
    // An event at 0 lies on the start of the first step and not inside it, so the first update has
    // to include its own starting point; later updates must not, or the event would fire twice.
    pulse.Update(0.25f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Pulse:start"}));
    pulse.Update(0.25f);  // lands on the wrap: complete, then the next loop's start
    EXPECT_EQ(journal, (std::vector<std::string>{"Pulse:start", "Pulse:complete", "Pulse:start"}));
    pulse.Update(0.1f);
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(AnimationStateTest, EndFiresExactlyOnceOnReplaceClearAndDestroy) {
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<AnimationState>&)> finish;
    };
    const Case cases[] = {
        {"replaced", [](std::unique_ptr<AnimationState>& s) { s->SetAnimation(0, "Idle", true); }},
        {"track cleared", [](std::unique_ptr<AnimationState>& s) { s->ClearTrack(0); }},
        {"all cleared", [](std::unique_ptr<AnimationState>& s) { s->ClearTracks(); }},
        {"state destroyed", [](std::unique_ptr<AnimationState>& s) { s.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Dropped before the journal is cleared, so that an End from the previous state cannot be
        // counted for this case.
        state.reset();
        journal.clear();
        state = std::make_unique<AnimationState>(data);
        Play("Attack", false);
        state->Update(1.0f);  // complete first: End still waits for the entry to go
        EXPECT_EQ(Count("Attack:end"), 0);
        c.finish(state);
        // More clearing, another update and the destruction all follow, and none may fire End a
        // second time. In the last case the pointer is already null.
        if (state) {
            state->ClearTracks();
            state->Update(1.0f);
        }
        state.reset();
        EXPECT_EQ(Count("Attack:end"), 1);
        // The replacing Idle is started without Watch and writes nothing, so Attack's End is the
        // last line in that case as well.
        EXPECT_EQ(journal.back(), "Attack:end");
    }
}

TEST_F(AnimationStateTest, QueuedEntriesTakeOverAtCompletionAndDiscardedOnesEnd) {
    Play("Attack", false);
    // With a delay of 0 the entry takes over at the completion of the one before it and until then
    // leaves the current entry alone.
    TrackEntry* idle = Watch(state->AddAnimation(0, "Idle", true, 0));
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(state->GetCurrent(0)->AnimationName(), "Attack");
    state->Update(0.75f);  // Attack ends at 0.5; Idle plays the remaining 0.25 and steps
    EXPECT_EQ(state->GetCurrent(0), idle);
    EXPECT_FLOAT_EQ(idle->TrackTime(), 0.25f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Attack:hit", "Attack:last", "Attack:complete",
                                                 "Attack:end", "Idle:step"}));

    // A delay counts from the next completion of the entry before it.
    journal.clear();
    Watch(state->AddAnimation(0, "Spin", false, 0.5f));  // Idle completes at 1 → Spin at 1.5
    state->Update(1.0f);                                 // Idle 1.25
    EXPECT_EQ(state->GetCurrent(0), idle);
    // Brings Idle's time to 1.75, past the takeover at 1.5, so Spin has already played the
    // remaining 0.25.
    state->Update(0.5f);
    EXPECT_EQ(state->GetCurrent(0)->AnimationName(), "Spin");
    EXPECT_FLOAT_EQ(state->GetCurrent(0)->TrackTime(), 0.25f);

    // Replacing the track drops what waits in its queue, each with its End.
    journal.clear();
    Watch(state->AddAnimation(0, "Turn", false, 0));
    Watch(state->AddAnimation(0, "Left", false, 0));
    // The playing entry ends first, then the waiting ones in the order they were queued, although
    // those never played.
    Play("Right", true);
    EXPECT_EQ(journal, (std::vector<std::string>{"Spin:end", "Turn:end", "Left:end"}));
}

TEST_F(AnimationStateTest, AddOnAnEmptyTrackWaitsForItsDelay) {
    TrackEntry* e = Watch(state->AddAnimation(0, "Right", true, 0.5f));
    ASSERT_NE(e, nullptr);
    // With no entry to wait for, the delay counts from the add: after 0.25 s nothing plays, and
    // after 0.75 s in all the entry has played 0.25.
    state->Update(0.25f);
    Pose();
    EXPECT_FLOAT_EQ(Local("body", BoneChannel::X), 0);  // not started: setup pose
    EXPECT_FLOAT_EQ(e->TrackTime(), 0);
    state->Update(0.5f);
    Pose();
    EXPECT_FLOAT_EQ(Local("body", BoneChannel::X), 2);
    EXPECT_FLOAT_EQ(e->TrackTime(), 0.25f);
}

// The game's state machine runs in these handlers: each completion or event starts the next
// animation on the same track.
TEST_F(AnimationStateTest, AHandlerReplacingItsOwnEntryEndsItCleanly) {
    struct Case {
        const char* name;
        bool fromEvent;  // replace at the "hit" event instead of at completion
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"from Complete", false, {"Attack:hit", "Attack:last", "Attack:complete", "Attack:end"}},
        // "last" and the completion of the replaced entry never come.
        {"from Event", true, {"Attack:hit", "Attack:end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.reset();
        journal.clear();
        state = std::make_unique<AnimationState>(data);
        TrackEntry* attack = Play("Attack", false);
        TrackEntry* next = nullptr;
        // Runs inside a handler of the very entry that it replaces, while Update is still working
        // on that entry.
        auto replace = [this, &next](TrackEntry&) { next = Play("Idle", true); };
        if (c.fromEvent) {
            // Overrides the handler from Watch, so it writes its own line, and does so before
            // replacing, since the replacement fires Attack's End at once.
            attack->Event = [this, replace](TrackEntry& e, const AnimationEvent& ev) {
                journal.push_back("Attack:" + ev.name);
                replace(e);
            };
        } else {
            attack->Complete = [this, replace](TrackEntry& e) {
                journal.push_back("Attack:complete");
                replace(e);
            };
        }
        state->Update(2.0f);  // the whole attack and more in one step
        EXPECT_EQ(journal, c.want);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(state->GetCurrent(0), next);
        // Started from a handler, the new entry plays from the next update on.
        EXPECT_FLOAT_EQ(next->TrackTime(), 0);
        journal.clear();
        // Passes 0.25, the first event of Idle, counted from the zero checked above.
        state->Update(0.3f);
        EXPECT_EQ(journal, (std::vector<std::string>{"Idle:step"}));
        state->Update(0.1f);  // the old entry is freed here; nothing may touch it
        state->Update(0.1f);
    }
}

TEST_F(AnimationStateTest, EndHandlersMayStartAnimationsAndHandlersMayReassignThemselves) {
    TrackEntry* first = Play("Attack", false);
    TrackEntry* fromEnd = nullptr;
    // Runs in the middle of the takeover: Idle is becoming current while this call sets Spin on
    // the same track.
    first->End = [this, &fromEnd](TrackEntry&) {
        journal.push_back("Attack:end");
        fromEnd = Play("Spin", false);
    };
    TrackEntry* idle = Watch(state->AddAnimation(0, "Idle", true, 0));
    // Idle is queued; when it takes over, Attack's End starts Spin, which wins at once.
    state->Update(0.75f);
    // There is no "Idle:step" although 0.25 s was left over: Idle was replaced before it got any
    // of that time, and still received its End.
    EXPECT_EQ(journal, (std::vector<std::string>{"Attack:hit", "Attack:last", "Attack:complete",
                                                 "Attack:end", "Idle:end"}));
    EXPECT_EQ(state->GetCurrent(0), fromEnd);
    // An ended entry can still be read here; it is a later update that frees it.
    EXPECT_TRUE(idle->IsEnded());
    EXPECT_FLOAT_EQ(fromEnd->TrackTime(), 0);

    // Reassigning a handler from inside itself is safe.
    int completions = 0;
    TrackEntry* loop = state->SetAnimation(0, "Idle", true);
    // Assigning to Complete discards the function stored there while it is being called, so the
    // caller must not run it straight from that place.
    loop->Complete = [&completions](TrackEntry& e) {
        ++completions;
        e.Complete = [&completions](TrackEntry&) { completions += 10; };
    };
    state->Update(0.1f);
    // Completes at 1 and at 2: the first handler adds 1 and the one it installed adds 10, which
    // makes 11.
    state->Update(2.5f);
    EXPECT_EQ(completions, 11);
}

TEST_F(AnimationStateTest, ClearingFromAHandlerStopsTheEntryAtOnce) {
    TrackEntry* attack = Play("Attack", false);
    attack->Event = [this](TrackEntry&, const AnimationEvent& ev) {
        journal.push_back("Attack:" + ev.name);
        // Fired at 0.2, in the middle of a step of 1 s: what is left of the step, "last" and the
        // completion included, is dropped.
        state->ClearTracks();
    };
    state->Update(1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Attack:hit", "Attack:end"}));
    EXPECT_EQ(state->GetCurrent(0), nullptr);
    LogCapture log;
    // With the tracks empty, Update and Apply are still valid calls and log nothing.
    state->Update(0.1f);
    Pose();
    EXPECT_FLOAT_EQ(Local("body", BoneChannel::X), 0);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AnimationStateTest, UpdateFromAHandlerIsRefused) {
    TrackEntry* idle = Play("Idle", true);
    // Update is not reentrant. The inner call is refused with an error and the outer one finishes
    // its own step, so the time ends at 0.3 and not at 5.3.
    idle->Event = [this](TrackEntry&, const AnimationEvent&) { state->Update(5.0f); };
    LogCapture log;
    state->Update(0.3f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Update from inside one of its handlers"));
    EXPECT_FLOAT_EQ(idle->TrackTime(), 0.3f);
}

TEST_F(AnimationStateTest, MixBlendsFromTheOldPoseToTheNew) {
    Play("Left", true);  // body x -2
    state->Update(0.1f);
    // End of the old entry fires at this replacement and not when the blend is over, although its
    // pose is used until then.
    TrackEntry* right = Play("Right", true);  // body x 2
    // Set before the next Update or Apply, so the blend covers the new entry from its time 0.
    right->MixDuration = 0.5f;
    Pose();
    EXPECT_NEAR(Local("body", BoneChannel::X), -2, 1e-5);  // nothing blended yet
    state->Update(0.25f);
    Pose();
    EXPECT_NEAR(Local("body", BoneChannel::X), 0, 1e-5);         // the midpoint
    EXPECT_EQ(journal, (std::vector<std::string>{"Left:end"}));  // the old entry plays silently
    state->Update(0.25f);
    Pose();
    EXPECT_NEAR(Local("body", BoneChannel::X), 2, 1e-5);
    // Far beyond the blend, to show that the weight stops at the new pose.
    state->Update(1.0f);
    Pose();
    EXPECT_NEAR(Local("body", BoneChannel::X), 2, 1e-5);
}

TEST_F(AnimationStateTest, AMixBlendsChannelsOnlyOneSideKeysAgainstTheSetupPose) {
    Play("Attack", false);
    state->Update(0.25f);                     // arm at 90, body x 0.5
    TrackEntry* right = Play("Right", true);  // keys body x only
    right->MixDuration = 0.5f;
    // The old entry keeps moving during the blend: at 0.5 its body x is 1, and halfway to Right's
    // 2 that gives 1.5. Frozen at the moment of the switch it would give 1.25. The arm is not
    // keyed by Right and so fades towards the setup pose.
    state->Update(0.25f);  // halfway; Attack (blended from) plays on to 0.5
    Pose();
    EXPECT_NEAR(Local("arm", BoneChannel::Rotation), 45, 1e-4);  // 90 → setup 0
    EXPECT_NEAR(Local("body", BoneChannel::X), 1.5f, 1e-5);      // 1 → 2
}

TEST_F(AnimationStateTest, GlobalSpeedZeroFreezesTimeEventsAndCompletion) {
    TrackEntry* idle = Play("Idle", true);
    state->Update(0.2f);
    Pose();
    const float rotation = Local("arm", BoneChannel::Rotation);
    // The loop below passes five seconds, which would cross ten events and five completions at
    // normal speed.
    state->TimeScale = 0;
    for (int i = 0; i < 300; ++i)
        state->Update(1.0f / 60);
    Pose();
    EXPECT_TRUE(journal.empty());
    EXPECT_FLOAT_EQ(idle->TrackTime(), 0.2f);
    EXPECT_FLOAT_EQ(Local("arm", BoneChannel::Rotation), rotation);
    state->TimeScale = 2;
    state->Update(0.05f);  // 0.1 of animation time: crosses 0.25
    EXPECT_EQ(journal, (std::vector<std::string>{"Idle:step"}));
    EXPECT_FLOAT_EQ(idle->TrackTime(), 0.3f);
    // The entry's own speed multiplies in.
    idle->TimeScale = 0.5f;
    // 0.5 s times the state's 2 times the entry's 0.5 gives 0.5 s of animation, from 0.3 to 0.8.
    state->Update(0.5f);
    EXPECT_FLOAT_EQ(idle->TrackTime(), 0.8f);
}

TEST_F(AnimationStateTest, HigherTracksOverrideWhatTheyKey) {
    Play("Attack", false);
    Play("Right", true, 1);
    state->Update(0.25f);
    Pose();
    EXPECT_NEAR(Local("body", BoneChannel::X), 2, 1e-5);         // track 1 wins
    EXPECT_NEAR(Local("arm", BoneChannel::Rotation), 90, 1e-4);  // track 0 still shows
    // A cleared track drops out at the next Apply without an Update in between, and Attack's own
    // value at 0.25 s, 0.5, shows again.
    state->ClearTrack(1);
    Pose();
    EXPECT_NEAR(Local("body", BoneChannel::X), 0.5f, 1e-5);
}

TEST_F(AnimationStateTest, SlotKeysSwitchTheHitBoxOnlyWhileKeyedAndWhilePlaying) {
    const int fist = data->SlotIndex("fist-hit");
    TrackEntry* attack = Play("Attack", false);
    std::vector<std::pair<float, bool>> seen;
    for (int i = 0; i < 40; ++i) {
        // 1/64 is exact in binary, so the times add up without rounding, and no multiple of it
        // falls on the edges 0.2 or 0.3. Forty steps make 0.625 s, past the end of Attack.
        state->Update(1.0f / 64);
        Pose();
        seen.emplace_back(attack->AnimationTime(), skeleton.GetAttachment(fist) != nullptr);
    }
    for (const auto& [time, shown] : seen)
        EXPECT_EQ(shown, time >= 0.2f && time < 0.3f) << time;
    // Replaced mid-strike, the box goes at once.
    Play("Attack", false);
    // Lands inside the window from 0.2 to 0.3, with the box showing.
    state->Update(0.25f);
    Pose();
    ASSERT_NE(skeleton.GetAttachment(fist), nullptr);
    Play("Idle", true);
    // No Update since the replacement: the first Apply has to put the slot back, because Idle does
    // not key it.
    Pose();
    EXPECT_EQ(skeleton.GetAttachment(fist), nullptr);
}

TEST_F(AnimationStateTest, BadRequestsReturnNullAndLog) {
    Play("Idle", true);
    LogCapture log;
    EXPECT_EQ(state->SetAnimation(0, "Dance", false), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no animation 'Dance' in TinyRig"));
    EXPECT_EQ(state->AddAnimation(0, "Dance", false, 0), nullptr);
    // The tracks are numbered from 0 to kTrackCount - 1, so the count itself is the first number
    // out of range.
    EXPECT_EQ(state->SetAnimation(AnimationState::kTrackCount, "Idle", false), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no track 4"));
    EXPECT_EQ(state->GetCurrent(0)->AnimationName(), "Idle");  // untouched
    // A refused request does not end the entry that is playing; Watch would have recorded its End.
    EXPECT_TRUE(journal.empty());

    // Built without data, the state has nothing to look a name up in and reports that instead of a
    // missing animation.
    AnimationState empty;
    EXPECT_EQ(empty.SetAnimation(0, "Idle", false), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "without skeleton data"));

    // Same contents but another object: the data is compared by identity, since Apply relies on
    // the skeleton and the state sharing it.
    Skeleton other(test::TinyRig());
    EXPECT_FALSE(state->Apply(other));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not of this state's data"));
}

TEST_F(AnimationStateTest, AClosedStateRefusesNewEntriesFromEndHandlers) {
    TrackEntry* idle = Play("Idle", true);
    // Starts as a non-null pointer, so the null checked at the end must have come from the refused
    // call.
    TrackEntry* late = idle;
    AnimationState* owner = state.get();  // the unique_ptr reads null while it deletes
    idle->End = [this, owner, &late](TrackEntry&) {
        journal.push_back("Idle:end");
        late = owner->SetAnimation(0, "Spin", false);
    };
    LogCapture log;
    // Destroying the state fires End, whose handler calls back into the object being destroyed; a
    // new entry accepted there would have no state left to end it.
    state.reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"Idle:end"}));
    EXPECT_EQ(late, nullptr);
}

}  // namespace
}  // namespace eng

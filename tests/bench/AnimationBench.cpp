// Skeletal animation for one frame of a fight: two fighters on a 20-bone rig with 6 animations,
// switching animation every half second with a cross-fade, as the combo and hit reactions do.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationTestRig.h"
#include "platform/engine/Engine.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFramesPerAnimation = 30;

std::shared_ptr<const eng::SkeletonData> Rig() {
    static const auto data =
        eng::SkeletonData::Parse(eng::test::MakeHumanoidRig(20, 6).dump(), "BenchHumanoid");
    return data;
}

void Switch(eng::AnimationState& state, int frame, int fighter) {
    const int which = (frame / kFramesPerAnimation + fighter * 3) % 6;
    eng::TrackEntry* e = state.SetAnimation(0, "Anim" + std::to_string(which), true);
    e->MixDuration = 0.2f;
    e->Event = [](eng::TrackEntry&, const eng::AnimationEvent& ev) {
        benchmark::DoNotOptimize(ev.name.data());
    };
}

// The animation work alone: advance, pose, world transforms.
void BM_AnimationTwoFightersPose(benchmark::State& bench) {
    struct Fighter {
        eng::Skeleton skeleton{Rig()};
        eng::AnimationState state{Rig()};
    };
    std::array<Fighter, 2> fighters;
    for (int i = 0; i < 2; ++i) {
        fighters[i].skeleton.SetSkin("normal");
        Switch(fighters[i].state, 0, i);
    }
    int frame = 0;
    for (auto _ : bench) {
        ++frame;
        for (int i = 0; i < 2; ++i) {
            Fighter& f = fighters[i];
            if (frame % kFramesPerAnimation == 0)
                Switch(f.state, frame, i);
            f.state.Update(kFrame);
            f.state.Apply(f.skeleton);
            f.skeleton.UpdateWorldTransform();
        }
        benchmark::DoNotOptimize(fighters[1].skeleton.Bones().back().world.x);
    }
}
BENCHMARK(BM_AnimationTwoFightersPose);

// The same inside the engine: components, a follower per bone and the rig's 10 hit areas per
// fighter, stepped through World::Step (which adds the engine's own frame cost).
void BM_AnimationTwoFightersWorldFrame(benchmark::State& bench) {
    eng::World world;
    std::array<eng::SkeletonAnimation*, 2> anims{};
    for (int i = 0; i < 2; ++i) {
        eng::GameObject& go = world.CreateGameObject("fighter" + std::to_string(i));
        go.transform().localPosition = {i ? 12.0f : -12.0f, -6, 0};
        go.transform().localScale = {i ? -1.0f : 1.0f, 1, 1};
        auto& anim = go.AddComponent<eng::SkeletonAnimation>();
        anim.SetSkeletonData(Rig());
        anim.Initialize(false);
        anim.GetSkeleton()->SetSkin("normal");
        for (eng::GameObject* follower : anim.SpawnBoneFollowers()) {
            const std::string hit = follower->name + "-hit";
            if (Rig()->SlotIndex(hit) >= 0)
                follower->AddComponent<eng::SkeletonHitArea>().slotName = hit;
        }
        Switch(anim.State(), 0, i);
        anims[i] = &anim;
    }
    int frame = 0;
    world.Step(kFrame);
    for (auto _ : bench) {
        ++frame;
        if (frame % kFramesPerAnimation == 0) {
            for (int i = 0; i < 2; ++i)
                Switch(anims[i]->State(), frame, i);
        }
        world.Step(kFrame);
    }
}
BENCHMARK(BM_AnimationTwoFightersWorldFrame);

}  // namespace

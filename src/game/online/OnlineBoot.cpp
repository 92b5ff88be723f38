/*
 * Points the panels' rewarded-offer link at one World, then makes sure that world has its online
 * managers, creating just those whose Ins() is still null. The ad and alarm managers take settings
 * from records loaded through the world's resource service, which is why a missing service ends
 * the boot before anything is linked or created. Settings and needDontDestroy are assigned inside
 * the callback handed to Instantiate, while the new object is being set up.
 */
#include "game/online/OnlineBoot.h"

#include "game/online/AdManager.h"
#include "game/online/AdOffers.h"
#include "game/online/AlarmManager.h"
#include "game/online/BackendManager.h"
#include "game/online/ReviewController.h"
#include "game/ui/UILinks.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"

namespace {

// Returns a copy, so the manager owns its settings and the shared record stays untouched. A null
// load gives a value-initialised T, so callers need no failure path.
template <class T>
T RecordOrDefault(eng::Resources& resources, std::string_view path) {
    if (std::shared_ptr<const T> record = resources.Load<T>(path))
        return *record;
    eng::Log::Error("Online: the record '{}' cannot be read; its defaults are used", path);
    return T{};
}

}  // namespace

void BootOnline(eng::World& world) {
    eng::Services& services = world.GetServices();
    if (!services.resources) {
        eng::Log::Error("Online: no resources; the online managers are not created");
        return;
    }
    eng::Resources& resources = *services.resources;
    // Every rewarded offer of the panels goes through the one flow.
    UILinks::Get().watchRewardedVideo = [&world](std::string_view placement,
                                                 std::function<void(bool)> onResult) {
        // The link keeps a reference to the world, so it must not be called once that world is
        // gone.
        API::Ads::WatchRewardedVideo(world, placement, std::move(onResult));
    };
    if (!API::Ads::AdManager::Ins()) {
        const auto setting = RecordOrDefault<API::Ads::AdsSetting>(resources, "Ads/AdsSetting");
        world.Instantiate(
            [&](eng::GameObject& go) {
                auto& ads = go.AddComponent<API::Ads::AdManager>();
                ads.curSetting = setting;
                ads.needDontDestroy = true;
            },
            "AdManager");
    }
    if (!AlarmManager::Ins()) {
        const auto settings = RecordOrDefault<ListNotificationSetting>(
            resources, "Notifications/NotificationSettings");
        world.Instantiate(
            [&](eng::GameObject& go) {
                auto& alarms = go.AddComponent<AlarmManager>();
                // Assigned during set-up because the schedule is rebuilt from these settings as
                // the manager wakes.
                alarms.NotificationSettings = settings;
                alarms.needDontDestroy = true;
            },
            "AlarmManager");
    }
    // Runs on every boot that gets this far, even when a BackendManager already exists.
    BackendManager::LinkHooks();
    if (!BackendManager::Ins()) {
        world.Instantiate(
            [](eng::GameObject& go) { go.AddComponent<BackendManager>().needDontDestroy = true; },
            "BackendManager");
    }
    if (!ReviewController::Ins()) {
        world.Instantiate(
            [](eng::GameObject& go) { go.AddComponent<ReviewController>().needDontDestroy = true; },
            "ReviewController");
    }
}

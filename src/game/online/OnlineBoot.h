// BootOnline: creates the long-lived online managers of a World — the ad manager, the reminder
// schedule, the review controller and the backend account (BackendManager).
#pragma once

namespace eng {
class World;
}

// Call once the World's services are in place (the start-up scene calls it). Settings come from
// the records "Ads/AdsSetting" and "Notifications/NotificationSettings";
// one that is missing or unreadable is logged and its defaults are used. Each manager is created
// in the persistent scene unless one already exists, so a second call changes nothing. The
// reminder schedule is rebuilt as its manager wakes. Links the panels' rewarded offers
// (UILinks::watchRewardedVideo) to API::Ads::WatchRewardedVideo on this world. Main loop only.
void BootOnline(eng::World& world);

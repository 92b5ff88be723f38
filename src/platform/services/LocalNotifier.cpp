/*
 * Keeps reminders by id until they fall due. Send fixes the due time from the clock, and Poll
 * hands those due by the given time to show_, logging the ones it could not show. The scripted
 * notifier only records the calls.
 */
#include "platform/services/LocalNotifier.h"

#include <utility>

#include "platform/log/Log.h"
#include "platform/store/WallClock.h"

namespace eng {

DesktopNotifier::DesktopNotifier(const WallClock& clock, Show show)
    : clock_(&clock), show_(std::move(show)) {}

void DesktopNotifier::Send(const LocalNotification& notification) {
    pending_[notification.id] = {clock_->Now().AddSeconds(notification.delaySeconds), notification};
}

void DesktopNotifier::Cancel(int id) {
    pending_.erase(id);
}

void DesktopNotifier::CancelAll() {
    pending_.clear();
}

void DesktopNotifier::Poll(DateTime now) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Goes by id, not by due time; one due exactly now is shown.
        if (it->second.at > now) {
            ++it;
            continue;
        }
        // Taken out of the map before showing, so a reminder comes up once even when show_ fails.
        const LocalNotification due = std::move(it->second.notification);
        it = pending_.erase(it);
        if (!show_ || !show_(due))
            Log::Info("Notification {}: {} — {}", due.id, due.title, due.message);
    }
}

void ScriptedNotifier::Send(const LocalNotification& notification) {
    scheduled[notification.id] = notification;
    sent.push_back(notification);
}

void ScriptedNotifier::Cancel(int id) {
    scheduled.erase(id);
    cancelled.push_back(id);
}

void ScriptedNotifier::CancelAll() {
    scheduled.clear();
    ++cancelAlls;
}

}  // namespace eng

// DbusNotifications: shows a reminder on the Linux desktop through the freedesktop notification
// service on the session bus (org.freedesktop.Notifications), with libdbus directly.
#pragma once

#include <memory>
#include <string>

#include "platform/services/LocalNotifier.h"

struct DBusConnection;

namespace eng {

// Connects on first use, and only to a session bus the environment names
// (DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus): it never starts a bus of its own. The
// call is sent without waiting for the reply, so a slow notification daemon never holds up a
// frame. Without a bus every Show is false (logged once). Main loop only.
class DbusNotifications {
public:
    explicit DbusNotifications(std::string appName) : appName_(std::move(appName)) {}
    ~DbusNotifications();
    DbusNotifications(const DbusNotifications&) = delete;
    DbusNotifications& operator=(const DbusNotifications&) = delete;

    bool Show(const LocalNotification& notification);

private:
    bool Connect();

    std::string appName_;
    DBusConnection* conn_ = nullptr;
    bool tried_ = false;
};

}  // namespace eng

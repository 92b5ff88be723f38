/*
 * Sends a reminder as a Notify method call over a private connection to the session bus. Show
 * connects on first use, appends the arguments one by one, queues the message and flushes it.
 * Connect makes a single attempt and remembers the outcome, so later calls either reuse the
 * connection or fail at once.
 */
#include "platform/services/DbusNotifications.h"

#include <dbus/dbus.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "platform/log/Log.h"

namespace eng {

DbusNotifications::~DbusNotifications() {
    if (conn_) {
        // libdbus wants a private connection closed by its owner before the last reference is
        // dropped.
        dbus_connection_close(conn_);
        dbus_connection_unref(conn_);
    }
}

bool DbusNotifications::Connect() {
    if (tried_)
        return conn_ != nullptr;
    // Set before the early returns below, so a failed attempt is not repeated for each reminder.
    tried_ = true;
    std::string address;
    if (const char* env = std::getenv("DBUS_SESSION_BUS_ADDRESS"); env && *env) {
        address = env;
    } else if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        std::error_code ec;
        const std::filesystem::path bus = std::filesystem::path(run) / "bus";
        if (std::filesystem::exists(bus, ec))
            address = "unix:path=" + bus.string();
    }
    if (address.empty()) {
        Log::Info("Notifications: no session bus; reminders go to the log");
        return false;
    }
    DBusError err;
    dbus_error_init(&err);
    conn_ = dbus_connection_open_private(address.c_str(), &err);
    // The bus accepts no other calls until the connection has registered. On failure conn_ goes
    // back to null, so one check below covers both errors.
    if (conn_ && !dbus_bus_register(conn_, &err)) {
        dbus_connection_close(conn_);
        dbus_connection_unref(conn_);
        conn_ = nullptr;
    }
    if (!conn_) {
        Log::Warning("Notifications: cannot reach the session bus ({}); reminders go to the log",
                     dbus_error_is_set(&err) ? err.message : "unknown error");
        dbus_error_free(&err);
        return false;
    }
    // With this on, libdbus would end the whole process when the bus goes away.
    dbus_connection_set_exit_on_disconnect(conn_, false);
    return true;
}

bool DbusNotifications::Show(const LocalNotification& n) {
    if (!Connect())
        return false;
    DBusMessage* msg = dbus_message_new_method_call("org.freedesktop.Notifications",
                                                    "/org/freedesktop/Notifications",
                                                    "org.freedesktop.Notifications", "Notify");
    if (!msg)
        return false;
    const char* app = appName_.c_str();
    const std::uint32_t replaces = 0;
    const char* icon = "";
    const char* summary = n.title.c_str();
    const char* body = n.message.c_str();
    const std::int32_t expire = -1;
    DBusMessageIter it, actions, hints;
    dbus_message_iter_init_append(msg, &it);
    // Arguments must be appended in the order of the Notify signature; the chain stops at the
    // first append that fails.
    bool ok = dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &app) &&
              dbus_message_iter_append_basic(&it, DBUS_TYPE_UINT32, &replaces) &&
              dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &icon) &&
              dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &summary) &&
              dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &body);
    // Opened and closed at once to send an empty array: no actions or hints are used, but the
    // signature still requires both.
    ok = ok && dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "s", &actions) &&
         dbus_message_iter_close_container(&it, &actions);
    ok = ok && dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
         dbus_message_iter_close_container(&it, &hints);
    ok = ok && dbus_message_iter_append_basic(&it, DBUS_TYPE_INT32, &expire);
    dbus_message_set_no_reply(msg, true);
    ok = ok && dbus_connection_send(conn_, msg, nullptr);
    // Sending takes its own reference, so ours is released here whether or not the message was
    // queued.
    dbus_message_unref(msg);
    if (!ok) {
        Log::Warning("Notifications: the reminder {} could not be sent", n.id);
        return false;
    }
    // Sending only queues the message; the flush writes it out, as nothing else here drives the
    // connection.
    dbus_connection_flush(conn_);
    return true;
}

}  // namespace eng

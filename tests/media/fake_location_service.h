// A private D-Bus bus (a dbus-daemon of the test's own) and a fake of the desktop's location service on
// it, written with GDBus: the manager hands out one client, the client takes its desktop id and accuracy,
// and Start either is refused or answers with a LocationUpdated signal naming a location object with the
// place given. Without taking the service's name, the bus has no location service at all. Both run on
// the main loop. Header only, so that the media and tray tests can share it.
#pragma once

#include <gio/gio.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/media/map_geometry.h"

namespace media_test {

// A session-type dbus-daemon for one test; skipped (empty address) where none starts.
class PrivateBus {
 public:
  PrivateBus() {
    gchar* argv[] = {const_cast<gchar*>("dbus-daemon"), const_cast<gchar*>("--session"),
                     const_cast<gchar*>("--print-address=1"), const_cast<gchar*>("--nofork"), nullptr};
    gint out = -1;
    GError* error = nullptr;
    // The daemon ends with the test process, also one that a sanitizer or a crash stops on the way:
    // left behind, it would hold the test's output open and ctest would wait for it until its time limit.
    // It is the test's own child (not reaped by GLib, which would start it from an intermediate process
    // whose end would end it too); the destructor waits for it.
    const GSpawnChildSetupFunc endWithTest = [](gpointer) { prctl(PR_SET_PDEATHSIG, SIGTERM); };
    const auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD);
    if (!g_spawn_async_with_pipes(nullptr, argv, nullptr, flags, endWithTest, nullptr, &pid_, nullptr, &out,
                                  nullptr, &error)) {
      if (error) g_error_free(error);
      return;
    }
    // The daemon prints its address once it listens.
    FILE* stream = fdopen(out, "r");
    char line[1024];
    if (stream && std::fgets(line, sizeof line, stream)) {
      address_ = line;
      while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r')) address_.pop_back();
    }
    if (stream) std::fclose(stream);
  }
  ~PrivateBus() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    g_spawn_close_pid(pid_);
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  const std::string& address() const { return address_; }

 private:
  GPid pid_ = 0;
  std::string address_;
};

class FakeLocationService {
 public:
  enum class Answer { Grant, RefuseStart, Absent };

  static constexpr const char* kClientPath = "/org/freedesktop/GeoClue2/Client/1";
  static constexpr const char* kLocationPath = "/org/freedesktop/GeoClue2/Location/1";

  FakeLocationService(const std::string& busAddress, Answer answer, media::GeoCoordinate place)
      : answer_(answer), place_(place) {
    connection_ = g_dbus_connection_new_for_address_sync(
        busAddress.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (!connection_) return;
    node_ = g_dbus_node_info_new_for_xml(kInterfaces, nullptr);
    static const GDBusInterfaceVTable vtable = {&FakeLocationService::methodCall,
                                                &FakeLocationService::getProperty,
                                                &FakeLocationService::setProperty,
                                                {}};
    registrations_[0] =
        g_dbus_connection_register_object(connection_, "/org/freedesktop/GeoClue2/Manager",
                                          node_->interfaces[0], &vtable, this, nullptr, nullptr);
    registrations_[1] = g_dbus_connection_register_object(connection_, kClientPath, node_->interfaces[1],
                                                          &vtable, this, nullptr, nullptr);
    registrations_[2] = g_dbus_connection_register_object(connection_, kLocationPath, node_->interfaces[2],
                                                          &vtable, this, nullptr, nullptr);
    if (answer_ == Answer::Absent) return;
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.GeoClue2", 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
        5000, nullptr, nullptr);
    if (reply) {
      named_ = true;
      g_variant_unref(reply);
    }
  }
  ~FakeLocationService() {
    if (!connection_) return;
    for (guint id : registrations_)
      if (id) g_dbus_connection_unregister_object(connection_, id);
    g_dbus_node_info_unref(node_);
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    g_object_unref(connection_);
  }
  FakeLocationService(const FakeLocationService&) = delete;
  FakeLocationService& operator=(const FakeLocationService&) = delete;

  // Ready to answer (or, when absent, connected without the service's name).
  bool ready() const { return connection_ && (named_ || answer_ == Answer::Absent); }
  int clientsGiven() const { return clientsGiven_; }
  const std::string& desktopId() const { return desktopId_; }
  unsigned accuracy() const { return accuracy_; }
  int starts() const { return starts_; }
  int stops() const { return stops_; }

 private:
  static constexpr const char* kInterfaces = R"(<node>
  <interface name="org.freedesktop.GeoClue2.Manager">
    <method name="GetClient"><arg name="client" type="o" direction="out"/></method>
  </interface>
  <interface name="org.freedesktop.GeoClue2.Client">
    <property name="Location" type="o" access="read"/>
    <property name="DesktopId" type="s" access="readwrite"/>
    <property name="RequestedAccuracyLevel" type="u" access="readwrite"/>
    <method name="Start"/>
    <method name="Stop"/>
    <signal name="LocationUpdated"><arg name="old" type="o"/><arg name="new" type="o"/></signal>
  </interface>
  <interface name="org.freedesktop.GeoClue2.Location">
    <property name="Latitude" type="d" access="read"/>
    <property name="Longitude" type="d" access="read"/>
    <property name="Accuracy" type="d" access="read"/>
  </interface>
</node>)";

  static void methodCall(GDBusConnection* connection, const gchar*, const gchar*, const gchar*,
                         const gchar* method, GVariant*, GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<FakeLocationService*>(data);
    const std::string name = method;
    if (name == "GetClient") {
      ++self->clientsGiven_;
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", kClientPath));
    } else if (name == "Start") {
      ++self->starts_;
      if (self->answer_ == Answer::RefuseStart) {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.AccessDenied",
                                                   "'quiltorama' disallowed, no agent for UID 1000");
        return;
      }
      g_dbus_method_invocation_return_value(invocation, nullptr);
      self->started_ = true;
      g_dbus_connection_emit_signal(connection, nullptr, kClientPath, "org.freedesktop.GeoClue2.Client",
                                    "LocationUpdated", g_variant_new("(oo)", "/", kLocationPath), nullptr);
    } else if (name == "Stop") {
      ++self->stops_;
      self->started_ = false;
      g_dbus_method_invocation_return_value(invocation, nullptr);
    }
  }
  static GVariant* getProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                               const gchar* property, GError**, gpointer data) {
    auto* self = static_cast<FakeLocationService*>(data);
    const std::string name = property;
    if (name == "Latitude") return g_variant_new_double(self->place_.latitude);
    if (name == "Longitude") return g_variant_new_double(self->place_.longitude);
    if (name == "Accuracy") return g_variant_new_double(25);
    if (name == "Location") return g_variant_new_object_path(self->started_ ? kLocationPath : "/");
    if (name == "DesktopId") return g_variant_new_string(self->desktopId_.c_str());
    return g_variant_new_uint32(self->accuracy_);
  }
  static gboolean setProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                              const gchar* property, GVariant* value, GError**, gpointer data) {
    auto* self = static_cast<FakeLocationService*>(data);
    const std::string name = property;
    if (name == "DesktopId") self->desktopId_ = g_variant_get_string(value, nullptr);
    if (name == "RequestedAccuracyLevel") self->accuracy_ = g_variant_get_uint32(value);
    return TRUE;
  }

  Answer answer_;
  media::GeoCoordinate place_;
  GDBusConnection* connection_ = nullptr;
  GDBusNodeInfo* node_ = nullptr;
  guint registrations_[3] = {0, 0, 0};
  bool named_ = false;
  bool started_ = false;
  int clientsGiven_ = 0, starts_ = 0, stops_ = 0;
  std::string desktopId_;
  unsigned accuracy_ = 0;
};

}  // namespace media_test

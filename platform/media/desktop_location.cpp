#include "platform/media/desktop_location.h"

#include <gio/gio.h>

#include "platform/core/log.h"

namespace media {

namespace {

constexpr const char* kService = "org.freedesktop.GeoClue2";
constexpr const char* kManagerPath = "/org/freedesktop/GeoClue2/Manager";
constexpr const char* kManagerInterface = "org.freedesktop.GeoClue2.Manager";
constexpr const char* kClientInterface = "org.freedesktop.GeoClue2.Client";
constexpr const char* kLocationInterface = "org.freedesktop.GeoClue2.Location";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr int kCallTimeoutMs = 25000;

// What an asynchronous call's reply goes back to: the location while it lives, and the step after it.
struct PendingCall {
  std::weak_ptr<DesktopLocation> self;
  std::function<void(DesktopLocation&, GVariant* reply)> then;
  std::function<void(DesktopLocation&, const std::string& error)> failed;
};

}  // namespace

struct DesktopLocation::Bus {
  GDBusConnection* connection = nullptr;
  GCancellable* cancellable = g_cancellable_new();
  guint signal = 0;
  std::string clientPath;
  bool clientStarted = false;

  ~Bus() {
    g_cancellable_cancel(cancellable);
    if (connection && signal) g_dbus_connection_signal_unsubscribe(connection, signal);
    if (connection && clientStarted) {
      // The service is told that the application no longer listens; its answer does not matter, but
      // the connection must live until the call has gone out.
      g_dbus_connection_call(
          connection, kService, clientPath.c_str(), kClientInterface, "Stop", nullptr, nullptr,
          G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
          [](GObject* source, GAsyncResult* result, gpointer) {
            GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
            if (reply) g_variant_unref(reply);
            g_object_unref(source);
          },
          nullptr);
      g_object_ref(connection);
    }
    if (connection) g_object_unref(connection);
    g_object_unref(cancellable);
  }

  // Calls the method; the reply (or the failure) comes on the main loop to the step given.
  void call(const std::shared_ptr<DesktopLocation>& self, const std::string& path, const char* interface,
            const char* method, GVariant* parameters, const GVariantType* replyType,
            std::function<void(DesktopLocation&, GVariant*)> then) {
    auto* pending =
        new PendingCall{self, std::move(then), [method](DesktopLocation& location, const std::string& error) {
                          location.fail(std::string(method) + ": " + error);
                        }};
    g_dbus_connection_call(
        connection, kService, path.c_str(), interface, method, parameters, replyType, G_DBUS_CALL_FLAGS_NONE,
        kCallTimeoutMs, cancellable,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          std::unique_ptr<PendingCall> pending(static_cast<PendingCall*>(data));
          GError* error = nullptr;
          GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
          auto self = pending->self.lock();
          if (self && !self->stopped_) {
            if (reply)
              pending->then(*self, reply);
            else
              pending->failed(*self, error ? error->message : "no reply");
          }
          if (reply) g_variant_unref(reply);
          if (error) g_error_free(error);
        },
        pending);
  }
};

DesktopLocation::DesktopLocation(DesktopLocationOptions options, FixHandler fix, FailureHandler failure)
    : options_(std::move(options)),
      fix_(std::move(fix)),
      failure_(std::move(failure)),
      bus_(std::make_unique<Bus>()) {}

DesktopLocation::~DesktopLocation() {
  stop();
}

std::shared_ptr<DesktopLocation> DesktopLocation::start(DesktopLocationOptions options, FixHandler fix,
                                                        FailureHandler failure) {
  std::shared_ptr<DesktopLocation> location(
      new DesktopLocation(std::move(options), std::move(fix), std::move(failure)));
  location->begin();
  return location;
}

void DesktopLocation::stop() {
  stopped_ = true;
  bus_.reset();
}

void DesktopLocation::begin() {
  // The system bus (GLib's shared connection) or the bus at the address; both answer the same way.
  using Finish = GDBusConnection* (*)(GAsyncResult*, GError**);
  struct Connecting {
    std::weak_ptr<DesktopLocation> self;
    Finish finish;
  };
  const GAsyncReadyCallback connectedCallback = [](GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Connecting> connecting(static_cast<Connecting*>(data));
    GError* error = nullptr;
    GDBusConnection* connection = connecting->finish(result, &error);
    auto self = connecting->self.lock();
    if (connection && self && !self->stopped_) {
      self->connected(connection);
    } else {
      if (self && !self->stopped_) self->fail(std::string("no bus: ") + (error ? error->message : "?"));
      if (connection) g_object_unref(connection);
    }
    if (error) g_error_free(error);
  };
  if (options_.busAddress.empty()) {
    g_bus_get(G_BUS_TYPE_SYSTEM, bus_->cancellable, connectedCallback,
              new Connecting{weak_from_this(), g_bus_get_finish});
  } else {
    g_dbus_connection_new_for_address(
        options_.busAddress.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, bus_->cancellable, connectedCallback,
        new Connecting{weak_from_this(), g_dbus_connection_new_for_address_finish});
  }
}

void DesktopLocation::connected(void* connection) {
  bus_->connection = static_cast<GDBusConnection*>(connection);
  bus_->call(shared_from_this(), kManagerPath, kManagerInterface, "GetClient", nullptr, G_VARIANT_TYPE("(o)"),
             [](DesktopLocation& self, GVariant* reply) {
               const gchar* path = nullptr;
               g_variant_get(reply, "(&o)", &path);
               self.gotClient(path);
             });
}

void DesktopLocation::gotClient(const std::string& path) {
  bus_->clientPath = path;
  // Listen before starting, so that the first location is not missed.
  auto* weak = new std::weak_ptr<DesktopLocation>(weak_from_this());
  bus_->signal = g_dbus_connection_signal_subscribe(
      bus_->connection, kService, kClientInterface, "LocationUpdated", path.c_str(), nullptr,
      G_DBUS_SIGNAL_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
         gpointer data) {
        auto self = static_cast<std::weak_ptr<DesktopLocation>*>(data)->lock();
        if (!self || self->stopped_ || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(oo)"))) return;
        const gchar* newPath = nullptr;
        g_variant_get(parameters, "(&o&o)", nullptr, &newPath);
        self->locationUpdated(newPath);
      },
      weak, [](gpointer data) { delete static_cast<std::weak_ptr<DesktopLocation>*>(data); });
  setClientProperty("DesktopId", g_variant_new_string(options_.desktopId.c_str()),
                    &DesktopLocation::identified);
}

void DesktopLocation::setClientProperty(const char* name, void* value, void (DesktopLocation::*next)()) {
  bus_->call(shared_from_this(), bus_->clientPath, kPropertiesInterface, "Set",
             g_variant_new("(ssv)", kClientInterface, name, static_cast<GVariant*>(value)), nullptr,
             [next](DesktopLocation& self, GVariant*) { (self.*next)(); });
}

void DesktopLocation::identified() {
  setClientProperty("RequestedAccuracyLevel", g_variant_new_uint32(kAccuracyExact),
                    &DesktopLocation::startClient);
}

void DesktopLocation::startClient() {
  bus_->call(shared_from_this(), bus_->clientPath, kClientInterface, "Start", nullptr, nullptr,
             [](DesktopLocation& self, GVariant*) { self.bus_->clientStarted = true; });
}

void DesktopLocation::locationUpdated(const std::string& path) {
  bus_->call(shared_from_this(), path, kPropertiesInterface, "GetAll",
             g_variant_new("(s)", kLocationInterface), G_VARIANT_TYPE("(a{sv})"),
             [](DesktopLocation& self, GVariant* reply) {
               GVariant* properties = g_variant_get_child_value(reply, 0);
               double latitude = 0, longitude = 0;
               const bool both = g_variant_lookup(properties, "Latitude", "d", &latitude) &&
                                 g_variant_lookup(properties, "Longitude", "d", &longitude);
               g_variant_unref(properties);
               const GeoCoordinate place{latitude, longitude};
               if (!both || !isValidCoordinate(place))
                 self.fail("the location names no place");
               else if (self.fix_)
                 self.fix_(place);
             });
}

void DesktopLocation::fail(const std::string& reason) {
  core::log("location: the desktop's location service gives no place (%s)", reason.c_str());
  auto failure = std::move(failure_);
  stop();
  if (failure) failure(reason);
}

}  // namespace media

// The user's place from the desktop's location service (GeoClue, on the system bus), asked over D-Bus
// without waiting: the manager gives the application a client, the client is told who asks (the desktop
// id, which the service's permission agent decides on) and the accuracy wanted, and started; each
// LocationUpdated signal names a location object whose Latitude and Longitude are read. A service that is
// missing, refuses, or names no real place reports a failure, once. Replies come on the main loop (GLib's
// default context), never inside a call. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/media/map_geometry.h"

namespace media {

struct DesktopLocationOptions {
  std::string busAddress;  // a D-Bus address; empty: the system bus
  std::string desktopId;
};

class DesktopLocation : public std::enable_shared_from_this<DesktopLocation> {
 public:
  using FixHandler = std::function<void(const GeoCoordinate& place)>;
  using FailureHandler = std::function<void(const std::string& reason)>;

  // GeoClue's accuracy levels; the fix wanted is the best one.
  static constexpr unsigned kAccuracyExact = 8;

  static std::shared_ptr<DesktopLocation> start(DesktopLocationOptions options, FixHandler fix,
                                                FailureHandler failure);
  ~DesktopLocation();
  DesktopLocation(const DesktopLocation&) = delete;
  DesktopLocation& operator=(const DesktopLocation&) = delete;

  // Stops the client (the service may turn its sources off) and reports nothing more.
  void stop();

  struct Bus;  // the GDBus side

 private:
  DesktopLocation(DesktopLocationOptions options, FixHandler fix, FailureHandler failure);
  void begin();
  void connected(void* connection);
  void gotClient(const std::string& path);
  void setClientProperty(const char* name, void* value, void (DesktopLocation::*next)());
  void identified();
  void startClient();
  void locationUpdated(const std::string& path);
  void fail(const std::string& reason);

  DesktopLocationOptions options_;
  FixHandler fix_;
  FailureHandler failure_;
  std::unique_ptr<Bus> bus_;
  bool stopped_ = false;
};

}  // namespace media

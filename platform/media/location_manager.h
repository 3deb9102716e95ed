// Where the user is. The desktop has no positioning hardware, so the place is a setting the application
// hands in; without one, location services count as off. A fix (or the failure) is reported on the main
// loop after updating starts, never inside the call. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/run_loop.h"
#include "platform/media/map_geometry.h"

namespace media {

class LocationManager;

class LocationManagerDelegate {
 public:
  virtual ~LocationManagerDelegate() = default;
  virtual void locationManagerDidUpdateToLocation(LocationManager& manager,
                                                  const GeoCoordinate& location) = 0;
  virtual void locationManagerDidFailWithError(LocationManager& manager, const std::string& error) = 0;
};

class LocationManager : public std::enable_shared_from_this<LocationManager> {
 public:
  // `place` is the setting's text ("latitude,longitude"); empty means location services are off.
  explicit LocationManager(std::string place);
  ~LocationManager();

  bool locationServicesEnabled() const { return !place_.empty(); }
  void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) { delegate_ = std::move(delegate); }
  void startUpdatingLocation();
  void stopUpdatingLocation();

 private:
  std::string place_;
  std::weak_ptr<LocationManagerDelegate> delegate_;
  core::TaskId pending_ = 0;
};

}  // namespace media

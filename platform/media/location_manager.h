// Where the user is: the place a setting names ("latitude,longitude"), which wins, else what the desktop's
// location service says (desktop_location.h) when the owner lets it be asked; with neither, location
// services count as off. A fix (or the failure) is reported on the main loop after updating starts, never
// inside the call. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/run_loop.h"
#include "platform/media/desktop_location.h"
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
  // `place` is the setting's text; empty: the desktop's location service is asked, when given.
  explicit LocationManager(std::string place, std::optional<DesktopLocationOptions> desktop = std::nullopt);
  ~LocationManager();

  bool locationServicesEnabled() const { return !place_.empty() || desktop_.has_value(); }
  void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) { delegate_ = std::move(delegate); }
  void startUpdatingLocation();
  void stopUpdatingLocation();

 private:
  void report(const std::optional<GeoCoordinate>& place, const std::string& error);

  std::string place_;
  std::optional<DesktopLocationOptions> desktop_;
  std::weak_ptr<LocationManagerDelegate> delegate_;
  core::TaskId pending_ = 0;
  std::shared_ptr<DesktopLocation> asking_;
};

}  // namespace media

#include "platform/media/location_manager.h"

#include "platform/core/log.h"

namespace media {

LocationManager::LocationManager(std::string place, std::optional<DesktopLocationOptions> desktop)
    : place_(std::move(place)), desktop_(std::move(desktop)) {}

LocationManager::~LocationManager() {
  stopUpdatingLocation();
}

void LocationManager::startUpdatingLocation() {
  if (pending_ || asking_ || !locationServicesEnabled()) return;
  std::weak_ptr<LocationManager> weak = weak_from_this();
  if (place_.empty()) {
    asking_ = DesktopLocation::start(
        *desktop_,
        [weak](const GeoCoordinate& place) {
          if (auto manager = weak.lock()) manager->report(place, {});
        },
        [weak](const std::string& error) {
          if (auto manager = weak.lock()) manager->report(std::nullopt, error);
        });
    return;
  }
  pending_ = core::RunLoop::main().performAfterDelay(0, [weak] {
    auto manager = weak.lock();
    if (!manager) return;
    manager->pending_ = 0;
    if (auto location = parseCoordinate(manager->place_)) {
      manager->report(location, {});
    } else {
      core::log("location: the location setting is no latitude,longitude pair");
      manager->report(std::nullopt, "the location setting is no place");
    }
  });
}

void LocationManager::report(const std::optional<GeoCoordinate>& place, const std::string& error) {
  auto delegate = delegate_.lock();
  if (!delegate) return;
  if (place)
    delegate->locationManagerDidUpdateToLocation(*this, *place);
  else
    delegate->locationManagerDidFailWithError(*this, error);
}

void LocationManager::stopUpdatingLocation() {
  if (pending_) core::RunLoop::main().cancelDelayedCall(pending_);
  pending_ = 0;
  if (asking_) asking_->stop();
  asking_.reset();
}

}  // namespace media

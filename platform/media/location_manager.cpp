#include "platform/media/location_manager.h"

#include "platform/core/log.h"

namespace media {

LocationManager::LocationManager(std::string place) : place_(std::move(place)) {}

LocationManager::~LocationManager() {
  stopUpdatingLocation();
}

void LocationManager::startUpdatingLocation() {
  if (pending_ || !locationServicesEnabled()) return;
  std::weak_ptr<LocationManager> weak = weak_from_this();
  pending_ = core::RunLoop::main().performAfterDelay(0, [weak] {
    auto manager = weak.lock();
    if (!manager) return;
    manager->pending_ = 0;
    auto delegate = manager->delegate_.lock();
    if (!delegate) return;
    if (auto location = parseCoordinate(manager->place_)) {
      delegate->locationManagerDidUpdateToLocation(*manager, *location);
    } else {
      core::log("location: the location setting is no latitude,longitude pair");
      delegate->locationManagerDidFailWithError(*manager, "the location setting is no place");
    }
  });
}

void LocationManager::stopUpdatingLocation() {
  if (pending_) core::RunLoop::main().cancelDelayedCall(pending_);
  pending_ = 0;
}

}  // namespace media

// The pin's model: a place found by the reverse geocoder whose coordinate can be moved (the pin is put at
// the map's centre and can be dragged).
#pragma once

#include <string>

#include "platform/media/geocoder.h"
#include "platform/media/map_view.h"

namespace quilt {

class MapAnnotation : public media::MapAnnotation {
 public:
  explicit MapAnnotation(media::Placemark placemark) : placemark_(std::move(placemark)) {}

  media::GeoCoordinate coordinate() const override { return placemark_.coordinate; }
  void setCoordinate(const media::GeoCoordinate& coordinate) override { placemark_.coordinate = coordinate; }
  const std::string& address() const { return placemark_.address; }

 private:
  media::Placemark placemark_;
};

}  // namespace quilt

// Finding places by address and addresses by place through a geocoding service's HTTP endpoint: the
// request is GET <endpoint>/maps/geo?q=<text>&output=csv, and the reply is one line of comma-separated
// fields: status ("200" when found), accuracy, latitude, longitude, then optionally the address. Look-ups
// run on the HTTP client's worker and answer on the main loop, with a time-out; nothing waits. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/media/map_geometry.h"
#include "platform/net/http_client.h"

namespace media {

struct Placemark {
  GeoCoordinate coordinate;
  std::string address;  // empty when the reply names none
};

// The place a reply names, or nothing for a reply that is not a well-formed "200" answer with a real
// coordinate (too few fields, another status, numbers that do not parse or lie outside the earth).
std::optional<Placemark> parseGeocoderReply(std::string_view reply);

// The look-up URL for the query text on the endpoint (a trailing "/" of the endpoint is dropped).
std::string geocoderQueryURL(const std::string& endpoint, std::string_view query);
// The query text of a reverse look-up: "latitude,longitude" with six decimals.
std::string coordinateQuery(const GeoCoordinate& coordinate);

using GeocoderReply = std::function<void(std::optional<Placemark> place)>;

class Geocoder {
 public:
  // The reply of a look-up has at most this many bytes.
  static constexpr size_t kMaxReplyBytes = 64 * 1024;

  Geocoder(std::string endpoint, double timeoutSeconds);
  ~Geocoder();

  // Looks up the text; a running look-up is cancelled first. The reply comes on the main loop, never
  // inside the call; a failure, a time-out or a malformed reply answers nothing found.
  void lookUp(const std::string& query, GeocoderReply reply);
  void cancel();
  bool isQuerying() const { return connection_ != nullptr; }

 private:
  std::string endpoint_;
  double timeoutSeconds_;
  std::shared_ptr<net::HttpConnection> connection_;
  std::shared_ptr<std::string> body_;
};

}  // namespace media

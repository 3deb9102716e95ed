// Finding places by address and addresses by place through a geocoding service's HTTP endpoint, in one of
// two protocols:
//  - Nominatim's: GET <endpoint>/search?q=<text>&format=jsonv2&limit=1 and
//    GET <endpoint>/reverse?lat=<latitude>&lon=<longitude>&format=jsonv2, answered in JSON (read by the
//    PlaceReader the owner hands in, as the JSON parser lives with the web services);
//  - the comma-separated one: GET <endpoint>/maps/geo?q=<text>&output=csv, answered by one line of
//    fields: status ("200" when found), accuracy, latitude, longitude, then optionally the address; a
//    reverse look-up asks for the text "latitude,longitude".
// Public geocoders ask applications for one request a second at most, a User-Agent that names them, and
// no repeated questions: every look-up of one service goes through its GeocoderTraffic, which spaces the
// requests and remembers the answers. Look-ups run on the HTTP client's worker and answer on the main
// loop, with a time-out; nothing waits. Main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/run_loop.h"
#include "platform/media/map_geometry.h"
#include "platform/net/http_client.h"

namespace media {

struct Placemark {
  GeoCoordinate coordinate;
  std::string address;  // empty when the reply names none
};

enum class GeocoderProtocol { Nominatim, Csv };

// The place a reply names, or nothing for a reply that is not a well-formed "200" answer with a real
// coordinate (too few fields, another status, numbers that do not parse or lie outside the earth).
std::optional<Placemark> parseGeocoderReply(std::string_view reply);
// Reads a reply of the Nominatim protocol; nothing when it names no place.
using PlaceReader = std::function<std::optional<Placemark>(std::string_view reply)>;

// The look-up URLs (a trailing "/" of the endpoint is dropped).
std::string geocoderQueryURL(const std::string& endpoint, std::string_view query);
std::string nominatimSearchURL(const std::string& endpoint, std::string_view query);
std::string nominatimReverseURL(const std::string& endpoint, const GeoCoordinate& coordinate);
// The query text of a comma-separated reverse look-up: "latitude,longitude" with six decimals.
std::string coordinateQuery(const GeoCoordinate& coordinate);

// What the look-ups of one geocoding service share: the spacing of their requests (on the run loop's
// clock) and the answers already given (a small number, newest kept).
class GeocoderTraffic {
 public:
  static constexpr double kDefaultInterval = 1;
  static constexpr size_t kRememberedAnswers = 64;

  explicit GeocoderTraffic(double interval = kDefaultInterval) : interval_(interval) {}
  // Books the next free moment for a request: seconds from now until it may go (0: at once).
  double reserve();
  std::optional<std::optional<Placemark>> remembered(const std::string& url) const;
  void remember(const std::string& url, const std::optional<Placemark>& place);

 private:
  double interval_;
  std::optional<double> last_;
  std::map<std::string, std::pair<uint64_t, std::optional<Placemark>>> answers_;
  uint64_t answerCount_ = 0;
};

struct GeocoderService {
  std::string endpoint;
  GeocoderProtocol protocol = GeocoderProtocol::Csv;
  PlaceReader readNominatimReply;  // needed by the Nominatim protocol
  std::string userAgent;
  double timeoutSeconds = 15;
  std::shared_ptr<GeocoderTraffic> traffic;  // none: a traffic of this geocoder's own
};

// What a look-up came to: the place found, or none. A look-up that got no answer because the service
// could not be reached (no network, an unknown host) says so: that is not a place that does not exist.
struct GeocoderAnswer {
  std::optional<Placemark> place;
  bool unreachable = false;
};
using GeocoderReply = std::function<void(const GeocoderAnswer& answer)>;

class Geocoder {
 public:
  // The reply of a look-up has at most this many bytes.
  static constexpr size_t kMaxReplyBytes = 64 * 1024;

  explicit Geocoder(GeocoderService service);
  ~Geocoder();

  // Looks the address text up, or the place's address; a running look-up is cancelled first. The reply
  // comes on the main loop, never inside the call; a failure, a time-out or a malformed reply answers
  // nothing found, a service that cannot be reached answers that it is unreachable.
  void lookUp(const std::string& query, GeocoderReply reply);
  void reverseLookUp(const GeoCoordinate& coordinate, GeocoderReply reply);
  void cancel();
  // Waiting for its turn or under way.
  bool isQuerying() const { return connection_ != nullptr || turn_ != 0 || answering_ != 0; }

 private:
  void fetch(const std::string& url, GeocoderReply reply);
  void send(const std::string& url, GeocoderReply reply);
  std::optional<Placemark> readReply(std::string_view body) const;

  GeocoderService service_;
  std::shared_ptr<net::HttpConnection> connection_;
  core::TaskId turn_ = 0;       // the delayed start of a request waiting its turn
  core::TaskId answering_ = 0;  // the delayed answer of a remembered look-up
};

}  // namespace media

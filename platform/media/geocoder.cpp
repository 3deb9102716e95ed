#include "platform/media/geocoder.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/media/unreachable_server.h"
#include "platform/net/url_encoding.h"

namespace media {

namespace {

std::vector<std::string_view> splitAtCommas(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    fields.push_back(
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

std::string_view trimmed(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<Placemark> parseGeocoderReply(std::string_view reply) {
  // One line is the answer; anything after it is not.
  reply = reply.substr(0, reply.find('\n'));
  const auto fields = splitAtCommas(reply);
  if (fields.size() < 4 || trimmed(fields[0]) != "200") return std::nullopt;
  const auto latitude = parseDegrees(fields[2]), longitude = parseDegrees(fields[3]);
  if (!latitude || !longitude) return std::nullopt;
  Placemark place{{*latitude, *longitude}, {}};
  if (!isValidCoordinate(place.coordinate)) return std::nullopt;
  for (size_t i = 4; i < fields.size(); ++i) {
    if (i > 4) place.address += ",";
    place.address += fields[i];
  }
  place.address = std::string(trimmed(place.address));
  return place;
}

namespace {

std::string withoutTrailingSlashes(std::string endpoint) {
  while (!endpoint.empty() && endpoint.back() == '/') endpoint.pop_back();
  return endpoint;
}

std::string degrees(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

}  // namespace

std::string geocoderQueryURL(const std::string& endpoint, std::string_view query) {
  return withoutTrailingSlashes(endpoint) + "/maps/geo?q=" + net::percentEncodeQueryValue(query) +
         "&output=csv";
}

std::string nominatimSearchURL(const std::string& endpoint, std::string_view query) {
  return withoutTrailingSlashes(endpoint) + "/search?q=" + net::percentEncodeQueryValue(query) +
         "&format=jsonv2&limit=1";
}

std::string nominatimReverseURL(const std::string& endpoint, const GeoCoordinate& coordinate) {
  return withoutTrailingSlashes(endpoint) + "/reverse?lat=" + degrees(coordinate.latitude) +
         "&lon=" + degrees(coordinate.longitude) + "&format=jsonv2";
}

std::string coordinateQuery(const GeoCoordinate& coordinate) {
  return degrees(coordinate.latitude) + "," + degrees(coordinate.longitude);
}

// ---- GeocoderTraffic ----

double GeocoderTraffic::reserve() {
  const double now = core::RunLoop::main().now();
  const double at = last_ ? std::max(now, *last_ + interval_) : now;
  last_ = at;
  return at - now;
}

std::optional<std::optional<Placemark>> GeocoderTraffic::remembered(const std::string& url) const {
  const auto found = answers_.find(url);
  if (found == answers_.end()) return std::nullopt;
  return found->second.second;
}

void GeocoderTraffic::remember(const std::string& url, const std::optional<Placemark>& place) {
  answers_[url] = {++answerCount_, place};
  if (answers_.size() <= kRememberedAnswers) return;
  auto oldest = answers_.begin();
  for (auto it = answers_.begin(); it != answers_.end(); ++it)
    if (it->second.first < oldest->second.first) oldest = it;
  answers_.erase(oldest);
}

// ---- Geocoder ----

Geocoder::Geocoder(GeocoderService service) : service_(std::move(service)) {
  if (!service_.traffic) service_.traffic = std::make_shared<GeocoderTraffic>();
}

Geocoder::~Geocoder() {
  cancel();
}

void Geocoder::cancel() {
  if (connection_) connection_->cancel();
  connection_.reset();
  if (turn_) core::RunLoop::main().cancelDelayedCall(turn_);
  if (answering_) core::RunLoop::main().cancelDelayedCall(answering_);
  turn_ = answering_ = 0;
}

void Geocoder::lookUp(const std::string& query, GeocoderReply reply) {
  fetch(service_.protocol == GeocoderProtocol::Nominatim ? nominatimSearchURL(service_.endpoint, query)
                                                         : geocoderQueryURL(service_.endpoint, query),
        std::move(reply));
}

void Geocoder::reverseLookUp(const GeoCoordinate& coordinate, GeocoderReply reply) {
  fetch(service_.protocol == GeocoderProtocol::Nominatim
            ? nominatimReverseURL(service_.endpoint, coordinate)
            : geocoderQueryURL(service_.endpoint, coordinateQuery(coordinate)),
        std::move(reply));
}

std::optional<Placemark> Geocoder::readReply(std::string_view body) const {
  if (service_.protocol == GeocoderProtocol::Csv) return parseGeocoderReply(body);
  if (!service_.readNominatimReply) {
    core::log("geocoder: no reader for the service's replies");
    return std::nullopt;
  }
  return service_.readNominatimReply(body);
}

void Geocoder::fetch(const std::string& url, GeocoderReply reply) {
  cancel();
  // The same question is not asked twice; its answer comes on the main loop all the same.
  if (auto known = service_.traffic->remembered(url)) {
    answering_ = core::RunLoop::main().performAfterDelay(0, [this, place = *known, reply = std::move(reply)] {
      answering_ = 0;
      reply({place, false});
    });
    return;
  }
  const double wait = service_.traffic->reserve();
  if (wait <= 0) return send(url, std::move(reply));
  turn_ = core::RunLoop::main().performAfterDelay(wait, [this, url, reply = std::move(reply)]() mutable {
    turn_ = 0;
    send(url, std::move(reply));
  });
}

void Geocoder::send(const std::string& url, GeocoderReply reply) {
  net::HttpRequest request;
  request.url = url;
  request.timeoutSeconds = service_.timeoutSeconds;
  request.maxResponseBytes = kMaxReplyBytes;
  if (!service_.userAgent.empty()) request.headers.push_back({"User-Agent", service_.userAgent});
  auto body = std::make_shared<std::string>();
  net::HttpConnection::Handlers handlers;
  handlers.didReceiveData = [body](std::span<const uint8_t> chunk) {
    body->append(chunk.begin(), chunk.end());
  };
  handlers.didFinish = [this, url, body, reply = std::move(reply)](const net::HttpResult& result) {
    // Runs on the main loop while this geocoder holds the connection (a cancelled one reports nothing).
    connection_.reset();
    GeocoderAnswer answer;
    if (!result) {
      core::log("geocoder: no reply: %s", result.error().message.c_str());
      answer.unreachable = isUnreachableServer(result.error());
    } else if (result->statusCode != 200) {
      core::log("geocoder: HTTP status %ld", result->statusCode);
    } else {
      answer.place = readReply(*body);
      service_.traffic->remember(url, answer.place);
    }
    reply(answer);
  };
  connection_ = net::HttpConnection::start(std::move(request), std::move(handlers));
}

}  // namespace media

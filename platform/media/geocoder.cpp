#include "platform/media/geocoder.h"

#include <cstdio>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/run_loop.h"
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

std::string geocoderQueryURL(const std::string& endpoint, std::string_view query) {
  std::string base = endpoint;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/maps/geo?q=" + net::percentEncodeQueryValue(query) + "&output=csv";
}

std::string coordinateQuery(const GeoCoordinate& coordinate) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f,%.6f", coordinate.latitude, coordinate.longitude);
  return text;
}

Geocoder::Geocoder(std::string endpoint, double timeoutSeconds)
    : endpoint_(std::move(endpoint)), timeoutSeconds_(timeoutSeconds) {}

Geocoder::~Geocoder() {
  cancel();
}

void Geocoder::cancel() {
  if (connection_) connection_->cancel();
  connection_.reset();
  body_.reset();
}

void Geocoder::lookUp(const std::string& query, GeocoderReply reply) {
  cancel();
  net::HttpRequest request;
  request.url = geocoderQueryURL(endpoint_, query);
  request.timeoutSeconds = timeoutSeconds_;
  request.maxResponseBytes = kMaxReplyBytes;
  auto body = std::make_shared<std::string>();
  body_ = body;
  net::HttpConnection::Handlers handlers;
  handlers.didReceiveData = [body](std::span<const uint8_t> chunk) {
    body->append(chunk.begin(), chunk.end());
  };
  handlers.didFinish = [this, body, reply = std::move(reply)](const net::HttpResult& result) {
    // Runs on the main loop while this geocoder holds the connection (a cancelled one reports nothing).
    connection_.reset();
    body_.reset();
    std::optional<Placemark> place;
    if (!result)
      core::log("geocoder: no reply: %s", result.error().message.c_str());
    else if (result->statusCode != 200)
      core::log("geocoder: HTTP status %ld", result->statusCode);
    else
      place = parseGeocoderReply(*body);
    reply(std::move(place));
  };
  connection_ = net::HttpConnection::start(std::move(request), std::move(handlers));
}

}  // namespace media

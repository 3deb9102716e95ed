/*
 * Keeps the three image hosts in a fixed array whose order is the picker's, and answers questions
 * about them by name: the host itself, the counter's reserve, how a stored name maps to a host, an
 * upload's form fields, and the address in a host's reply. Names match only whole, so unknown text
 * gives null, a reserve of 0, or the default host.
 */
#include "share/services/twitter_image_hosts.h"

#include <array>

#include "foundation/service_endpoints.h"
#include "foundation/service_settings.h"
#include "share/kit/xml_events.h"
#include "share/kit/xpath_query.h"

namespace quilt {

namespace {

// Columns in ImageHost's order: name, reserve, row art, host setting, path, photo field, reply
// XPath, signsInFirst.
const std::array<ImageHost, 3> kHosts = {{
    {kMobyPicture, 22, "mobypicture.png", kMobyPictureAPIHostSetting, "/", "i", "//url", false},
    {kTwitpic, 26, "twitpic.png", kTwitpicAPIHostSetting, "/1/upload.xml", "media", "/image/url", true},
    {kYfrog, 24, "yfrog.png", kYfrogAPIHostSetting, "/api/upload", "media", "//mediaurl", false},
}};

}  // namespace

std::vector<std::pair<std::string, std::string>> ImageHost::fields(const ImageHostPost& post) const {
  // Taken as a string_view so that the comparisons below compare the text, not the pointers.
  const std::string_view host = name;
  if (host == kMobyPicture)
    return {{"u", post.user},    {"p", post.password},
            {"s", "none"},       {"k", serviceSetting(kMobyPictureDeveloperKeySetting)},
            {"d", post.caption}, {"format", "xml"}};
  if (host == kTwitpic)
    return {{"key", serviceSetting(kTwitpicAPIKeySetting)},
            {"consumer_token", serviceSetting(kTwitterConsumerKeySetting)},
            {"consumer_secret", serviceSetting(kTwitterConsumerSecretSetting)},
            {"oauth_token", post.token},
            {"oauth_secret", post.tokenSecret},
            {"message", post.caption}};
  // Every host other than the first two gets this form.
  return {{"username", post.user}, {"password", post.password}, {"message", post.caption}};
}

std::span<const ImageHost> imageHosts() {
  return kHosts;
}

const ImageHost* imageHostNamed(std::string_view name) {
  for (const ImageHost& host : kHosts)
    if (name == host.name) return &host;
  return nullptr;
}

int imageHostReserve(std::string_view name) {
  const ImageHost* host = imageHostNamed(name);
  return host ? host->reserve : 0;
}

std::string storedImageHost(std::string_view name) {
  return imageHostNamed(name) ? std::string(name) : std::string(kDefaultImageHost);
}

std::optional<std::string> imageHostAddress(const ImageHost& host, std::span<const uint8_t> reply) {
  // A cut reply or a page would still show an address to a lenient reading: only a whole one counts.
  if (!isWholeXmlDocument(reply)) return std::nullopt;
  const auto addresses = getFieldsFromXMLData(reply, host.replyNode);
  // An empty first node also counts as no address, so an empty link never reaches the status.
  if (addresses.empty() || addresses.front().empty()) return std::nullopt;
  return addresses.front();
}

}  // namespace quilt

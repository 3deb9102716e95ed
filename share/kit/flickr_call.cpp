/*
 * Builds, signs and sends the photo service's REST calls and reads their XML replies. Each public
 * call builds its parameters from the shared keys_ and passes them to call. call signs them, sends
 * them through restRequest, and sorts a failure into Transport, Unreadable or Refused. On success,
 * the reply bytes are mapped through one of the readers (getResponseData, getSetDictionary,
 * getGroupDictionary, readFlickrPhotoPage). The keys and the multipart boundary are fixed at
 * construction, so a FlickrCalls value is only read after that.
 */
#include "share/kit/flickr_call.h"

#include <algorithm>
#include <charconv>

#include "foundation/service_endpoints.h"
#include "foundation/service_settings.h"
#include "platform/core/log.h"
#include "share/kit/reply_status.h"
#include "share/kit/url_encoding.h"
#include "share/kit/web_request.h"
#include "share/kit/xml_events.h"
#include "share/kit/xpath_query.h"

namespace quilt {

namespace {

constexpr const char* kRestPath = "/services/rest/";
constexpr const char* kUploadPath = "/services/upload";
constexpr const char* kAuthorizationPath = "/services/auth/";

// Returns the value of the first attribute with that name. An absent attribute and one without
// content both read as "", so callers cannot tell the two apart.
std::string attribute(const XmlNode& node, const std::string& name) {
  for (const XmlAttribute& each : node.nodeAttributeArray)
    if (each.attributeName == name) return each.nodeContent.value_or("");
  return "";
}

// Returns a view over the vector without copying it, valid only while the vector lives.
std::span<const uint8_t> bytes(const std::vector<uint8_t>& data) {
  return {data.data(), data.size()};
}

// A refusal carries no WebError, because the transport succeeded.
FlickrFailure refused() {
  return FlickrFailure{FlickrFailure::Kind::Refused, {}};
}

// The first text of the expression in a reply whose status is ok; nothing when there is none.
std::optional<std::string> firstText(const std::vector<uint8_t>& reply, const std::string& xpath) {
  const auto texts = getResponseData(bytes(reply), xpath);
  // Only the first match counts: if it is empty, the answer is nothing even when later matches
  // hold text.
  if (texts.empty() || texts.front().empty()) return std::nullopt;
  return texts.front();
}

// A whole document whose root is "rsp".
bool isServiceReply(std::span<const uint8_t> reply) {
  // The completeness check comes first, so a truncated reply is never queried.
  if (!isWholeXmlDocument(reply)) return false;
  const auto root = queryXMLData(reply, "/rsp");
  return root && !root->empty();
}

}  // namespace

std::string flickrSignatureBase(const std::string& secret, FlickrParams params) {
  // params arrives as a copy, so sorting does not disturb the caller's send order. Sorting is by
  // name only and stable, so repeated names keep their given order. For method=m, api_key=k and
  // frob=f the base is secret + "api_keyk" + "frobf" + "methodm".
  std::stable_sort(params.begin(), params.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string base = secret;
  for (const auto& [name, value] : params) base += name + value;
  return base;
}

std::string flickrSignature(const std::string& secret, const FlickrParams& params) {
  return md5HexString(flickrSignatureBase(secret, params));
}

std::string flickrQuery(const FlickrParams& params, size_t signatureAt, const std::string& signature) {
  std::string query;
  const auto append = [&query](const std::string& name, const std::string& value) {
    if (!query.empty()) query += '&';
    query += name + '=' + encode_url(value);
  };
  // With 3 parameters and signatureAt 2, the query reads a=..&b=..&api_sig=..&c=.. . When
  // signatureAt is at or past the end, the loop never matches it and the check below appends
  // api_sig once.
  for (size_t i = 0; i < params.size(); ++i) {
    if (i == signatureAt) append("api_sig", signature);
    append(params[i].first, params[i].second);
  }
  if (signatureAt >= params.size()) append("api_sig", signature);
  return query;
}

int checkResponseData(std::span<const uint8_t> reply, const std::string& xpath) {
  if (!isWholeXmlDocument(reply)) return kFlickrStatusFailed;
  const auto nodes = queryXMLData(reply, xpath);
  if (!nodes) return kFlickrStatusFailed;
  // One selected node with stat="ok" is enough; other selected nodes are not examined.
  for (const XmlNode& node : *nodes)
    if (attribute(node, "stat") == "ok") return kFlickrStatusOK;
  return kFlickrStatusFailed;
}

std::vector<std::string> getResponseData(std::span<const uint8_t> reply, const std::string& xpath) {
  std::vector<std::string> texts;
  if (reply.empty()) return texts;
  const auto nodes = queryXMLData(reply, xpath);
  if (!nodes) return texts;
  // Each node gives one entry, so a node without content still counts, as "".
  for (const XmlNode& node : *nodes) texts.push_back(node.nodeContent.value_or(""));
  return texts;
}

std::vector<PhotoSet> getSetDictionary(std::span<const uint8_t> reply, const std::string& xpath) {
  std::vector<PhotoSet> sets;
  if (reply.empty()) return sets;
  const auto nodes = queryXMLData(reply, xpath);
  if (!nodes) return sets;
  for (const XmlNode& node : *nodes) {
    PhotoSet set;
    // The set's own title child: a set without one keeps no title rather than its neighbour's.
    for (const XmlNode& child : node.nodeChildArray)
      if (child.nodeName == "title") {
        set._title = child.nodeContent.value_or("");
        break;
      }
    // Missing attributes are stored as "", not left out.
    set._id = attribute(node, "id");
    set._primary = attribute(node, "primary");
    set._secret = attribute(node, "secret");
    set._farm = attribute(node, "farm");
    set._photos = attribute(node, "photos");
    set._video = attribute(node, "videos");
    set._server = attribute(node, "server");
    sets.push_back(std::move(set));
  }
  return sets;
}

namespace {

int counter(const XmlNode& node, const std::string& name) {
  const std::string text = attribute(node, name);
  int value = 0;
  // from_chars reads only leading digits, and end is ignored, so "12abc" gives 12. Text that is
  // not a number, and a value that overflows int, set error and give 0. So do zero and negatives
  // such as "-3".
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)end;
  return error == std::errc{} && value > 0 ? value : 0;
}

}  // namespace

FlickrPhotoPage readFlickrPhotoPage(std::span<const uint8_t> reply, const std::string& countersXPath) {
  FlickrPhotoPage page;
  if (reply.empty()) return page;
  // The counters are taken from the first selected node only.
  if (const auto nodes = queryXMLData(reply, countersXPath); nodes && !nodes->empty()) {
    page.hasCounters = true;
    page.total = counter(nodes->front(), "total");
    page.pages = counter(nodes->front(), "pages");
    page.page = counter(nodes->front(), "page");
  }
  // Photos are collected from "//photo" anywhere in the reply, whatever countersXPath selected.
  if (const auto photos = queryXMLData(reply, "//photo"))
    for (const XmlNode& node : *photos) {
      PhotoSet photo;
      photo._id = attribute(node, "id");
      photo._secret = attribute(node, "secret");
      photo._farm = attribute(node, "farm");
      photo._server = attribute(node, "server");
      page.photos.push_back(std::move(photo));
    }
  return page;
}

std::vector<PhotoGroup> getGroupDictionary(std::span<const uint8_t> reply, const std::string& xpath) {
  std::vector<PhotoGroup> groups;
  if (reply.empty()) return groups;
  const auto nodes = queryXMLData(reply, xpath);
  if (!nodes) return groups;
  for (const XmlNode& node : *nodes)
    groups.push_back(PhotoGroup{attribute(node, "nsid"), attribute(node, "name"), attribute(node, "iconfarm"),
                                attribute(node, "iconserver"), attribute(node, "photos")});
  return groups;
}

FlickrParams flickrPrivacyFields(int level) {
  // (is_friend, is_family, is_public) by level.
  static constexpr const char* kLevels[5][3] = {
      {"1", "1", "1"}, {"1", "0", "0"}, {"0", "1", "0"}, {"1", "1", "0"}, {"0", "0", "0"}};
  if (level < 1 || level > 5) return {};
  // Level 3 takes row {"0","1","0"}, so only is_family is "1".
  const auto& row = kLevels[level - 1];
  return {{"is_friend", row[0]}, {"is_family", row[1]}, {"is_public", row[2]}};
}

FlickrKeys FlickrKeys::fromSettings() {
  return {serviceSetting(kFlickrAPIKeySetting), serviceSetting(kFlickrSharedSecretSetting)};
}

FlickrCalls::FlickrCalls(FlickrKeys keys, std::string boundary)
    : keys_(std::move(keys)), boundary_(std::move(boundary)) {}

std::string FlickrCalls::restEndpoint() {
  return serviceEndpoint(kFlickrAPIHostSetting, kRestPath);
}

std::string FlickrCalls::uploadEndpoint() {
  return serviceEndpoint(kFlickrAPIHostSetting, kUploadPath);
}

net::HttpRequest FlickrCalls::restRequest(const FlickrParams& params, size_t signatureAt) const {
  const std::string url =
      restEndpoint() + "?" + flickrQuery(params, signatureAt, flickrSignature(keys_.secret, params));
  const std::string line = "--" + boundary_ + "\r\n";
  const std::vector<uint8_t> body(line.begin(), line.end());
  net::HttpRequest request = makeURLRequest(url, boundary_, true, true, true, body);
  // The body is assigned after makeURLRequest, so the request carries exactly "--BOUNDARY\r\n".
  request.body = body;
  return request;
}

FlickrResult<std::vector<uint8_t>> FlickrCalls::call(const FlickrParams& params, size_t signatureAt) const {
  // Requires a non-empty params whose first pair is the method. Only this name and the error
  // detail are ever logged.
  const std::string& method = params.front().second;
  WebResult result = sendWebRequest(restRequest(params, signatureAt));
  if (!result) {
    core::log("Error: %s (%s)", result.error().detail.c_str(), method.c_str());
    return tl::unexpected(FlickrFailure{FlickrFailure::Kind::Transport, result.error()});
  }
  // A reply that is not 2xx, or is not a whole document rooted at "rsp", is Unreadable. It is
  // never read for a stat.
  if (!isSuccessStatus(*result) || !isServiceReply(bytes(result->body))) {
    core::log("%s: no reply of the service (HTTP status %ld)", method.c_str(), result->statusCode);
    return tl::unexpected(FlickrFailure{FlickrFailure::Kind::Unreadable, {}});
  }
  // Only a service reply whose "rsp" is not ok reaches this point as Refused.
  if (checkResponseData(bytes(result->body)) != kFlickrStatusOK) {
    core::log("%s was refused", method.c_str());
    return tl::unexpected(refused());
  }
  return std::move(result->body);
}

FlickrResult<std::string> FlickrCalls::getFrob() const {
  // With two parameters, signatureAt 2 puts api_sig at the end.
  return call({{"method", "flickr.auth.getFrob"}, {"api_key", keys_.apiKey}}, 2)
      .and_then([](const std::vector<uint8_t>& reply) -> FlickrResult<std::string> {
        // An ok reply without a frob is still treated as a refusal, because nothing usable came
        // back.
        if (auto frob = firstText(reply, "//frob")) return *frob;
        return tl::unexpected(refused());
      });
}

FlickrResult<std::optional<std::string>> FlickrCalls::getToken(const std::string& frob) const {
  return call({{"method", "flickr.auth.getToken"}, {"api_key", keys_.apiKey}, {"frob", frob}}, 3)
      .map([](const std::vector<uint8_t>& reply) { return firstText(reply, "//token"); });
}

FlickrResult<std::optional<std::string>> FlickrCalls::checkToken(const std::string& token) const {
  return call({{"method", "flickr.auth.checkToken"}, {"api_key", keys_.apiKey}, {"auth_token", token}}, 3)
      .map([](const std::vector<uint8_t>& reply) { return firstText(reply, "//token"); });
}

FlickrResult<std::vector<PhotoSet>> FlickrCalls::getPhotoSets(const std::string& token) const {
  return call({{"method", "flickr.photosets.getList"}, {"api_key", keys_.apiKey}, {"auth_token", token}}, 3)
      .map([](const std::vector<uint8_t>& reply) { return getSetDictionary(bytes(reply)); });
}

FlickrResult<std::vector<std::string>> FlickrCalls::getTags(const std::string& token,
                                                            const std::optional<std::string>& frob) const {
  FlickrParams params = {
      {"method", "flickr.tags.getListUser"}, {"api_key", keys_.apiKey}, {"auth_token", token}};
  if (frob) params.emplace_back("frob", *frob);
  // Any frob is appended last and is signed with the rest. Passing params.size() places api_sig
  // after everything.
  return call(params, params.size()).map([](const std::vector<uint8_t>& reply) {
    return getResponseData(bytes(reply), "//tag");
  });
}

FlickrResult<std::vector<PhotoGroup>> FlickrCalls::getGroups(const std::string& token,
                                                             const std::optional<std::string>& frob) const {
  FlickrParams params = {
      {"method", "flickr.groups.pools.getGroups"}, {"api_key", keys_.apiKey}, {"auth_token", token}};
  if (frob) params.emplace_back("frob", *frob);
  return call(params, params.size()).map([](const std::vector<uint8_t>& reply) {
    return getGroupDictionary(bytes(reply));
  });
}

FlickrResult<void> FlickrCalls::addPhotoToSet(const std::string& token, const std::string& photoId,
                                              const std::string& setId) const {
  // With five parameters and signatureAt 3, api_sig goes between auth_token and photoset_id. The
  // reply body is then dropped.
  return call({{"method", "flickr.photosets.addPhoto"},
               {"api_key", keys_.apiKey},
               {"auth_token", token},
               {"photoset_id", setId},
               {"photo_id", photoId}},
              3)
      .map([](const std::vector<uint8_t>&) {});
}

FlickrResult<void> FlickrCalls::addPhotoToGroup(const std::string& token, const std::string& groupId,
                                                const std::string& photoId) const {
  return call({{"method", "flickr.groups.pools.add"},
               {"api_key", keys_.apiKey},
               {"auth_token", token},
               {"group_id", groupId},
               {"photo_id", photoId}},
              3)
      .map([](const std::vector<uint8_t>&) {});
}

FlickrParams FlickrCalls::uploadFields(const std::string& token, const std::string& title,
                                       const std::string& description, const std::string& tags,
                                       int privacyLevel) const {
  // Because the base is sorted, the order here does not change the signature. Only the presence of
  // each field matters.
  FlickrParams signedFields = {{"api_key", keys_.apiKey},
                               {"auth_token", token},
                               {"description", description},
                               {"tags", tags},
                               {"title", title}};
  const FlickrParams privacy = flickrPrivacyFields(privacyLevel);
  // With an out-of-range level, no privacy fields are signed or sent.
  signedFields.insert(signedFields.end(), privacy.begin(), privacy.end());
  FlickrParams fields = {{"api_key", keys_.apiKey},
                         {"auth_token", token},
                         {"api_sig", flickrSignature(keys_.secret, signedFields)},
                         {"description", description},
                         {"tags", tags},
                         {"title", title}};
  fields.insert(fields.end(), privacy.begin(), privacy.end());
  return fields;
}

FlickrUploadReply FlickrCalls::readUploadReply(const net::HttpResponse& response) {
  FlickrUploadReply reply;
  if (!isSuccessStatus(response) || !isWholeXmlDocument(bytes(response.body))) return reply;
  reply.status = checkResponseData(bytes(response.body));
  // The id is read even when the status is not ok. posted() requires both a status of ok and an
  // id.
  if (auto id = firstText(response.body, "//photoid")) reply.photoId = *id;
  return reply;
}

std::string flickrSquarePhotoURL(const PhotoSet& photo) {
  // Each part is percent-encoded, so a "/" in a record's field cannot add a path segment.
  return flickrStaticPhotoHost(encode_url(photo._farm)) + "/" + encode_url(photo._server) + "/" +
         encode_url(photo._id) + "_" + encode_url(photo._secret) + "_s.jpg";
}

std::string flickrFullPhotoURL(const PhotoSet& photo) {
  return flickrStaticPhotoHost(encode_url(photo._farm)) + "/" + encode_url(photo._server) + "/" +
         encode_url(photo._id) + "_" + encode_url(photo._secret) + ".jpg";
}

FlickrResult<FlickrPhotoPage> FlickrCalls::getPhotoPage(const std::string& token,
                                                        const std::optional<std::string>& setId,
                                                        int page) const {
  const std::string perPage = std::to_string(kPhotosPerPage);
  FlickrParams params;
  std::string countersXPath = "//photos";
  if (setId) {
    params = {{"method", "flickr.photosets.getPhotos"},
              {"api_key", keys_.apiKey},
              {"auth_token", token},
              {"per_page", perPage}};
    // Page 1 and below send no page parameter. For sets, per_page comes before page; the
    // not-in-set branch sends page before per_page.
    if (page > 1) params.emplace_back("page", std::to_string(page));
    params.emplace_back("photoset_id", *setId);
    // A further page's counters are read where the service writes them for every list.
    if (page <= 1) countersXPath = "//photoset";
  } else {
    params = {{"method", "flickr.photos.getNotInSet"},
              {"api_key", keys_.apiKey},
              {"auth_token", token},
              {"user_id", "me"}};
    if (page > 1) params.emplace_back("page", std::to_string(page));
    params.emplace_back("per_page", perPage);
  }
  // In both branches, signatureAt 3 places api_sig right after auth_token.
  return call(params, 3).map([countersXPath](const std::vector<uint8_t>& reply) {
    return readFlickrPhotoPage(bytes(reply), countersXPath);
  });
}

FlickrResult<FlickrPhotoPage> FlickrCalls::getPhotosNotInSet(const std::string& token) const {
  // No per_page is sent here, so the page size is the service's own.
  return call({{"method", "flickr.photos.getNotInSet"},
               {"api_key", keys_.apiKey},
               {"auth_token", token},
               {"user_id", "me"}},
              3)
      .map([](const std::vector<uint8_t>& reply) { return readFlickrPhotoPage(bytes(reply), "//photos"); });
}

std::string FlickrCalls::authorizationPageURL(const std::string& frob) const {
  const FlickrParams params = {{"api_key", keys_.apiKey}, {"perms", "write"}, {"frob", frob}};
  // All three parameters are signed, and api_sig is placed last.
  return serviceEndpoint(kFlickrWebHostSetting, kAuthorizationPath) + "?" +
         flickrQuery(params, params.size(), flickrSignature(keys_.secret, params));
}

}  // namespace quilt

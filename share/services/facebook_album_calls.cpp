/*
 * Reads the social network's album list and each album's photos from JSON replies and builds the
 * request for an album's photos. Both readers go through arrayElements, which gathers the elements
 * of every top-level array, so the name of the list's member does not matter. fetchFacebookAlbums
 * sends the list first, then one request per listed album, all on the calling thread.
 */
#include "share/services/facebook_album_calls.h"

#include <charconv>

#include "platform/core/log.h"
#include "share/kit/json_parser.h"
#include "share/kit/url_encoding.h"
#include "share/services/facebook_graph_calls.h"

namespace quilt {

namespace {

// Each element of each top-level array member of the reply's object, in order.
std::vector<JsonValue> arrayElements(std::string_view reply) {
  std::vector<JsonValue> elements;
  const auto value = SBJsonParser().objectWithString(reply);
  // An unparsable reply or one that is not an object gives no elements, and members that are not
  // arrays are skipped. Example: {"data":[a,b],"paging":{...}} gives a, b.
  const JsonObject* object = value ? value->asObject() : nullptr;
  if (!object) return elements;
  for (const auto& [name, member] : *object)
    if (const JsonArray* array = member.asArray())
      elements.insert(elements.end(), array->begin(), array->end());
  return elements;
}

// Takes whatever asText makes of the member, so a count written as a number is read too; "" when
// the member is missing or asText gives nothing.
std::string textOf(const JsonValue& object, std::string_view key) {
  const JsonValue* member = object.find(key);
  return member ? member->asText().value_or("") : "";
}

// Only a JSON string counts here; any other member type gives "", which the callers treat as
// absent.
std::string stringOf(const JsonValue& object, std::string_view key) {
  const JsonValue* member = object.find(key);
  const std::string* text = member ? member->asString() : nullptr;
  return text ? *text : "";
}

// The count's leading whole number, as the service's count reads ("12" and 12 alike); 0 for none.
long long countValue(const std::string& count) {
  long long value = 0;
  const char* begin = count.data();
  // from_chars takes no leading '+', so it is stepped over here. Examples: "+7" gives 7, "12
  // photos" gives 12, "" or "abc" leave the 0, and "-3" gives -3, which drops the album.
  if (!count.empty() && count.front() == '+') ++begin;
  std::from_chars(begin, count.data() + count.size(), value);
  return value;
}

}  // namespace

std::vector<FacebookAlbum> facebookAlbumEntries(std::string_view reply) {
  std::vector<FacebookAlbum> albums;
  for (const JsonValue& element : arrayElements(reply)) {
    FacebookAlbum album{textOf(element, "id"), textOf(element, "name"), textOf(element, "count"), {}};
    // An album with no id cannot be fetched, and a count of 0 or less leaves nothing to import.
    if (album.id.empty() || countValue(album.count) <= 0) continue;
    albums.push_back(std::move(album));
  }
  return albums;
}

std::vector<OnlinePhoto> facebookAlbumPhotos(std::string_view reply) {
  std::vector<OnlinePhoto> photos;
  for (const JsonValue& element : arrayElements(reply)) {
    std::string source = stringOf(element, "source");
    if (source.empty()) continue;
    photos.push_back({stringOf(element, "picture"), std::move(source)});
  }
  return photos;
}

net::HttpRequest facebookAlbumPhotosGet(const std::string& albumId, const std::string& token) {
  // Appended rather than "/" + text: GCC 12 warns falsely (-Wrestrict) about the latter when optimising.
  net::HttpRequest request =
      facebookGraphGet(std::string("/").append(encode_url(albumId)).append("/photos"), token);
  // facebookGraphGet already opened the query with the access token, so the limit joins it with
  // '&'.
  request.url += "&limit=0";
  return request;
}

std::vector<FacebookAlbum> fetchFacebookAlbums(const std::string& token) {
  const WebResult list = sendFacebookRequest(facebookGraphGet("/me/albums", token));
  if (!list) return {};
  std::vector<FacebookAlbum> albums = facebookAlbumEntries(list->bodyText());
  for (FacebookAlbum& album : albums) {
    // One request per album, in list order, so the time taken grows with the number of albums.
    const WebResult photos = sendFacebookRequest(facebookAlbumPhotosGet(album.id, token));
    if (photos) album.photos = facebookAlbumPhotos(photos->bodyText());
  }
  return albums;
}

}  // namespace quilt

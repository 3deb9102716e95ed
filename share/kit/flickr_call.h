// The photo service's signed calls: the signature (MD5 over the shared secret and the sorted name-value
// pairs), the REST call (a POST with the parameters in the query and a one-line multipart body), the
// reading of its "rsp" replies, the authorisation page of the frob-and-token login, and the fields of a
// signed upload. Usable on a worker thread; nothing here logs a token, a frob, the secret or a signature.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <tl/expected.hpp>

#include "platform/net/http_types.h"
#include "share/kit/flickr_records.h"
#include "share/kit/web_error.h"

namespace quilt {

// The program's own status codes of a reply (not HTTP statuses).
inline constexpr int kFlickrStatusOK = 200;
inline constexpr int kFlickrStatusFailed = 400;

using FlickrParams = std::vector<std::pair<std::string, std::string>>;

// The shared secret, then each parameter's name followed by its value, the parameters in ascending byte
// order of their names, nothing between and nothing encoded.
std::string flickrSignatureBase(const std::string& secret, FlickrParams params);
// "api_sig": MD5 of the base string in 32 lower-case hex digits.
std::string flickrSignature(const std::string& secret, const FlickrParams& params);
// The parameters as "name=value&..." in the order given, with "api_sig=SIG" placed before the parameter
// at `signatureAt` (at the end when it is past them). Values keep letters, digits and "-._~" and have
// everything else escaped, so that no value can add a parameter of its own.
std::string flickrQuery(const FlickrParams& params, size_t signatureAt, const std::string& signature);

// Status of a reply: 200 when its "rsp" element says stat="ok", else 400 (also for no reply, a reply that
// is not well-formed XML or declares a document type, or one without "rsp").
int checkResponseData(std::span<const uint8_t> reply, const std::string& xpath = "/rsp");
// The trimmed text of every element the expression selects, in document order.
std::vector<std::string> getResponseData(std::span<const uint8_t> reply, const std::string& xpath);
// Every "photoset" element, with its "title" child and its attributes.
std::vector<PhotoSet> getSetDictionary(std::span<const uint8_t> reply,
                                       const std::string& xpath = "//photoset");
// Every "group" element, from its attributes.
std::vector<PhotoGroup> getGroupDictionary(std::span<const uint8_t> reply,
                                           const std::string& xpath = "//group");

// One page of a photo list (a set's photos, or the photos in no set): the counters of the element the
// expression selects ("total", "pages" and "page"; hasCounters is false when it selects nothing) and every
// "photo" element as a PhotoSet with only _id, _secret, _farm and _server, in document order. Counters that
// are no number, or are negative, read as 0.
struct FlickrPhotoPage {
  bool hasCounters = false;
  int total = 0;
  int pages = 0;
  int page = 0;
  std::vector<PhotoSet> photos{};
};
FlickrPhotoPage readFlickrPhotoPage(std::span<const uint8_t> reply, const std::string& countersXPath);

// The addresses of a photo on the static photo host of its farm: the 75 x 75 square and the full size.
std::string flickrSquarePhotoURL(const PhotoSet& photo);
std::string flickrFullPhotoURL(const PhotoSet& photo);

// Privacy levels 1-5 (public, friends, family, friends and family, private) as the fields is_friend,
// is_family and is_public in this order; no fields for any other level.
FlickrParams flickrPrivacyFields(int level);

struct FlickrKeys {
  std::string apiKey;
  std::string secret;
  // The API key and the shared secret of the settings.
  static FlickrKeys fromSettings();
};

// Why a signed call gave no answer to use.
struct FlickrFailure {
  enum class Kind {
    Transport,   // no reply: the error says why (offline is -1009)
    Refused,     // the service's reply, whose status is not ok or that lacks what the call reads
    Unreadable,  // a reply that is not the service's: an HTTP error, not XML, no "rsp" element
  };
  Kind kind = Kind::Refused;
  WebError error{};  // for Transport

  bool isTransport() const { return kind == Kind::Transport; }
  bool isRefusal() const { return kind == Kind::Refused; }
};

template <class T>
using FlickrResult = tl::expected<T, FlickrFailure>;

// What the upload answered: its status and the new photo's id where the reply holds one.
struct FlickrUploadReply {
  int status = kFlickrStatusFailed;
  std::optional<std::string> photoId;

  // The service's answer of a photo taken: status ok with the new photo's id. An ok that names no photo
  // took none that anything could be added to or found by.
  bool posted() const { return status == kFlickrStatusOK && photoId.has_value(); }
};

// The calls, each signed over exactly the parameters it sends. They send on the calling thread, which
// must be a worker. A frob is sent only where the call takes one and one is known.
class FlickrCalls {
 public:
  FlickrCalls(FlickrKeys keys, std::string boundary);

  // flickr.auth.getFrob: the frob (Refused without one).
  FlickrResult<std::string> getFrob() const;
  // flickr.auth.getToken / checkToken: the token text, or nothing when the status is ok without one.
  FlickrResult<std::optional<std::string>> getToken(const std::string& frob) const;
  FlickrResult<std::optional<std::string>> checkToken(const std::string& token) const;
  // The lists of the upload's pickers.
  FlickrResult<std::vector<PhotoSet>> getPhotoSets(const std::string& token) const;
  FlickrResult<std::vector<std::string>> getTags(const std::string& token,
                                                 const std::optional<std::string>& frob) const;
  FlickrResult<std::vector<PhotoGroup>> getGroups(const std::string& token,
                                                  const std::optional<std::string>& frob) const;
  // The photo grid's pages, 20 photos a page, of a set (flickr.photosets.getPhotos) or, without a set id,
  // of the photos in no set (flickr.photos.getNotInSet for the user "me"). Page 1 is asked for without a
  // page parameter.
  static constexpr int kPhotosPerPage = 20;
  FlickrResult<FlickrPhotoPage> getPhotoPage(const std::string& token,
                                             const std::optional<std::string>& setId, int page) const;
  // flickr.photos.getNotInSet without paging: how many photos are in no set, and the first of them.
  FlickrResult<FlickrPhotoPage> getPhotosNotInSet(const std::string& token) const;

  // The follow-ups of an upload.
  FlickrResult<void> addPhotoToSet(const std::string& token, const std::string& photoId,
                                   const std::string& setId) const;
  FlickrResult<void> addPhotoToGroup(const std::string& token, const std::string& groupId,
                                     const std::string& photoId) const;

  // The upload's text fields in the order sent (api_key, auth_token, api_sig, description, tags, title,
  // then the privacy fields), signed over all of them but api_sig.
  FlickrParams uploadFields(const std::string& token, const std::string& title,
                            const std::string& description, const std::string& tags, int privacyLevel) const;
  // Reads the upload's reply (any HTTP status other than 2xx is a failed upload).
  static FlickrUploadReply readUploadReply(const net::HttpResponse& response);

  // The authorisation page for the frob, asking for write access.
  std::string authorizationPageURL(const std::string& frob) const;

  // The request of a REST call (exposed for the tests): POST to the REST endpoint with the query, the
  // multipart Content-Type and the body "--BOUNDARY\r\n", 30 seconds.
  net::HttpRequest restRequest(const FlickrParams& params, size_t signatureAt) const;

  static std::string restEndpoint();
  static std::string uploadEndpoint();

 private:
  // Sends the call; a transport failure, a non-2xx reply or a status that is not ok is a failure.
  FlickrResult<std::vector<uint8_t>> call(const FlickrParams& params, size_t signatureAt) const;

  const FlickrKeys keys_;
  const std::string boundary_;
};

}  // namespace quilt

/*
 * Builds the signed HTTP requests for the album and blog services: a feed GET carrying the
 * ClientLogin token, and an album upload whose body is a multipart/related form of an Atom entry
 * followed by the JPEG. Both requests use one time-out and the feed byte cap from google_feeds.h,
 * and both send GData-Version 2. Each function only assembles a request value; sending it is left
 * to the caller.
 */
#include "share/kit/google_data_requests.h"

#include "foundation/markup_escaping.h"
#include "foundation/service_endpoints.h"
#include "share/kit/client_login.h"
#include "share/kit/google_feeds.h"
#include "share/kit/multipart_form.h"
#include "share/kit/url_encoding.h"

namespace quilt {

namespace {

// Seconds, used by both the feed fetch and the upload.
constexpr double kGoogleRequestTimeout = 30;

std::vector<uint8_t> bytesOf(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace

net::HttpRequest googleFeedRequest(const std::string& url, const std::string& token) {
  net::HttpRequest request;
  request.url = url;
  request.timeoutSeconds = kGoogleRequestTimeout;
  request.maxResponseBytes = kGoogleFeedMaxBytes;
  request.headers.emplace_back("Authorization", googleLoginAuthorization(token));
  request.headers.emplace_back("Content-Type", "application/atom+xml");
  request.headers.emplace_back("GData-Version", "2");
  return request;
}

std::string webAlbumUploadURL(const std::string& albumId) {
  // The id comes from the album feed: escaped, it can only name an album, never another path.
  return serviceEndpoint(kPicasaHostSetting, "/data/feed/api/user/default/albumid/" + encode_url(albumId));
}

net::HttpRequest webAlbumPhotoRequest(const std::string& albumId, const std::string& summary,
                                      std::vector<uint8_t> jpeg, const std::string& boundary,
                                      const std::string& token) {
  // The summary is escaped for XML so that text from the caller cannot end the summary element
  // early or break the entry's markup.
  const std::string entry = "<entry xmlns='http://www.w3.org/2005/Atom'><title>Quiltorama</title><summary>" +
                            escapedString(summary) +
                            "</summary><category scheme=\"http://schemas.google.com/g/2005#kind\"\t"
                            "term=\"http://schemas.google.com/photos/2007#photo\"/></entry>";
  MultipartForm form(boundary, MultipartKind::Related);
  // The entry part goes first and the JPEG second; the jpeg buffer is moved into the form, so the
  // caller's vector is left moved-from.
  form.addPart({"Content-Type:application/atom+xml"}, bytesOf(entry));
  form.addPart({"Content-Type:image/jpeg"}, std::move(jpeg));
  net::HttpRequest request;
  request.method = "POST";
  request.url = webAlbumUploadURL(albumId);
  request.timeoutSeconds = kGoogleRequestTimeout;
  request.maxResponseBytes = kGoogleFeedMaxBytes;
  request.body = form.body();
  request.headers.emplace_back("Authorization", googleLoginAuthorization(token));
  request.headers.emplace_back("Content-Type", form.contentType());
  // Content-Length is taken from the finished body, so it must be added after request.body is
  // assigned.
  request.headers.emplace_back("Content-Length", std::to_string(request.body.size()));
  request.headers.emplace_back("MIME-version", "1.0");
  request.headers.emplace_back("GData-Version", "2");
  return request;
}

}  // namespace quilt

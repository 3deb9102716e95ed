// The requests of the web albums and the blogs, signed in with a ClientLogin token (client_login.h):
// a feed fetched, and a photo posted into an album as one multipart/related body of its Atom entry and
// the JPEG. Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/http_types.h"

namespace quilt {

// A feed GET with "Authorization: GoogleLogin auth=TOKEN", "Content-Type: application/atom+xml" and
// "GData-Version: 2", time-out 30 s; the reply may not exceed what a feed can hold.
net::HttpRequest googleFeedRequest(const std::string& url, const std::string& token);

// The id of the user's default album.
inline constexpr const char* kDefaultWebAlbumId = "default";

// The user's album of that id (the default album for "default"): its upload address on the album host.
std::string webAlbumUploadURL(const std::string& albumId);

// The photo posted into the album: the Atom entry titled "Quiltorama" with the summary (escaped for
// XML) and the photo kind, then the JPEG, each part with its own Content-Type line, closed bare; the
// header fields Authorization, Content-Type (multipart/related with the boundary), Content-Length,
// MIME-version and GData-Version in this order.
net::HttpRequest webAlbumPhotoRequest(const std::string& albumId, const std::string& summary,
                                      std::vector<uint8_t> jpeg, const std::string& boundary,
                                      const std::string& token);

}  // namespace quilt

// The social network's photo albums for the photo import, read on a worker: the user's album list, then
// each album's photos at once, the whole list of them. An album is listed when its count is above 0 and it
// has an id; a photo is kept when it has a full-size address ("source"), its thumbnail being "picture".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/net/http_types.h"
#include "share/photohosts/photo_page_source.h"

namespace quilt {

struct FacebookAlbum {
  std::string id;
  std::string name;
  std::string count;                // as the service wrote it
  std::vector<OnlinePhoto> photos;  // thumbnail "picture", full size "source"
  friend bool operator==(const FacebookAlbum&, const FacebookAlbum&) = default;
};

// --- reading the replies ---

// The albums of the list: for each top-level member whose value is an array, each element with a
// non-empty "id" whose "count" is above 0, in order; their photos are not filled in.
std::vector<FacebookAlbum> facebookAlbumEntries(std::string_view reply);
// An album's photos: for each top-level member whose value is an array, each element with a non-empty
// string "source"; a "picture" that is no string leaves the thumbnail empty.
std::vector<OnlinePhoto> facebookAlbumPhotos(std::string_view reply);

// --- the requests ---

// GET of the album's photos, all of them ("limit=0"), the album id escaped into the path.
net::HttpRequest facebookAlbumPhotosGet(const std::string& albumId, const std::string& token);

// Sends on the calling worker: the list, then each album's photos. A failed list gives no albums; an
// album whose photos could not be read is listed without photos.
std::vector<FacebookAlbum> fetchFacebookAlbums(const std::string& token);

}  // namespace quilt

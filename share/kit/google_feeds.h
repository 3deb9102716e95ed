// Reading the Atom replies of the web albums and the blogs with the event reader (xml_events.h): the
// album list, the blog list, the address of a photo just uploaded, and whether an entry was published.
// Names are read as the feeds write them ("gphoto:id", "media:thumbnail"). A reply that is not XML, is
// larger than a feed can be, or declares a document type reads as no records at all. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <tl/expected.hpp>

#include "share/kit/xml_events.h"

namespace quilt {

// The most bytes a feed or an upload's reply may have.
inline constexpr size_t kGoogleFeedMaxBytes = size_t{8} << 20;

// One album of the list: its "title", "gphoto:numphotos" and "gphoto:id", and the addresses of its
// cover ("media:content") and of the cover's thumbnail ("media:thumbnail").
struct WebAlbumRecord {
  std::string title;
  std::string numPhotos;
  std::string albumId;
  std::string content;
  std::string thumbnail;
  friend bool operator==(const WebAlbumRecord&, const WebAlbumRecord&) = default;
};

// The albums of the user's album feed, one per thumbnail, in feed order. Text is read from the first
// entry on (the feed's own title is not an album); a value an entry lacks is the previous entry's.
tl::expected<std::vector<WebAlbumRecord>, XmlEventError> readAlbumFeed(std::span<const uint8_t> feed,
                                                                       size_t maxBytes = kGoogleFeedMaxBytes);

// One blog of the user's blog list: the id that follows "blog-" in the entry's id, and its title.
struct BlogRecord {
  std::string blogId;
  std::string title;
  friend bool operator==(const BlogRecord&, const BlogRecord&) = default;
};

// The text after "blog-" in an entry's id ("tag:blogger.com,1999:user-1.blog-42" gives "42"); the
// empty text without "blog-".
std::string blogIdOfEntryId(std::string_view entryId);

// The blogs of the blog feed, one per entry title, in feed order; an entry whose id holds no "blog-"
// keeps the previous entry's id (or none).
tl::expected<std::vector<BlogRecord>, XmlEventError> readBlogFeed(std::span<const uint8_t> feed,
                                                                  size_t maxBytes = kGoogleFeedMaxBytes);

// The full-size addresses of an album's photo feed: the "url" of every "media:content", in feed order,
// equal ones as often as they occur. A feed that cannot be read whole (cut off, not XML) gives none.
std::vector<std::string> readPhotoFeedURLs(std::span<const uint8_t> feed,
                                           size_t maxBytes = kGoogleFeedMaxBytes);

// The 72-pixel thumbnail of a photo address: "/s72" put before its last path segment
// (".../abc/photo.jpg" gives ".../abc/s72/photo.jpg"); an address without "/" has none (empty).
std::string googleThumbnailURL(std::string_view photoURL);

// The "url" of the last "media:content" of a photo upload's reply, when the reply is a whole entry;
// empty otherwise, or when there is none.
std::string uploadedPhotoURL(std::span<const uint8_t> reply);

// Whether a post or upload's reply is the published entry: it holds "<published>", and it is a whole
// entry with a "published" element of its own.
bool atomEntryPublished(std::span<const uint8_t> reply);

}  // namespace quilt

// Fuzz target for the readers of Google's replies: the account login's reply (token and refusal) and
// the Atom feeds and entries of the web albums and the blogs. Any bytes must give a token without a line
// break, no more records than the input can describe, an upload's answer only from a whole document, and
// never a crash. The corpus in
// google_replies_corpus/ is replayed by ctest in every build.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "share/kit/client_login.h"
#include "share/kit/google_feeds.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto token = quilt::clientLoginToken(text)) {
    fuzzCheck(!token->empty(), "a token is never empty");
    fuzzCheck(token->find_first_of("\r\n") == std::string::npos, "a token stays on its line");
  }
  if (const auto* refusal = quilt::clientLoginRefusal(text))
    fuzzCheck(text.find(refusal->code) != std::string_view::npos, "a refusal names a code the reply holds");

  // Every album needs a thumbnail element ("<media:thumbnail/>"), every blog a title ("<title/>").
  if (const auto albums = quilt::readAlbumFeed(bytes, size_t{1} << 20))
    fuzzCheck(albums->size() * 12 <= size, "no more albums than thumbnails");
  if (const auto blogs = quilt::readBlogFeed(bytes, size_t{1} << 20))
    fuzzCheck(blogs->size() * 8 <= size, "no more blogs than titles");
  // An upload's answer is only ever read from a whole document.
  const bool whole = quilt::parseXmlEvents(bytes, quilt::XmlEventHandlers{}).has_value();
  const std::string photoURL = quilt::uploadedPhotoURL(bytes);
  fuzzCheck(photoURL.size() <= size, "no address longer than the reply");
  fuzzCheck(photoURL.empty() || whole, "an address only from a whole entry");
  // Every photo needs its "<media:content" element.
  const auto photos = quilt::readPhotoFeedURLs(bytes, size_t{1} << 20);
  fuzzCheck(photos.size() * 15 <= size, "no more photos than content elements");
  for (const auto& url : photos) {
    fuzzCheck(url.size() <= size, "no address longer than the feed");
    const std::string thumbnail = quilt::googleThumbnailURL(url);
    fuzzCheck(thumbnail.empty() == (url.find('/') == std::string::npos), "a thumbnail exactly for a path");
    if (!thumbnail.empty()) fuzzCheck(thumbnail.size() == url.size() + 4, "the thumbnail adds \"/s72\" only");
  }
  if (quilt::atomEntryPublished(bytes)) {
    fuzzCheck(text.find("<published>") != std::string_view::npos, "published only with its element");
    fuzzCheck(whole, "published only in a whole entry");
  }
  return 0;
}

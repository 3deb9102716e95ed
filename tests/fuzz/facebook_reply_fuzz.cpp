// Fuzz target for the readers of the social network's JSON replies: any bytes give an answer, an id (the
// service's yes) and group ids only from text that was in the reply under their key, albums only with an
// id and photos only with a full-size address. The corpus in
// facebook_reply_corpus/ is replayed by ctest in every build.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "share/services/facebook_album_calls.h"
#include "share/services/facebook_graph_calls.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool escaped = text.find('\\') != std::string_view::npos;
  if (const auto id = quilt::facebookObjectId(text)) {
    fuzzCheck(!id->empty(), "an id has text");
    fuzzCheck(escaped || text.find("\"id\"") != std::string_view::npos, "an id only under its key");
  }
  if (const auto ids = quilt::facebookGroupIds(text)) {
    for (const std::string& id : *ids) {
      fuzzCheck(!id.empty(), "no empty id");
      fuzzCheck(escaped || text.find("\"id\"") != std::string_view::npos, "ids only under their key");
    }
  }
  if (const auto group = quilt::facebookGroupEntry(text))
    fuzzCheck(group->id.size() <= size && group->name.size() <= size, "no group longer than the reply");
  for (const quilt::FacebookAlbum& album : quilt::facebookAlbumEntries(text)) {
    fuzzCheck(!album.id.empty() && !album.count.empty(), "an album has its id and count");
    fuzzCheck(album.photos.empty(), "the list gives no photos");
    fuzzCheck(album.id.size() <= size && album.name.size() <= size, "no album longer than the reply");
  }
  for (const quilt::OnlinePhoto& photo : quilt::facebookAlbumPhotos(text)) {
    fuzzCheck(!photo.originalURL.empty(), "a photo has its full-size address");
    fuzzCheck(escaped || text.find("\"source\"") != std::string_view::npos, "addresses only under their key");
  }
  return 0;
}

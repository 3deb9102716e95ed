// Fuzz target for the readers of the social network's JSON replies: any bytes give an answer, an error only
// from a reply that names one, ids and groups only from text that was in the reply, albums only with an id
// and photos only with a full-size address. The corpus in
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
  if (quilt::facebookReplyHasError(text))
    fuzzCheck(escaped || text.find("\"error\"") != std::string_view::npos, "an error only when named");
  for (const std::string& id : quilt::facebookGroupIds(text)) {
    fuzzCheck(!id.empty(), "no empty id");
    fuzzCheck(escaped || text.find("\"id\"") != std::string_view::npos, "ids only under their key");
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

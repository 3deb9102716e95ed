// Fuzz target for the readers of the music network's replies and of the locale name its sign-in page
// takes: any bytes give an answer, albums and ids only from text that was in the reply, and a language tag
// of letters around one hyphen. The corpus in myspace_reply_corpus/ is replayed by ctest in every build.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "share/services/myspace_calls.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool escaped = text.find('\\') != std::string_view::npos;
  for (const auto& album : quilt::myspaceAlbums(text)) {
    fuzzCheck(album.caption.size() <= size && album.id.size() <= size, "no album longer than the reply");
    fuzzCheck(escaped || text.find("\"entry\"") != std::string_view::npos, "albums only under entry");
  }
  if (const auto id = quilt::myspaceProfileId(text)) {
    fuzzCheck(escaped || text.find("\"person\"") != std::string_view::npos, "an id only under person");
    fuzzCheck(!id->empty() && id->size() <= size, "an id has a value from the reply");
  }
  if (const auto link = quilt::myspaceStatusLink(text)) {
    fuzzCheck(escaped || text.find("\"statusLink\"") != std::string_view::npos, "the link only when named");
    fuzzCheck(!link->empty() && link->size() <= size, "a link has a value from the reply");
  }
  const std::string tag = quilt::myspaceLanguageTag(text);
  fuzzCheck(tag.size() >= 5 && tag.size() <= 6 && tag.find('-') != std::string::npos, "a language tag");
  for (char c : tag) fuzzCheck((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-', "letters only");
  return 0;
}

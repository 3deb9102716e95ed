// Fuzz target for the reader of Posterous's JSON replies: any bytes give a value or none, and a value
// only from a reply that holds its key. The corpus in posterous_reply_corpus/ is replayed by ctest in
// every build.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "share/services/posterous.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char* key : {quilt::kPosterousTokenKey, quilt::kPosterousPostKey})
    if (const auto value = quilt::posterousReplyValue(text, key)) {
      fuzzCheck(!value->empty(), "a value has text");
      fuzzCheck(text.find('\\') != std::string_view::npos || text.find(key) != std::string_view::npos,
                "a value only under its key");
    }
  return 0;
}

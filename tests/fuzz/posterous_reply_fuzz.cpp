// Fuzz target for the readers of Posterous's JSON replies: any bytes give a value or none, and a value
// only from a reply that holds its key. The corpus in posterous_reply_corpus/ is replayed by ctest in
// every build.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "share/services/posterous.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (quilt::posterousReplyValue(text))
    fuzzCheck(text.find("full_url") != std::string_view::npos ||
                  text.find("api_token") != std::string_view::npos ||
                  text.find('\\') != std::string_view::npos,
              "a value only under its key");
  const std::string token = quilt::posterousAPIToken(text);
  fuzzCheck(token.size() <= size, "no token longer than the reply");
  return 0;
}

// Fuzz target for the name=value reply reader (token replies, sign-in callbacks): any bytes must give
// pairs that stand in the reply as they were read, and decoding a value must give UTF-8 or nothing (or,
// for a form-encoded reply, leave it as it was spelled), and a login stored as a reply spelled it must read
// as that reply decodes.
// The corpus in name_value_corpus/ is replayed by ctest in every build.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/property_list.h"
#include "share/kit/reply_parsing.h"
#include "share/kit/url_encoding.h"
#include "share/signin/spelled_tokens.h"

namespace {

constexpr size_t kLargestCheckedReply = 8192;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  for (std::string_view delimiter : {"&", "\n", ";"}) {
    for (const auto& [name, value] : quilt::parseAuthResponse(reply, delimiter)) {
      if (name.find('=') != std::string::npos || value.find('=') != std::string::npos) __builtin_trap();
      // Looked up only in replies of a size a service sends: in the fuzzer's largest inputs the thousands of
      // pairs, each searched for across the whole reply, took seconds per input.
      if (size <= kLargestCheckedReply && reply.find(name + "=" + value) == std::string_view::npos)
        __builtin_trap();
      if (const auto decoded = quilt::decode_url(value); decoded && !core::isValidUtf8(*decoded))
        __builtin_trap();
    }
  }
  // Decoded once, each name and value is UTF-8 text, or stays as the reply spelled it.
  if (size <= kLargestCheckedReply)
    for (const auto& [name, value] : quilt::parseFormEncodedReply(reply))
      for (const std::string& text : {name, value})
        if (!core::isValidUtf8(text) && reply.find(text) == std::string_view::npos) __builtin_trap();
  // A stored login read as an earlier version's spelling: the same text where it holds no escape and no
  // "+", and otherwise UTF-8 text no longer than it, what a form reply of those bytes decodes to.
  if (const auto issued = quilt::issuedFromSpelling(reply)) {
    const bool spelled = reply.find_first_of("%+") != std::string_view::npos;
    if (!spelled && *issued != reply) __builtin_trap();
    if (spelled && (issued->size() > size || !core::isValidUtf8(*issued))) __builtin_trap();
    if (spelled && *issued != quilt::decodedFormValue(reply)) __builtin_trap();
  }
  return 0;
}

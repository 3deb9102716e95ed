// Fuzz target for the blog replies' walks: any bytes, selected by each expression the walks are made for,
// must give texts no longer than the reply (entity references are never expanded), never a crash. The
// corpus in xmlrpc_reply_corpus/ is replayed by ctest in every build.
#include <cstddef>
#include <cstdint>
#include <span>

#include "share/kit/xmlrpc_reply.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

void checkTexts(const std::vector<std::string>& texts, size_t size) {
  size_t total = 0;
  for (const auto& text : texts) total += text.size();
  // Each selected node holds its own copy of the texts below it, so a walk may meet one text a few times.
  fuzzCheck(total <= 8 * size + 16, "the walk's texts come from the reply");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> reply(data, size);
  const auto members = quilt::replyNodes(reply, quilt::kCategoryMembersPath);
  checkTexts(quilt::metaWeblogCategoryNames(members), size);
  checkTexts(quilt::memberBeforeTitleCategoryNames(members), size);
  checkTexts(quilt::titleValueCategoryNames(members), size);
  checkTexts(quilt::untypedCategoryNames(members), size);
  checkTexts({quilt::categoryIdNamed(members, "A")}, size);
  checkTexts({quilt::mediaObjectURL(quilt::replyNodes(reply, quilt::kResultStructMembersPath))}, size);
  const auto values = quilt::replyNodes(reply, quilt::kResultValuePath);
  checkTexts({quilt::firstTypedValue(values), quilt::firstUntypedValue(values)}, size);
  const auto contents = quilt::replyNodes(reply, quilt::kFaultMemberContentsPath);
  checkTexts({quilt::faultString(contents), quilt::faultTextHoldingError(contents)}, size);
  const std::string text = quilt::firstStringElementText(reply);
  fuzzCheck(text.size() + 17 <= size || text.empty(), "the string element lies inside the reply");
  return 0;
}

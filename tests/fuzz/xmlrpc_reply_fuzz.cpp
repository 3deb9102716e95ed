// Fuzz target for the blog replies' walks: any bytes, selected by each expression the walks are made for,
// must give UTF-8 texts no longer than the reply (entity references are never expanded), never a crash; the
// category names unescaped as the self-hosted blog reads them never grow, what is no methodResponse
// gives no walk anything, and the caller's judgement agrees with the walks. The corpus in
// xmlrpc_reply_corpus/ is replayed by ctest in every build.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/core/property_list.h"
#include "share/kit/xml_escaping.h"
#include "share/kit/xmlrpc_call.h"
#include "share/kit/xmlrpc_reply.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

void checkTexts(const std::vector<std::string>& texts, size_t size) {
  size_t total = 0;
  for (const auto& text : texts) {
    total += text.size();
    fuzzCheck(core::isValidUtf8(text), "every text a walk gives is UTF-8");
  }
  // Each selected node holds its own copy of the texts below it, so a walk may meet one text a few times.
  fuzzCheck(total <= 8 * size + 16, "the walk's texts come from the reply");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> reply(data, size);
  const auto members = quilt::replyNodes(reply, quilt::kCategoryMembersPath);
  const auto names = quilt::metaWeblogCategoryNames(members);
  checkTexts(names, size);
  // The self-hosted blog's names, escaped once more by the blog, are read back unescaped: never longer.
  for (const std::string& name : names)
    fuzzCheck(quilt::unescapedString(name).size() <= name.size(), "unescaping never lengthens a name");
  checkTexts(quilt::memberBeforeTitleCategoryNames(members), size);
  checkTexts(quilt::titleValueCategoryNames(members), size);
  checkTexts(quilt::untypedCategoryNames(members), size);
  checkTexts({quilt::categoryIdNamed(members, "A")}, size);
  checkTexts({quilt::mediaObjectURL(quilt::replyNodes(reply, quilt::kResultStructMembersPath))}, size);
  const auto values = quilt::replyNodes(reply, quilt::kResultValuePath);
  checkTexts({quilt::firstTypedValue(values), quilt::firstUntypedValue(values)}, size);
  // A post's id is the first typed value or nothing.
  const std::string postId = quilt::postIdValue(values);
  fuzzCheck(postId.empty() || postId == quilt::firstTypedValue(values), "a post id is the first typed value");
  // A fault's code as the self-hosted blog reads it (typed) and as the hosted blog writes it (untyped).
  const auto faultValues = quilt::replyNodes(reply, quilt::kFaultMemberValuesPath);
  checkTexts({quilt::firstTypedValue(faultValues), quilt::firstUntypedValue(faultValues)}, size);
  const auto contents = quilt::replyNodes(reply, quilt::kFaultMemberContentsPath);
  checkTexts({quilt::faultString(contents), quilt::faultTextHoldingError(contents)}, size);
  // Every walk starts at the methodResponse root: what is no XML-RPC reply gives them nothing.
  if (!quilt::isMethodResponse(reply))
    fuzzCheck(members.empty() && values.empty() && faultValues.empty() && contents.empty(),
              "no walk reads what is no XML-RPC reply");
  // A result and a fault are both methodResponse documents.
  if (quilt::isMethodResult(reply) || quilt::isFaultResponse(reply))
    fuzzCheck(quilt::isMethodResponse(reply), "a result or a fault is an XML-RPC reply");
  // The caller's judgement of the reply answered 200: a result or a fault only where the walks see one.
  net::HttpResponse answered;
  answered.statusCode = 200;
  answered.body.assign(reply.begin(), reply.end());
  const quilt::XmlRpcReplyKind kind = quilt::xmlRpcReplyKind(answered);
  if (kind == quilt::XmlRpcReplyKind::Result)
    fuzzCheck(quilt::isMethodResult(reply), "a result is a methodResponse holding params");
  if (kind == quilt::XmlRpcReplyKind::Fault)
    fuzzCheck(quilt::isFaultResponse(reply), "a fault is a methodResponse holding a fault");
  const std::string text = quilt::firstStringElementText(reply);
  fuzzCheck(text.size() + 17 <= size || text.empty(), "the string element lies inside the reply");
  fuzzCheck(core::isValidUtf8(text), "the string element's text is UTF-8");
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  fuzzCheck(text.empty() || (!blank(text.front()) && !blank(text.back())), "the text without its blank");
  return 0;
}

// Fuzz target for the readers of the replies of the services that sign in with OAuth in the browser: the
// microblog's XML upload result, the social network's upload result (XML or JSON) and session key, the photo
// blog's JSON blog list and post result, and the Korean blog's XML readers. Any bytes give one of the known
// results, and nothing is read that the reply does not hold. The corpus in oauth_service_replies_corpus/
// is replayed by ctest in every build.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "share/form/share_view.h"
#include "share/kit/xml_events.h"
#include "share/services/egloos.h"
#include "share/services/renren.h"
#include "share/services/tumblr2.h"
#include "share/services/weibo.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

bool known(int code) {
  return code == quilt::kUploadCreated || code == quilt::kUploadFailed || code == quilt::kUploadDuplicated;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const int weibo = quilt::weiboUploadResult(bytes);
  fuzzCheck(known(weibo), "a known upload result");
  // The reply is read leniently (a stray control byte dropped, character references resolved), so the
  // code need not stand in the bytes as it is read; the error element that carries it must.
  fuzzCheck(weibo != quilt::kUploadDuplicated || text.find("error") != std::string_view::npos,
            "a duplicate only from an error element");
  const int renren = quilt::renrenUploadResult(bytes);
  fuzzCheck(renren == quilt::kUploadCreated || renren == quilt::kUploadFailed, "a known upload result");
  if (const auto pid = quilt::renrenPhotoId(bytes)) {
    fuzzCheck(renren == quilt::kUploadCreated && !pid->empty(), "a photo id is the upload");
    fuzzCheck(text.find("pid") != std::string_view::npos || text.find('\\') != std::string_view::npos,
              "the id only under pid");
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && text[first] != '{' && text[first] != '[')
      fuzzCheck(quilt::isWholeXmlDocument(bytes), "an id in XML only from a whole document");
  }
  if (const auto key = quilt::renrenSessionKey(std::string(text))) {
    fuzzCheck(!key->empty() && key->find('|') == std::string::npos, "a session key is one piece");
  }
  if (const auto blogs = quilt::tumblrBlogList(text)) {
    fuzzCheck(!blogs->empty(), "a list holds a blog");
    for (const std::string& blog : *blogs) fuzzCheck(blog.size() > 1, "a blog has a name");
  }
  fuzzCheck(known(quilt::tumblrPostResult(text)), "a known post result");

  fuzzCheck(quilt::egloosBlogDomain(bytes).size() <= size, "no domain longer than the reply");
  fuzzCheck(quilt::egloosFileURL(bytes).size() <= size, "no address longer than the reply");
  for (const std::string& name : quilt::egloosCategoryNames(bytes))
    fuzzCheck(name.size() <= size, "no name longer than the reply");
  fuzzCheck(quilt::egloosCategoryNumber(bytes, "Quilts").size() <= size, "no number longer than the reply");
  if (quilt::egloosPostTaken(bytes)) {
    fuzzCheck(text.find("post_url") != std::string_view::npos, "post_url decides");
    fuzzCheck(quilt::isWholeXmlDocument(bytes), "only a whole document is a post");
  }
  if (!quilt::egloosFileURL(bytes).empty())
    fuzzCheck(quilt::isWholeXmlDocument(bytes), "only a whole document names an attachment");
  if (const auto refusal = quilt::egloosPostRefusal(bytes))
    fuzzCheck(!refusal->empty(), "a refusal says something");
  return 0;
}

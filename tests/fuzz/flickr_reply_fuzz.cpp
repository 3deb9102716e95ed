// Fuzz target for the photo service's reply readers: any bytes give a status of 200 or 400, lists and an
// upload reply, never a crash; a status of 200 needs a well-formed reply. The corpus in
// flickr_reply_corpus/ is replayed by ctest in every build.
#include <cstddef>
#include <cstdint>
#include <span>

#include "share/kit/flickr_call.h"
#include "share/kit/xml_events.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> reply(data, size);
  const int status = quilt::checkResponseData(reply);
  if (status != quilt::kFlickrStatusOK && status != quilt::kFlickrStatusFailed) __builtin_trap();
  if (status == quilt::kFlickrStatusOK && size < 12) __builtin_trap();  // "<rsp stat=ok/>" at the least
  for (const auto& set : quilt::getSetDictionary(reply))
    if (set._title.size() > size || set._id.size() > size) __builtin_trap();
  for (const auto& group : quilt::getGroupDictionary(reply))
    if (group._title.size() > size) __builtin_trap();
  for (const auto& text : quilt::getResponseData(reply, "//tag"))
    if (text.size() > size) __builtin_trap();
  for (const char* counters : {"//photos", "//photoset"}) {
    const auto page = quilt::readFlickrPhotoPage(reply, counters);
    if (page.total < 0 || page.pages < 0 || page.page < 0) __builtin_trap();
    if (!page.hasCounters && (page.total || page.pages || page.page)) __builtin_trap();
    if (page.photos.size() * 8 > size) __builtin_trap();  // "<photo/>" each
    for (const auto& photo : page.photos)
      if (photo._id.size() > size || !photo._title.empty()) __builtin_trap();
  }
  net::HttpResponse response;
  response.statusCode = 200;
  response.body.assign(data, data + size);
  const auto upload = quilt::FlickrCalls::readUploadReply(response);
  if (upload.photoId && upload.photoId->size() > size) __builtin_trap();
  if (upload.posted() && !quilt::isWholeXmlDocument(reply)) __builtin_trap();  // an answer, not a part
  return 0;
}

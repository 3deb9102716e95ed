/*
 * Maps share codes to service view class names, gives the service grid's slot order for each
 * language group, and makes service views through the factories registered by code.
 */
#include "share/share_targets.h"

#include "share/form/share_view.h"

namespace quilt {

// Codes 6 to 19, 22 and 23 have names. Codes 0 to 5, 20, 21 and 24 get nullopt, which is why
// layoutServiceGrid keeps those slots without a registered view.
std::optional<std::string> shareServiceClassName(int code) {
  switch (code) {
    case kShareTwitter:
      return "Twitter";
    case kShareFacebook:
      return "FacebookGraph";
    case kShareFlickr:
      return "Flickr";
    case kSharePicasa:
      return "Picasa";
    case kShareBlogger:
      return "Blogger";
    case kShareWordpress:
      return "Wordpress";
    case kShareTumblr:
      return "Tumblr2";
    case kShareTistory:
      return "Tistory";
    case kShareMe2Day:
      return "Me2Day";
    case kShareNaver:
      return "Naver";
    case kShareFC2:
      return "FC2";
    case kShareEgloos:
      return "Egloos";
    case kSharePosterous:
      return "Posterous";
    case kShareMyspace:
      return "Myspace";
    case kShareWeibo:
      return "Weibo";
    case kShareRenRen:
      return "RenRen";
    default:
      return std::nullopt;
  }
}

// The three orders differ only in where 9, 10, 11, 12, 16 and 17 stand. Codes 19 and 23 never
// appear, and 22 appears only when passed as w.
std::array<int, kServiceSlotCount> shareSlotOrder(int languageGroup, int weiboSlotCode) {
  const int w = weiboSlotCode;
  switch (languageGroup) {
    case 1:
      return {6, 7, 8, 20, 12, 11, 9, 10, 17, 13, 14, 15, 18, 16, w, 21};
    case 2:
      return {6, 7, 8, 20, 9, 10, 12, 11, 16, 13, 14, 15, 18, 17, w, 21};
    default:
      return {6, 7, 8, 20, 12, 11, 9, 10, 16, 13, 14, 15, 18, 17, w, 21};
  }
}

std::shared_ptr<ShareView> ShareServiceRegistry::make(int code, const gfx::Rect& frame,
                                                      const std::string& databasePath) const {
  const auto found = factories_.find(code);
  // A code registered with an empty factory reports true from has() but makes nothing here.
  if (found == factories_.end() || !found->second) return nullptr;
  return found->second(frame, databasePath);
}

}  // namespace quilt

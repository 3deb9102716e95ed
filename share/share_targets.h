// The share targets: their codes, their buttons' images, the order of the service grid by language, and
// the service views that exist, each made by its factory.
//
// A button carries the tag code + 1. Codes 0-5 are the device strip, 6-24 the services, the hand-overs to
// other applications (20, 21) and the empty slot (24). Myspace (19) and RenRen (23) have views but no
// button.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/geometry.h"
#include "share/form/share_view.h"

namespace quilt {

enum ShareCode : int {
  kShareMail = 0,
  kSharePhotoLibrary = 1,
  kShareGallery = 2,
  kShareWiFiExport = 3,
  kSharePrint = 4,
  kSharePreview = 5,
  kShareTwitter = 6,
  kShareFacebook = 7,
  kShareFlickr = 8,
  kSharePicasa = 9,
  kShareBlogger = 10,
  kShareWordpress = 11,
  kShareTumblr = 12,
  kShareTistory = 13,
  kShareMe2Day = 14,
  kShareNaver = 15,
  kShareFC2 = 16,
  kShareEgloos = 17,
  kSharePosterous = 18,
  kShareMyspace = 19,
  kShareInstagram = 20,
  kShareOtherApps = 21,
  kShareWeibo = 22,
  kShareRenRen = 23,
  kShareBlank = 24,
};

inline constexpr int kShareCodeCount = 25;
inline constexpr int kDeviceTargetCount = 6;
inline constexpr int kServiceSlotCount = 16;

// The button image of each code.
inline constexpr std::array<const char*, kShareCodeCount> kShareImageNames = {
    "shareMail.png",      "sharePhoto.png",     "shareGallery.png",  "shareExport.png",    "sharePrint.png",
    "sharePreview.png",   "shareTwitter.png",   "shareFacebook.png", "shareFlickr.png",    "sharePicasa.png",
    "shareBlogger.png",   "shareWordpress.png", "shareTumblr.png",   "shareTistory.png",   "shareMe2day.png",
    "shareNaver.png",     "shareFC2.png",       "shareEgloos.png",   "sharePosterous.png", "shareMyspace.png",
    "shareInstagram.png", "shareOtherApps.png", "shareWeibo.png",    "shareRenren.png",    "shareBlank.png"};

// The service view class of a service code ("Twitter", "FacebookGraph", ...); nothing for other codes.
std::optional<std::string> shareServiceClassName(int code);

// The sixteen grid slots in order for the language group (1 Korean, 2 Chinese, 0 any other), with
// `weiboSlotCode` (kShareWeibo or kShareBlank) in the last-but-one slot.
std::array<int, kServiceSlotCount> shareSlotOrder(int languageGroup, int weiboSlotCode);

// Makes a service view over the frame with the account store at the path; null when it cannot.
using ShareServiceFactory =
    std::function<std::shared_ptr<ShareView>(const gfx::Rect& frame, const std::string& databasePath)>;

// The service views that exist, by code. The application registers each service as it is built; the
// share screen shows a service button only for a code registered here.
class ShareServiceRegistry {
 public:
  void add(int code, ShareServiceFactory factory) { factories_[code] = std::move(factory); }
  // A service view class made through ShareView::create: registry.add<Wordpress>(kShareWordpress).
  template <class Service>
  void add(int code) {
    add(code, [](const gfx::Rect& frame, const std::string& databasePath) -> std::shared_ptr<ShareView> {
      return ShareView::create<Service>(frame, databasePath);
    });
  }
  void remove(int code) { factories_.erase(code); }
  bool has(int code) const { return factories_.contains(code); }
  std::shared_ptr<ShareView> make(int code, const gfx::Rect& frame, const std::string& databasePath) const;

 private:
  std::map<int, ShareServiceFactory> factories_;
};

}  // namespace quilt

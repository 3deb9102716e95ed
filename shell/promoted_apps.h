// The maker's other applications that the promotion banner and the further-apps list show: their store
// ids (their store pages are settings, see store_links.h), names, descriptions and pictures. This is data
// shipped with the application; the pictures are in the bundle.
#pragma once

#include <array>

namespace quilt {

struct PromotedApp {
  const char* storeId;
  const char* picture;         // the list's 57 x 57 picture
  const char* banner;          // the banner's page picture, 296 x 186
  const char* title;           // the application's name, as written in every language
  const char* descriptionKey;  // strings-table keys of the two description lines
  const char* description2Key;
};

inline constexpr int kPromotedAppCount = 5;
extern const std::array<PromotedApp, kPromotedAppCount> kPromotedApps;

}  // namespace quilt

/*
 * Defines the fixed table of promoted applications declared in the header, one entry each with its
 * store id, list picture, banner picture, title and two strings-table description keys.
 */
#include "shell/promoted_apps.h"

namespace quilt {

// There must be exactly kPromotedAppCount entries: more will not compile, and any missing ones
// would be left with null pointers.
const std::array<PromotedApp, kPromotedAppCount> kPromotedApps = {{
    {"318765301", "moreApp01.png", "bgBanner02.png", "Stitchbook", "MORE_APP_1_DESC", "MORE_APP_1_DESC2"},
    {"318765302", "moreApp02.png", "bgBanner03.png", "Lanternly", "MORE_APP_2_DESC", "MORE_APP_2_DESC2"},
    {"318765303", "moreApp03.png", "bgBanner04.png", "Kiteworks", "MORE_APP_3_DESC", "MORE_APP_3_DESC2"},
    {"318765304", "moreApp04.png", "bgBanner05.png", "Button Tin", "MORE_APP_4_DESC", "MORE_APP_4_DESC2"},
    {"318765305", "moreApp05.png", "bgBanner06.png", "Mossy Days", "MORE_APP_5_DESC", "MORE_APP_5_DESC2"},
}};

}  // namespace quilt

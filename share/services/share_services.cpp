#include "share/services/share_services.h"

#include "share/services/blogger.h"
#include "share/services/picasa.h"
#include "share/services/posterous.h"

namespace quilt {

void registerShareServices(ShareServiceRegistry& registry) {
  // One line per service as each is built, for example: registry.add<Wordpress>(kShareWordpress);
  registry.add<Picasa>(kSharePicasa);
  registry.add<Blogger>(kShareBlogger);
  registry.add<Posterous>(kSharePosterous);
}

}  // namespace quilt

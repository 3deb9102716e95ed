#include "share/services/share_services.h"

#include "share/services/flickr.h"

namespace quilt {

void registerShareServices(ShareServiceRegistry& registry) {
  // One line per service as each is built, for example: registry.add<Wordpress>(kShareWordpress);
  registry.add<Flickr>(kShareFlickr);
}

}  // namespace quilt

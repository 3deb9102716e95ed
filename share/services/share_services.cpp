#include "share/services/share_services.h"

namespace quilt {

void registerShareServices(ShareServiceRegistry& registry) {
  // One line per service as each is built, for example: registry.add<Wordpress>(kShareWordpress);
  (void)registry;
}

}  // namespace quilt

#include "share/services/share_services.h"

#include "share/services/wordpress.h"

namespace quilt {

void registerShareServices(ShareServiceRegistry& registry) {
  registry.add<Wordpress>(kShareWordpress);
}

}  // namespace quilt

#include "share/services/share_services.h"

#include "share/services/fc2.h"
#include "share/services/naver.h"
#include "share/services/tistory.h"
#include "share/services/wordpress.h"

namespace quilt {

void registerShareServices(ShareServiceRegistry& registry) {
  registry.add<Wordpress>(kShareWordpress);
  registry.add<Tistory>(kShareTistory);
  registry.add<Naver>(kShareNaver);
  registry.add<FC2>(kShareFC2);
}

}  // namespace quilt

/*
 * Registers each posting service's view class with the registry under its share code, one add call
 * per service, fifteen in all.
 */
#include "share/services/share_services.h"

#include "share/services/blogger.h"
#include "share/services/egloos.h"
#include "share/services/facebook_graph.h"
#include "share/services/fc2.h"
#include "share/services/flickr.h"
#include "share/services/me2day.h"
#include "share/services/naver.h"
#include "share/services/picasa.h"
#include "share/services/posterous.h"
#include "share/services/renren.h"
#include "share/services/tistory.h"
#include "share/services/tumblr2.h"
#include "share/services/twitter.h"
#include "share/services/weibo.h"
#include "share/services/wordpress.h"

namespace quilt {

// Adding a service means one more add line here, with its view class and its code.
void registerShareServices(ShareServiceRegistry& registry) {
  registry.add<Flickr>(kShareFlickr);
  registry.add<Picasa>(kSharePicasa);
  registry.add<Blogger>(kShareBlogger);
  registry.add<Wordpress>(kShareWordpress);
  registry.add<Tistory>(kShareTistory);
  registry.add<Naver>(kShareNaver);
  registry.add<FC2>(kShareFC2);
  registry.add<Posterous>(kSharePosterous);
  registry.add<Twitter>(kShareTwitter);
  registry.add<Me2Day>(kShareMe2Day);
  // The microblog's and the social network's codes have no button here: only their views exist.
  registry.add<Weibo>(kShareWeibo);
  registry.add<RenRen>(kShareRenRen);
  // A view class and its share code need not share a name: Tumblr2 goes under kShareTumblr, and
  // FacebookGraph below goes under kShareFacebook.
  registry.add<Tumblr2>(kShareTumblr);
  registry.add<Egloos>(kShareEgloos);
  registry.add<FacebookGraph>(kShareFacebook);
}

}  // namespace quilt

#include "foundation/service_endpoints.h"

#include "foundation/service_settings.h"

namespace quilt {

namespace {

// The sign-in callbacks of the services registered with a web address of the application's own site.
constexpr const char* kOwnCallback = "https://www.quiltorama.example/callback";

using enum ServiceSettingKind;

constexpr ServiceSettingEntry kEntries[] = {
    {kFlickrAPIHostSetting, "https://api.flickr.com", Host},
    {kFlickrWebHostSetting, "https://www.flickr.com", Host},
    {kFlickrStaticPhotoHostSetting, "https://farm{farm}.staticflickr.com", Template},
    {kFlickrAPIKeySetting, "7d3a9c41e0b26f58a1c4e97d20b5f3a6", Key},
    {kFlickrSharedSecretSetting, "3e9f1b7a6c0d4852", Secret},

    {kGoogleAccountHostSetting, "https://www.google.com", Host},
    {kPicasaHostSetting, "https://picasaweb.google.com", Host},
    {kBloggerHostSetting, "https://www.blogger.com", Host},

    {kPosterousAPIHostSetting, "https://posterous.com", Host},
    {kEgloosAPIHostSetting, "https://api.egloos.com", Host},
    {kEgloosConsumerKeySetting, "2c9e71b05a3f8d64e0b2c7a19f5d3e08b6a4c2e71", Key},
    {kEgloosConsumerSecretSetting, "e82b6d0f47a1c9355f0e8b2d716ca94b", Secret},
    {kEgloosCallbackURLSetting, kOwnCallback, Callback},
    {kFC2BlogHostSetting, "https://blog.fc2.com", Host},
    {kNaverAPIHostSetting, "https://api.blog.naver.com", Host},

    {kWeiboAPIHostSetting, "https://api.t.sina.com.cn", Host},
    {kWeiboConsumerKeySetting, "2730468915", Key},
    {kWeiboConsumerSecretSetting, "9f2c1a2d77a15e80a3a1c0d8e06c8f57", Secret},
    {kWeiboCallbackURLSetting, kOwnCallback, Callback},
    {kRenRenAuthHostSetting, "https://graph.renren.com", Host},
    {kRenRenAPIHostSetting, "https://api.renren.com", Host},
    {kRenRenAPIKeySetting, "e4a07c5b19f63d82b7c0e5a14f9d2b36", Key},
    {kRenRenSecretKeySetting, "0f5d8a2c61e94b73a8d2c05e9b17f4a6", Secret},

    {kTumblrWebHostSetting, "https://www.tumblr.com", Host},
    {kTumblrAPIHostSetting, "https://api.tumblr.com", Host},
    {kTumblrBlogDomainSetting, "tumblr.com", Domain},
    {kTumblrConsumerKeySetting, "Vt7Lm2QxRb9Nw4KpZs6Hc1YdJf8Ge3Ua5Tk0Wn2Xr7Bq4Mz9Pe", Key},
    {kTumblrConsumerSecretSetting, "Hq3Zs8Wk1Lr6Tc0Nb5Vx9Pm2Jd7Fy4Gu8Ea3Ko1Ri6Sw5Dn0Yh", Secret},
    {kTumblrCallbackURLSetting, kOwnCallback, Callback},

    {kTwitterAPIHostSetting, "https://api.twitter.com", Host},
    {kTwitterConsumerKeySetting, "Qm7rTz2xKp4LdV9sNh3bWe", Key},
    {kTwitterConsumerSecretSetting, "Xh4Nq8ZrLw2Pc6Tm0Ks9Bd3Fy7Gv5Jn1Ra8Ue4Y", Secret},
    {kMobyPictureAPIHostSetting, "https://api.mobypicture.com", Host},
    {kMobyPictureDeveloperKeySetting, "pR3tWq8Mz5LkD2Hx", Key},
    {kTwitpicAPIHostSetting, "https://api.twitpic.com", Host},
    {kTwitpicAPIKeySetting, "7c2e91fa04b83d56e1a9c07f4b2d68e3", Key},
    {kYfrogAPIHostSetting, "https://yfrog.com", Host},

    {kFacebookAPIHostSetting, "https://graph.facebook.com", Host},
    {kFacebookWebHostSetting, "https://www.facebook.com", Host},
    {kFacebookAppIdSetting, "304917562238406", Key},

    {kMyspaceAPIHostSetting, "https://api.myspace.com", Host},
    {kMyspaceOpenSocialHostSetting, "https://opensocial.myspace.com", Host},
    {kMyspaceConsumerKeySetting, "c47e09b2a85d4f13b6e2d9a0f3718c5e", Key},
    {kMyspaceConsumerSecretSetting, "9a3f5c01e7b84d26a0c9f4e13b7d2856e1a04c9b7f3d2e58c6b90a1f4e7d3c25",
     Secret},
    {kMyspaceCallbackURLSetting, "quiltorama://oauthcallback/", Callback},

    {kMe2DayAPIHostSetting, "https://me2day.net", Host},
    {kMe2DayApplicationKeySetting, "5d0e7a91c3b24f68a2e9170bd4c6f835", Key},
};

}  // namespace

std::span<const ServiceSettingEntry> serviceEndpointSettings() {
  return kEntries;
}

std::string serviceEndpoint(const char* hostKey, const std::string& path) {
  return serviceSetting(hostKey) + path;
}

std::string flickrStaticPhotoHost(const std::string& farm) {
  std::string host = serviceSetting(kFlickrStaticPhotoHostSetting);
  const std::string placeholder = "{farm}";
  if (const size_t at = host.find(placeholder); at != std::string::npos)
    host.replace(at, placeholder.size(), farm);
  return host;
}

}  // namespace quilt

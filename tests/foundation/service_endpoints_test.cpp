// Every web service's host, key, secret and callback is a setting with a default: hosts are https
// addresses without a path, keys and secrets are the registered values, and a stored value wins.
#include "foundation/service_endpoints.h"

#include <gtest/gtest.h>

#include <set>

#include "foundation/service_settings.h"
#include "platform/core/user_defaults.h"

namespace {

using quilt::ServiceSettingKind;

// Each setting must appear once, have a non-empty default, and read back that default while
// nothing is stored for it.
TEST(ServiceEndpoints, EverySettingHasADefaultOfItsKind) {
  std::set<std::string> keys;
  for (const auto& entry : quilt::serviceEndpointSettings()) {
    const std::string key = entry.key, value = entry.defaultValue;
    EXPECT_TRUE(keys.insert(key).second) << key << " listed twice";
    EXPECT_FALSE(value.empty()) << key;
    EXPECT_EQ(quilt::serviceSetting(key), value) << key;
    switch (entry.kind) {
      case ServiceSettingKind::Host:
      case ServiceSettingKind::Template: {
        // An ASSERT inside the loop ends the whole test on failure, skipping the remaining entries
        // and the key list below.
        ASSERT_EQ(value.rfind("https://", 0), 0u) << key;
        // Scheme and host only: the callers add the paths.
        EXPECT_EQ(value.find('/', 8), std::string::npos) << key;
        // The default must hold no query, fragment or space.
        EXPECT_EQ(value.find_first_of("?# "), std::string::npos) << key;
        // An entry is a template exactly when its default holds the "{farm}" placeholder; a host
        // never does.
        EXPECT_EQ(entry.kind == ServiceSettingKind::Template, value.find("{farm}") != std::string::npos)
            << key;
        break;
      }
      case ServiceSettingKind::Domain:
        // A domain is a bare name, with no scheme, port or path.
        EXPECT_EQ(value.find_first_of("/:"), std::string::npos) << key;
        break;
      case ServiceSettingKind::Callback:
        // A callback only needs a scheme separator; it may use a custom scheme.
        EXPECT_NE(value.find("://"), std::string::npos) << key;
        break;
      case ServiceSettingKind::Key:
      case ServiceSettingKind::Secret:
      case ServiceSettingKind::Text:
        // Keys, secrets and texts must have no spaces or line breaks that could slip into a
        // request.
        EXPECT_EQ(value.find_first_of(" \r\n"), std::string::npos) << key;
        break;
    }
  }
  // Each service is there with its hosts and credentials.
  for (const char* key : {"FlickrAPIHost",        "FlickrAPIKey",
                          "FlickrSharedSecret",   "FlickrStaticPhotoHost",
                          "GoogleAccountHost",    "PicasaHost",
                          "BloggerHost",          "PosterousAPIHost",
                          "EgloosAPIHost",        "EgloosConsumerKey",
                          "EgloosConsumerSecret", "EgloosCallbackURL",
                          "FC2BlogHost",          "NaverAPIHost",
                          "WeiboAPIHost",         "WeiboConsumerKey",
                          "WeiboConsumerSecret",  "WeiboCallbackURL",
                          "RenRenAuthHost",       "RenRenAPIHost",
                          "RenRenAPIKey",         "RenRenSecretKey",
                          "TumblrWebHost",        "TumblrAPIHost",
                          "TumblrConsumerKey",    "TumblrConsumerSecret",
                          "TumblrCallbackURL",    "TwitterAPIHost",
                          "TwitterConsumerKey",   "TwitterConsumerSecret",
                          "MobyPictureAPIHost",   "MobyPictureDeveloperKey",
                          "TwitpicAPIHost",       "TwitpicAPIKey",
                          "YfrogAPIHost",         "FacebookAPIHost",
                          "FacebookWebHost",      "FacebookAppId",
                          "MyspaceAPIHost",       "MyspaceOpenSocialHost",
                          "MyspaceConsumerKey",   "MyspaceConsumerSecret",
                          "MyspaceCallbackURL",   "Me2DayAPIHost",
                          "Me2DayApplicationKey"})
    EXPECT_EQ(keys.count(key), 1u) << key;
}

TEST(ServiceEndpoints, RegisteredValuesAreTheDefaults) {
  EXPECT_EQ(quilt::serviceSetting(quilt::kFlickrAPIKeySetting), "7d00aeb6797977429e2184f348e6f33a");
  EXPECT_EQ(quilt::serviceSetting(quilt::kWeiboConsumerKeySetting), "2730468915");
  EXPECT_EQ(quilt::serviceSetting(quilt::kMyspaceCallbackURLSetting), "quiltorama://oauthcallback/");
  EXPECT_EQ(quilt::serviceSetting(quilt::kFacebookAppIdSetting), "304917562238406");
}

TEST(ServiceEndpoints, AStoredHostPointsTheServiceElsewhere) {
  auto& defaults = core::UserDefaults::standard();
  // The endpoint is the host setting with the caller's path appended.
  EXPECT_EQ(quilt::serviceEndpoint(quilt::kFlickrAPIHostSetting, "/services/rest/"),
            "https://api.flickr.com/services/rest/");
  // The farm id replaces the "{farm}" placeholder in the template.
  EXPECT_EQ(quilt::flickrStaticPhotoHost("3"), "https://farm3.staticflickr.com");

  // A stored value wins over the default, even one that does not meet the checks applied to
  // defaults, such as plain http with a port.
  defaults.set(quilt::kFlickrAPIHostSetting, core::Value("http://127.0.0.1:8123"));
  defaults.set(quilt::kFlickrStaticPhotoHostSetting, core::Value("http://127.0.0.1:8124/farm{farm}"));
  EXPECT_EQ(quilt::serviceEndpoint(quilt::kFlickrAPIHostSetting, "/services/rest/"),
            "http://127.0.0.1:8123/services/rest/");
  // A stored template may carry a path; the farm id still replaces its placeholder.
  EXPECT_EQ(quilt::flickrStaticPhotoHost("7"), "http://127.0.0.1:8124/farm7");
  defaults.remove(quilt::kFlickrAPIHostSetting);
  defaults.remove(quilt::kFlickrStaticPhotoHostSetting);
  // Removing the stored value brings the default back.
  EXPECT_EQ(quilt::serviceSetting(quilt::kFlickrAPIHostSetting), "https://api.flickr.com");
}

}  // namespace

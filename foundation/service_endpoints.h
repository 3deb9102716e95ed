// The web services' endpoints and built-in credentials as settings: every host, consumer key and
// secret, callback address and static photo host. A host setting holds a scheme and host (and a port
// where one is needed), without a path: "https://api.example.com"; tests point it at "http://127.0.0.1:N".
// Each default is the service's public https address or the value the service was registered with.
#pragma once

#include <span>
#include <string>

namespace quilt {

enum class ServiceSettingKind {
  Host,      // scheme and host, https by default
  Template,  // a host with "{farm}" in it, for the photo host of one storage farm
  Domain,    // a bare domain name that addresses are made of
  Key,       // a consumer key, API key or application id sent with the calls
  Secret,    // a consumer or shared secret that signs the calls; never sent, logged or shown
  Callback,  // where a web sign-in comes back to
  Text,      // a fixed text the service asks for
};

struct ServiceSettingEntry {
  const char* key;
  const char* defaultValue;
  ServiceSettingKind kind;
};

// Flickr.
inline constexpr const char* kFlickrAPIHostSetting = "FlickrAPIHost";
inline constexpr const char* kFlickrWebHostSetting = "FlickrWebHost";
inline constexpr const char* kFlickrStaticPhotoHostSetting = "FlickrStaticPhotoHost";
inline constexpr const char* kFlickrAPIKeySetting = "FlickrAPIKey";
inline constexpr const char* kFlickrSharedSecretSetting = "FlickrSharedSecret";
// Google: the account service (ClientLogin), the web albums and the blogs.
inline constexpr const char* kGoogleAccountHostSetting = "GoogleAccountHost";
inline constexpr const char* kPicasaHostSetting = "PicasaHost";
inline constexpr const char* kBloggerHostSetting = "BloggerHost";
// Blogs with fixed hosts (the self-hosted blogs and Tistory use the address the user types).
inline constexpr const char* kPosterousAPIHostSetting = "PosterousAPIHost";
inline constexpr const char* kEgloosAPIHostSetting = "EgloosAPIHost";
inline constexpr const char* kEgloosConsumerKeySetting = "EgloosConsumerKey";
inline constexpr const char* kEgloosConsumerSecretSetting = "EgloosConsumerSecret";
inline constexpr const char* kEgloosCallbackURLSetting = "EgloosCallbackURL";
inline constexpr const char* kFC2BlogHostSetting = "FC2BlogHost";
inline constexpr const char* kNaverAPIHostSetting = "NaverAPIHost";
// Weibo and RenRen.
inline constexpr const char* kWeiboAPIHostSetting = "WeiboAPIHost";
inline constexpr const char* kWeiboConsumerKeySetting = "WeiboConsumerKey";
inline constexpr const char* kWeiboConsumerSecretSetting = "WeiboConsumerSecret";
inline constexpr const char* kWeiboCallbackURLSetting = "WeiboCallbackURL";
inline constexpr const char* kRenRenAuthHostSetting = "RenRenAuthHost";
inline constexpr const char* kRenRenAPIHostSetting = "RenRenAPIHost";
inline constexpr const char* kRenRenAPIKeySetting = "RenRenAPIKey";
inline constexpr const char* kRenRenSecretKeySetting = "RenRenSecretKey";
// Tumblr (both its views).
inline constexpr const char* kTumblrWebHostSetting = "TumblrWebHost";
inline constexpr const char* kTumblrAPIHostSetting = "TumblrAPIHost";
inline constexpr const char* kTumblrBlogDomainSetting = "TumblrBlogDomain";
inline constexpr const char* kTumblrConsumerKeySetting = "TumblrConsumerKey";
inline constexpr const char* kTumblrConsumerSecretSetting = "TumblrConsumerSecret";
inline constexpr const char* kTumblrCallbackURLSetting = "TumblrCallbackURL";
// Twitter and the image hosts of its posts.
inline constexpr const char* kTwitterAPIHostSetting = "TwitterAPIHost";
inline constexpr const char* kTwitterConsumerKeySetting = "TwitterConsumerKey";
inline constexpr const char* kTwitterConsumerSecretSetting = "TwitterConsumerSecret";
inline constexpr const char* kMobyPictureAPIHostSetting = "MobyPictureAPIHost";
inline constexpr const char* kMobyPictureDeveloperKeySetting = "MobyPictureDeveloperKey";
inline constexpr const char* kTwitpicAPIHostSetting = "TwitpicAPIHost";
inline constexpr const char* kTwitpicAPIKeySetting = "TwitpicAPIKey";
inline constexpr const char* kYfrogAPIHostSetting = "YfrogAPIHost";
// Facebook.
inline constexpr const char* kFacebookAPIHostSetting = "FacebookAPIHost";
inline constexpr const char* kFacebookWebHostSetting = "FacebookWebHost";
inline constexpr const char* kFacebookAppIdSetting = "FacebookAppId";
// Myspace.
inline constexpr const char* kMyspaceAPIHostSetting = "MyspaceAPIHost";
inline constexpr const char* kMyspaceOpenSocialHostSetting = "MyspaceOpenSocialHost";
inline constexpr const char* kMyspaceConsumerKeySetting = "MyspaceConsumerKey";
inline constexpr const char* kMyspaceConsumerSecretSetting = "MyspaceConsumerSecret";
inline constexpr const char* kMyspaceCallbackURLSetting = "MyspaceCallbackURL";
// Me2Day.
inline constexpr const char* kMe2DayAPIHostSetting = "Me2DayAPIHost";
inline constexpr const char* kMe2DayApplicationKeySetting = "Me2DayApplicationKey";

// Every entry above, once each.
std::span<const ServiceSettingEntry> serviceEndpointSettings();

// The host setting's value followed by the path: serviceEndpoint(kFlickrAPIHostSetting, "/services/rest/").
std::string serviceEndpoint(const char* hostKey, const std::string& path);
// The static photo host of one storage farm: the template setting with "{farm}" replaced.
std::string flickrStaticPhotoHost(const std::string& farm);

}  // namespace quilt

/*
 * Plays every web service the road reaches on one loopback fake and gathers every secret that
 * passes through it. start() first starts the OAuth provider and registers the application's
 * consumer keys with it. It then points the host settings at the fake, builds the Flickr fake on
 * the same service, registers the routes and seeds the secret set. A route is either a canned
 * reply, a handler that forwards the request to the provider through handOn() (which harvests the
 * tokens in the answer), or an XML-RPC handler chosen by the blog's path. refusedSignedCalls() and
 * secretsSeen() read the fake's recorded requests afterwards; the first keeps a cursor so that
 * each request is checked once.
 */
#include "tests/app/services/services_fake.h"

#include <fstream>
#include <map>
#include <sstream>

#include "foundation/service_settings.h"
#include "platform/core/user_defaults.h"
#include "share/kit/reply_parsing.h"
#include "share/kit/url_encoding.h"

namespace services_road {

using share_fakes::CannedReply;
using share_fakes::RecordedRequest;

namespace {

// Tokens the fake itself issues, long and unlike anything else the road carries.
constexpr const char* kGoogleAuthPrefix = "GAUTH-7c1e94b2d05a";
// Added to the secret set by start(), since these are issued by fixed replies and never pass
// through handOn().
constexpr const char* kMe2DayFullToken = "ME2FULL-5b9d03e7c2a1";
constexpr const char* kPosterousToken = "PSTTOK-e41f8a2c97d0";

// Wraps the body in an XML declaration and always answers 200; the json and atom helpers below
// take their status from the caller.
CannedReply xml(const std::string& body) {
  return CannedReply::text(200, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body, "text/xml");
}
CannedReply json(int status, const std::string& body) {
  return CannedReply::text(status, body, "application/json");
}
CannedReply atom(int status, const std::string& body) {
  return CannedReply::text(status, body, "application/atom+xml");
}

// Reads the whole fixture under QUILT_FIXTURE_DIR in binary, so the text is byte for byte as
// recorded; a file that cannot be opened gives an empty text.
std::string fixtureText(const std::string& relativePath) {
  std::ifstream file(std::string(QUILT_FIXTURE_DIR) + "/" + relativePath, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The search resumes after the inserted text, so a replacement that contains `from` is not matched
// again: "aXa" with "a"→"aa" gives "aaXa", then a search from 2 finds the last "a", giving
// "aaXaa".
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// ---- XML-RPC replies as each blog writes them ----

std::string methodResponse(const std::string& value) {
  // Puts one return value into the XML-RPC methodResponse envelope; the value must already be the
  // inside of a <value> element.
  return "<?xml version=\"1.0\"?><methodResponse><params><param><value>" + value +
         "</value></param></params></methodResponse>";
}
// Members are written in the order given, each value placed as it is (typed or bare).
std::string xmlRpcStruct(const std::vector<std::pair<std::string, std::string>>& members) {
  std::string text = "<struct>";
  for (const auto& [name, value] : members)
    text += "<member><name>" + name + "</name><value>" + value + "</value></member>";
  return text + "</struct>";
}
std::string xmlRpcArray(const std::vector<std::string>& values) {
  std::string text = "<array><data>";
  for (const auto& value : values) text += "<value>" + value + "</value>";
  return text + "</data></array>";
}
// An explicit <string> type; a bare value inside <value> is also a string in XML-RPC, which is how
// the Naver replies below are written.
std::string typed(const std::string& text) {
  return "<string>" + text + "</string>";
}

// The blog services' replies by method, for the blog at a path of the fake.
using BlogReplies = std::map<std::string, std::string>;

// Tistory's categories carry typed ids, descriptions, counted titles and links, and newPost
// answers with a typed post id.
BlogReplies tistoryReplies() {
  const auto category = [](const std::string& id, const std::string& name) {
    return xmlRpcStruct({{"categoryId", typed(id)},
                         {"description", typed(name)},
                         {"title", typed(name + " (3)")},
                         {"htmlUrl", typed("http://blog.example.net/category/" + id)}});
  };
  return {{"metaWeblog.getCategories",
           methodResponse(xmlRpcArray({category("1", "Travel"), category("2", "Garden")}))},
          {"metaWeblog.newMediaObject",
           methodResponse(xmlRpcStruct({{"url", typed("http://cfile.example.net/image/2a9f.jpg")}}))},
          {"metaWeblog.newPost", methodResponse(typed("3107"))}};
}

// Naver's replies have no category ids and leave values untyped, including the newPost id.
BlogReplies naverReplies() {
  const auto category = [](const std::string& name) {
    return xmlRpcStruct(
        {{"description", name}, {"title", name}, {"htmlUrl", "http://blog.example.net/" + name}});
  };
  return {{"metaWeblog.getCategories", methodResponse(xmlRpcArray({category("Travel"), category("Garden")}))},
          {"metaWeblog.newMediaObject",
           methodResponse(xmlRpcStruct({{"url", typed("http://blogfiles.example.net/20261214_1/quilt")}}))},
          {"metaWeblog.newPost", methodResponse("2811")}};
}

// FC2 also answers mt.getCategoryList, and the two mt calls that follow the post; both get the
// same boolean-true reply.
BlogReplies fc2Replies() {
  const auto category = [](const std::string& id, const std::string& name) {
    return xmlRpcStruct(
        {{"categoryId", typed(id)}, {"description", typed(name + " posts")}, {"title", typed(name)}});
  };
  const auto listed = [](const std::string& id, const std::string& name) {
    return xmlRpcStruct({{"categoryId", typed(id)}, {"categoryName", typed(name)}});
  };
  const std::string done = methodResponse("<boolean>1</boolean>");
  return {
      {"metaWeblog.getCategories",
       methodResponse(xmlRpcArray({category("11", "Travel"), category("12", "Garden")}))},
      {"mt.getCategoryList", methodResponse(xmlRpcArray({listed("11", "Travel"), listed("12", "Garden")}))},
      {"metaWeblog.newMediaObject",
       methodResponse(xmlRpcStruct({{"url", typed("http://blog-imgs.example.net/q/quilter/q.jpg")}}))},
      {"metaWeblog.newPost", methodResponse(typed("3107"))},
      {"mt.setPostCategories", done},
      {"mt.publishPost", done}};
}

// The replies come from recorded fixtures: the address the recording was made against is rewritten
// to `blogAddress`, so every link in them leads back to the fake's /wordpress part.
BlogReplies wordpressReplies(const std::string& blogAddress) {
  // Recorded from a real blog served at this address.
  const std::string recorded = "http://127.0.0.1:42031";
  BlogReplies replies;
  // One fixture per method, read from share/wordpress/<method>.xml, e.g. metaWeblog.newPost from
  // newPost.xml.
  for (const char* method : {"getCategories", "newMediaObject", "newPost"})
    replies[std::string("metaWeblog.") + method] =
        replaceAll(fixtureText(std::string("share/wordpress/") + method + ".xml"), recorded, blogAddress);
  return replies;
}

}  // namespace

ServicesFake::ServicesFake() = default;

// Drops the Flickr fake first, then removes every endpoint setting from the standard defaults,
// including those pointHosts() wrote, so they do not outlive the fake.
ServicesFake::~ServicesFake() {
  flickr_.reset();
  for (const quilt::ServiceSettingEntry& entry : quilt::serviceEndpointSettings())
    core::UserDefaults::standard().remove(entry.key);
}

// A non-zero result from the provider (such as share_test::kProviderSkipped) is returned unchanged
// and nothing else is set up; past that point the result is always 0.
int ServicesFake::start() {
  const int started = provider_.start();
  if (started != 0) return started;
  // The provider is given the consumer keys and secrets the application reads from its settings,
  // so the signatures the application makes verify against the same pair.
  provider_.addClient(quilt::serviceSetting(quilt::kTumblrConsumerKeySetting),
                      quilt::serviceSetting(quilt::kTumblrConsumerSecretSetting));
  provider_.addClient(quilt::serviceSetting(quilt::kEgloosConsumerKeySetting),
                      quilt::serviceSetting(quilt::kEgloosConsumerSecretSetting));
  provider_.addClient(quilt::serviceSetting(quilt::kTwitterConsumerKeySetting),
                      quilt::serviceSetting(quilt::kTwitterConsumerSecretSetting));
  // The settings hold only an app id for this service, so the provider's client gets a fixed
  // secret beside it.
  provider_.addClient(quilt::serviceSetting(quilt::kFacebookAppIdSetting), "unused-app-secret");
  // Hosts are pointed before the Flickr fake and the routes are built; every address comes from
  // url(), i.e. from the running fake.
  pointHosts();
  flickr_ = std::make_unique<share_test::FlickrFake>(fake_);
  routeProviderSteps();
  routeTwitter();
  routeFacebook();
  routeGoogle();
  routeBlogs();
  routeOthers();
  // Every endpoint setting of kind Secret goes into the secret set, alongside the Flickr fixture's
  // frob and token and the fake's own issued tokens.
  for (const quilt::ServiceSettingEntry& entry : quilt::serviceEndpointSettings())
    if (entry.kind == quilt::ServiceSettingKind::Secret) addSecret(quilt::serviceSetting(entry.key));
  for (const char* flickrSecret : {share_test::kFixtureFrob, share_test::kFixtureToken})
    addSecret(flickrSecret);
  for (const char* issued : {kMe2DayFullToken, kPosterousToken}) addSecret(issued);
  return 0;
}

void ServicesFake::pointHosts() {
  auto& defaults = core::UserDefaults::standard();
  // Every host first under a path named after its setting, so that nothing the road does leaves the
  // machine; then the hosts the road walks, where their calls are served.
  for (const quilt::ServiceSettingEntry& entry : quilt::serviceEndpointSettings())
    if (entry.kind == quilt::ServiceSettingKind::Host)
      defaults.set(entry.key, core::Value(url(std::string("/") + entry.key)));
  // These override the first pass. Several hosts share the root because their paths do not collide
  // (/accounts, /data/feed, /feeds). The blog-with-categories API host is /oauth, so its calls
  // land under /oauth/<blog>/ beside the provider's token steps.
  const std::pair<const char*, std::string> hosts[] = {
      // The token steps of the photo blog and of the blog with categories lie where the provider's do.
      {quilt::kTumblrWebHostSetting, url("")},
      {quilt::kEgloosAPIHostSetting, url("/oauth")},
      {quilt::kTumblrAPIHostSetting, url("/tumblr")},
      {quilt::kTwitterAPIHostSetting, url("/twitter")},
      {quilt::kYfrogAPIHostSetting, url("/yfrog")},
      {quilt::kTwitpicAPIHostSetting, url("/twitpic")},
      {quilt::kMobyPictureAPIHostSetting, url("/mobypicture")},
      {quilt::kFacebookAPIHostSetting, url("/facebook")},
      {quilt::kGoogleAccountHostSetting, url("")},
      {quilt::kPicasaHostSetting, url("")},
      {quilt::kBloggerHostSetting, url("")},
      {quilt::kMe2DayAPIHostSetting, url("/me2day")},
      {quilt::kPosterousAPIHostSetting, url("/posterous")},
      {quilt::kNaverAPIHostSetting, url("/naver")},
      {quilt::kFC2BlogHostSetting, url("/fc2")},
  };
  // A later set of the same key replaces the first pass's /<key> value.
  for (const auto& [key, value] : hosts) defaults.set(key, core::Value(value));
}

// The answer is passed back as the provider gave it; only its secrets are recorded on the way.
CannedReply ServicesFake::handOn(const RecordedRequest& request, const std::string& path) {
  CannedReply answer = share_test::handOn(provider_, request, path);
  // What the provider hands out (tokens, secrets, verifiers) must not reach the log or the account store.
  keepSecretsOfForm(answer.body);
  // A Location header's query or fragment is read as a form: a redirect to
  // "cb#access_token=abc&token_type=bearer" gives "access_token=abc&token_type=bearer", and "abc"
  // is kept.
  for (const auto& [name, value] : answer.headers) {
    const size_t query = value.find_first_of("?#");
    if (name == "Location" && query != std::string::npos) keepSecretsOfForm(value.substr(query + 1));
  }
  return answer;
}

// Splits the form on "&" and keeps the four token and verifier fields, percent-decoded; a value
// that does not decode is kept raw.
void ServicesFake::keepSecretsOfForm(const std::string& form) {
  for (const auto& [name, value] : quilt::parseAuthResponse(form, "&"))
    if (name == "oauth_token" || name == "oauth_token_secret" || name == "oauth_verifier" ||
        name == "access_token")
      addSecret(quilt::decode_url(value).value_or(value));
}

void ServicesFake::routeProviderSteps() {
  // Each step is forwarded to the provider under the same path; `step` points at a string literal,
  // so the lambda may keep the pointer.
  for (const char* step : {"/request_token", "/authorize", "/access_token"})
    fake_.onPath(std::string("/oauth") + step, [this, step](const RecordedRequest& request) {
      return handOn(request, std::string("/oauth") + step);
    });
}

void ServicesFake::routeTwitter() {
  fake_.onPath("/twitter/oauth/access_token", [this](const RecordedRequest& request) {
    // xAuth is checked by the provider against the fixed user and password, with the full URL of
    // the request target so that the signature base string matches. A failing check answers 401
    // with the provider's reason.
    const auto answer =
        provider_.xAuthAccessToken(request, fake_.url(request.target), kTwitterUser, kTwitterPassword);
    if (!answer.verdict.valid) return CannedReply::text(401, "refused: " + answer.verdict.reason);
    keepSecretsOfForm(answer.reply);
    return CannedReply::text(200, answer.reply);
  });
  // Fixed replies for the status update and for the three image hosts' uploads; each matches only
  // its exact path.
  fake_.onPath("/twitter/1/statuses/update.xml", xml("<status><id>77</id><text>Our quilt</text></status>"));
  fake_.onPath("/yfrog/api/upload", xml("<rsp stat=\"ok\"><mediaurl>http://img.example/q1</mediaurl></rsp>"));
  fake_.onPath("/twitpic/1/upload.xml", xml("<image><url>http://img.example/q1</url></image>"));
  fake_.onPath("/mobypicture/", xml("<rsp><media><url>http://img.example/q1</url></media></rsp>"));
}

void ServicesFake::routeFacebook() {
  // The sign-in panel's page: the provider's implicit grant in the form the network's page took it.
  fake_.onPath("/facebook/oauth/authorize", [this](const RecordedRequest& request) {
    // The sign-in page is forwarded to the provider's user-agent authorize path, whose redirect
    // carries the token in its fragment (caught by handOn()).
    return handOn(request, "/user_agent/oauth/authorize");
  });
  // The group id "111" ties the groups list to the group's own path and to its photo upload.
  fake_.onPath("/facebook/me/groups", json(200, R"({"data":[{"id":"111"}]})"));
  fake_.onPath("/facebook/111", json(200, R"({"id":"111","name":"Patchwork Circle"})"));
  fake_.onPath("/facebook/111/photos", json(200, R"({"id":"9"})"));
  fake_.onPath("/facebook/me/photos", json(200, R"({"id":"8"})"));
}

void ServicesFake::routeGoogle() {
  // Each Google service's sign-in has a token of its own.
  fake_.onPath("/accounts/ClientLogin", [this](const RecordedRequest& request) {
    // Each sign-in gets a token named after its `service` form field; with no readable form or no
    // such field the name is "none", so a body with service=x gives "<prefix>-x". Every such token
    // is added as a secret.
    const auto fields = share_fakes::decodeFormURLEncoded(request.bodyText());
    const std::string service = fields ? share_fakes::formField(*fields, "service").value_or("none") : "none";
    const std::string token = std::string(kGoogleAuthPrefix) + "-" + service;
    addSecret(token);
    return CannedReply::text(200, "SID=sid-" + token + "\nLSID=lsid-" + token + "\nAuth=" + token + "\n");
  });
  // Image links in the album feed and photo entry are rewritten onto the fake's /covers part.
  const std::string covers = url("/covers");
  fake_.onPath("/data/feed/api/user/default", atom(200, replaceAll(fixtureText("share/google/album_feed.xml"),
                                                                   "http://lh3.example.org", covers)));
  const std::string photoEntry =
      replaceAll(fixtureText("share/google/photo_entry.xml"), "http://lh3.example.org", covers);
  // Uploads to the default album and to each of these ids answer 201 with the same photo entry.
  for (const char* album : {"default", "5702155566881563892", "5702155566881563001", "5702155566881563002",
                            "5702155566881563003"})
    fake_.onPath(std::string("/data/feed/api/user/default/albumid/") + album, atom(201, photoEntry));
  fake_.onPath("/feeds/default/blogs", atom(200, fixtureText("share/google/blog_feed.xml")));
  // Each of the two blog ids gets a 201 post entry.
  for (const char* blog : {"8809876543210987654", "7701234567890123456"})
    fake_.onPath(std::string("/feeds/") + blog + "/posts/default",
                 atom(201, fixtureText("share/google/post_entry.xml")));
}

// The map is shared by every handler and kept alive by them after this method returns.
void ServicesFake::routeBlogs() {
  // The four blogs speak the same methods; each is told apart by the path of its endpoint.
  auto blogs = std::make_shared<std::map<std::string, BlogReplies>>(
      std::map<std::string, BlogReplies>{{"/wordpress/xmlrpc.php", wordpressReplies(url("/wordpress"))},
                                         {"/tistory/api", tistoryReplies()},
                                         {"/naver/xmlrpc", naverReplies()},
                                         {"/fc2/xmlrpc.php", fc2Replies()}});
  // One handler per method name across all four blogs, so each method is registered once even
  // where several blogs use it.
  std::set<std::string> methods;
  for (const auto& [path, replies] : *blogs)
    for (const auto& [method, reply] : replies) methods.insert(method);
  for (const std::string& method : methods)
    fake_.onXmlRpcMethod(method, [blogs, method](const RecordedRequest& request) {
      const auto blog = blogs->find(request.path);
      // An unknown endpoint, or a method that blog lacks (mt.getCategoryList sent to
      // /tistory/api), answers 404.
      if (blog == blogs->end() || !blog->second.count(method))
        return CannedReply::text(404, "no blog here", "text/html");
      return CannedReply::text(200, blog->second.at(method), "text/xml");
    });
}

void ServicesFake::routeOthers() {
  // The photo blog: the account's blogs and the post.
  fake_.onPath("/tumblr/v2/user/info",
               json(200, R"({"meta":{"status":200},"response":{"user":{"blogs":[{"name":"quilts"}]}}})"));
  // The post path is built from kTumblrBlog, the name the account call's reply is checked against
  // in the test.
  fake_.onPath(std::string("/tumblr/v2/blog/") + kTumblrBlog + "/post",
               json(201, R"({"meta":{"status":201}})"));
  // The blog with categories, under its API host.
  fake_.onPath("/oauth/blog.xml", xml(std::string("<blog><domain>") + kEgloosBlog + "</domain></blog>"));
  // The blog's calls sit under the /oauth host, next to the provider's token steps.
  const std::string blog = std::string("/oauth/") + kEgloosBlog;
  fake_.onPath(blog + "/category.xml",
               xml("<category><item><category_no>4</category_no><category_name>Patchwork &amp; more"
                   "</category_name></item><item><category_no>5</category_no><category_name>Garden"
                   "</category_name></item></category>"));
  fake_.onPath(blog + "/attach.xml",
               xml("<attach><file_url>http://pds.example.com/q.jpg</file_url></attach>"));
  fake_.onPath(blog + "/post.xml", xml("<post><post_url>http://quilts.example.com/1</post_url></post>"));
  // The micro-blog's three-step login (its page needs no more than to be shown) and its post.
  fake_.onPath("/me2day/api/get_auth_url.xml", xml("<auth_token><url>" + url("/me2day/login") +
                                                   "</url><token>one-time-7f2c</token></auth_token>"));
  fake_.onPath("/me2day/api/get_full_auth_token.xml",
               xml(std::string("<auth_token><full_auth_token>") + kMe2DayFullToken +
                   "</full_auth_token><user_id>quilter</user_id></auth_token>"));
  fake_.onPath(
      "/me2day/api/create_post/quilter.xml",
      xml("<post><permalink>http://me2day.example/p/1</permalink><photoUrl>http://img/1.jpg</photoUrl>"
          "</post>"));
  fake_.onPath("/me2day/api/noop/quilter.xml", xml("<result><code>0</code><message>ok</message></result>"));
  fake_.onPath("/me2day/login", CannedReply::text(200, "<html>Signed in</html>", "text/html"));
  // The blog with an API token.
  fake_.onPath("/posterous/api/2/auth/token",
               json(200, std::string(R"({"api_token":")") + kPosterousToken + "\"}"));
  // Posting answers 201 with the post's address.
  fake_.onPath("/posterous/api/2/users/me/sites/primary/posts",
               json(201, R"({"id":1,"full_url":"http://maker.example.org/our-quilt"})"));
}

// Only requests recorded since the last call are checked: checkedSignedCalls_ moves past each one,
// so a second call reports only new refusals.
std::vector<std::string> ServicesFake::refusedSignedCalls() {
  std::vector<std::string> refused;
  const auto& requests = fake_.requests();
  for (; checkedSignedCalls_ < requests.size(); ++checkedSignedCalls_) {
    const RecordedRequest& request = requests[checkedSignedCalls_];
    // The calls made with an access token of the provider: the photo blog's account call and the blog's
    // calls (a multipart post signs fields no standard provider reads from its body), and the status.
    const std::string blog = std::string("/oauth/") + kEgloosBlog;
    const bool signedResource = request.path == "/tumblr/v2/user/info" || request.path == "/oauth/blog.xml" ||
                                request.path == blog + "/attach.xml" || request.path == blog + "/post.xml" ||
                                request.path == "/twitter/1/statuses/update.xml";
    // The blog's category list is read without signing (its interface asks for none): such a call must
    // carry no token either.
    if (request.path == blog + "/category.xml") {
      // A category read counts as signed if it has an Authorization header or any "oauth_" in its
      // target, query included.
      if (request.header("Authorization") || request.target.find("oauth_") != std::string::npos)
        refused.push_back(request.method + " " + request.path + ": signed, where no signature is read");
      continue;
    }
    if (!signedResource) continue;
    // The provider checks the signature and token against the full URL of the request as it
    // reached the fake.
    const auto verdict = provider_.verifyResource(request, fake_.url(request.target));
    if (!verdict.valid) refused.push_back(request.method + " " + request.path + ": " + verdict.reason);
  }
  return refused;
}

// Starts from the collected secrets and adds every value the requests carried in the chosen
// fields; nothing here changes the fake.
std::set<std::string> ServicesFake::secretsSeen() const {
  std::set<std::string> secrets = secrets_;
  const auto keep = [&](const std::string& value) {
    if (!value.empty()) secrets.insert(value);
  };
  for (const RecordedRequest& request : fake_.requests()) {
    // Only "OAuth " headers are parsed; substr(6) drops that prefix before the parameters are
    // split on ", ".
    if (const auto header = request.header("Authorization"); header && header->rfind("OAuth ", 0) == 0) {
      for (const auto& [name, quoted] : quilt::parseAuthResponse(header->substr(6), ", ")) {
        if (name != "oauth_signature" && name != "oauth_token" && name != "oauth_verifier") continue;
        // Parameter values are quoted: oauth_token="a%2Bb" loses its quotes to a%2Bb and is
        // decoded to a+b; a value shorter than two characters is kept as it is.
        const std::string bare = quoted.size() >= 2 ? quoted.substr(1, quoted.size() - 2) : quoted;
        keep(quilt::decode_url(bare).value_or(bare));
      }
    }
    for (const auto& [name, value] : request.formFields())
      if (name == "api_sig" || name == "oauth_signature" || name == "sig" || name == "access_token" ||
          name == "auth_token" || name == "oauth_token" || name == "x_auth_password" || name == "Passwd" ||
          name == "frob")
        keep(value);
  }
  // Too short a value would be found by chance.
  std::erase_if(secrets, [](const std::string& secret) { return secret.size() < 6; });
  // The size filter above runs over the whole set, so secrets added by addSecret() that are
  // shorter than six bytes are also dropped.
  return secrets;
}

}  // namespace services_road

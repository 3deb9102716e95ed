// The photo service's signed calls: the signature against a worked example, the parameters each call
// signs and sends in its order, the query's escaping, the reading of replies (statuses, texts, sets and
// groups), the privacy fields of an upload, and every call against the loopback fake, which recomputes
// each signature, with the failures a call can meet.
#include "share/kit/flickr_call.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/service_settings.h"
#include "platform/core/user_defaults.h"
#include "share/kit/web_request.h"
#include "tests/net/net_test_support.h"
#include "tests/share/fakes/false_successes.h"
#include "tests/share/flickr_fake.h"

namespace {

using quilt::FlickrCalls;
using quilt::FlickrFailure;
using quilt::FlickrKeys;
using quilt::FlickrParams;
using share_fakes::CannedReply;
using share_fakes::FormFields;
using share_test::kTestAPIKey;
using share_test::kTestSecret;

// A byte view over the string's own storage, so the string must outlive the call that reads it.
std::span<const uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The keys plus the multipart boundary; every REST request below is expected to carry this
// boundary.
FlickrCalls testCalls() {
  return FlickrCalls(FlickrKeys{kTestAPIKey, kTestSecret}, "Larkstone_Boundary");
}

TEST(FlickrSignature, MatchesTheWorkedExample) {
  // flickr.auth.getFrob signs two parameters. Sorted by name: api_key, method. The base string is the
  // secret followed by each name and its value, nothing between:
  //   "3e9d07a4e17526a7" + "api_key" + "7d00aeb6797977429e2184f348e6f33a" + "method" + "flickr.auth.getFrob"
  // = "3e9d07a4e17526a7api_key7d00aeb6797977429e2184f348e6f33amethodflickr.auth.getFrob"
  // and api_sig is the MD5 of its 83 bytes in lower-case hex: 40b4804b4f09fc4d72006756903e8187.
  const FlickrParams params = {{"method", "flickr.auth.getFrob"}, {"api_key", kTestAPIKey}};
  // The base string joins the secret with each name and value, in name order, with nothing between
  // them.
  EXPECT_EQ(quilt::flickrSignatureBase(kTestSecret, params),
            "3e9d07a4e17526a7api_key7d00aeb6797977429e2184f348e6f33amethodflickr.auth.getFrob");
  EXPECT_EQ(quilt::flickrSignature(kTestSecret, params), "40659f798c8f71c797376eb1a35152bb");
}

// Byte order puts "Zeta" (upper-case Z) before "a", and "a" before "auth_token"; values such as "a
// b&c" go in unescaped, and the empty value adds only its name. With no parameters the base is the
// secret alone.
TEST(FlickrSignature, SortsByNameInByteOrderAndEncodesNothing) {
  EXPECT_EQ(
      quilt::flickrSignatureBase("S", {{"tags", "a b&c"}, {"Zeta", "1"}, {"auth_token", "t"}, {"a", ""}}),
      "SZeta1aauth_tokenttagsa b&c");
  EXPECT_EQ(quilt::flickrSignatureBase("S", {}), "S");
}

// The second argument is where api_sig goes: at 3 it follows the first three parameters, and at
// 99, past the end, it is appended. Values are percent-encoded: "&" to %26, "=" to %3D, a space to
// %20.
TEST(FlickrQuery, PlacesTheSignatureAndEscapesEveryValue) {
  const FlickrParams params = {
      {"method", "m"}, {"api_key", "k"}, {"auth_token", "a&b=c d"}, {"photo_id", "9"}};
  EXPECT_EQ(quilt::flickrQuery(params, 3, "SIG"),
            "method=m&api_key=k&auth_token=a%26b%3Dc%20d&api_sig=SIG&photo_id=9");
  EXPECT_EQ(quilt::flickrQuery(params, 99, "SIG"),
            "method=m&api_key=k&auth_token=a%26b%3Dc%20d&photo_id=9&api_sig=SIG");
}

// 200 requires a complete document whose root is rsp and whose stat attribute is exactly "ok";
// "OK", a stat defined through an entity, a stat on another root and a cut-off document all give
// 400.
TEST(FlickrReplies, StatusIsOkOnlyForAnRspThatSaysSo) {
  const struct {
    const char* reply;
    int status;
  } cases[] = {
      {R"(<rsp stat="ok"><token>t</token></rsp>)", 200},
      {R"(<?xml version="1.0"?><rsp stat="ok"/>)", 200},
      {R"(<rsp stat="fail"><err code="98" msg="Invalid auth token"/><token>t</token></rsp>)", 400},
      {R"(<rsp stat="fail" other="ok"/>)", 400},
      {R"(<other stat="ok"/>)", 400},
      {R"(<html><body>stat="ok"</body></html>)", 400},
      {"not XML at all", 400},
      {"", 400},
      {R"(<rsp stat="OK"/>)", 400},
      {R"(<rsp stat="ok"><token>cut sh)", 400},
      {R"(<!DOCTYPE rsp [<!ENTITY a "ok">]><rsp stat="&a;"/>)", 400},
  };
  for (const auto& each : cases)
    EXPECT_EQ(quilt::checkResponseData(bytesOf(each.reply)), each.status) << each.reply;
}

TEST(FlickrReplies, ReadsTextsSetsAndGroups) {
  // Tag texts are trimmed: " garden " comes back as "garden".
  const auto tags = quilt::getResponseData(
      bytesOf("<rsp stat=\"ok\"><who><tags><tag> garden </tag><tag>Quilt</tag></tags></who></rsp>"), "//tag");
  EXPECT_EQ(tags, (std::vector<std::string>{"garden", "Quilt"}));

  const std::string sets =
      R"(<rsp stat="ok"><photosets><photoset id="1" primary="p1" secret="s1" server="2" farm="3" photos="4" videos="5" extra="x">)"
      R"(<title>Garden</title></photoset><photoset id="6"/><photoset id="7"><title>Travel</title></photoset></photosets></rsp>)";
  // Attributes are mapped to fields and extra attributes are ignored; a set without a title
  // element keeps an empty title.
  const auto parsed = quilt::getSetDictionary(bytesOf(sets));
  ASSERT_EQ(parsed.size(), 3u);
  EXPECT_EQ(parsed[0]._title, "Garden");
  EXPECT_EQ(parsed[0]._id, "1");
  EXPECT_EQ(parsed[0]._primary, "p1");
  EXPECT_EQ(parsed[0]._secret, "s1");
  EXPECT_EQ(parsed[0]._server, "2");
  EXPECT_EQ(parsed[0]._farm, "3");
  EXPECT_EQ(parsed[0]._photos, "4");
  EXPECT_EQ(parsed[0]._video, "5");
  // A set without a title keeps none, and the next set keeps its own.
  EXPECT_EQ(parsed[1]._title, "");
  EXPECT_EQ(parsed[2]._title, "Travel");

  // nsid becomes the group id, name the title, iconfarm the farm and iconserver the server.
  const auto groups = quilt::getGroupDictionary(bytesOf(
      R"(<rsp stat="ok"><groups><group nsid="34@N01" name="Patchwork" photos="12" iconfarm="1" iconserver="9"/></groups></rsp>)"));
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]._groupid, "34@N01");
  EXPECT_EQ(groups[0]._title, "Patchwork");
  EXPECT_EQ(groups[0]._photos, "12");
  EXPECT_EQ(groups[0]._farm, "1");
  EXPECT_EQ(groups[0]._server, "9");

  // Empty, cut-off and badly encoded input, and a document declaring an external entity: none
  // yields a set, and no tag text contains "root:", so the entity is never expanded into a tag.
  for (const char* hostile :
       {"", "<rsp", "\xff\xfe<rsp>",
        "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><rsp stat=\"ok\"><tag>&e;</tag></rsp>"}) {
    EXPECT_TRUE(quilt::getSetDictionary(bytesOf(hostile)).empty());
    for (const auto& text : quilt::getResponseData(bytesOf(hostile), "//tag"))
      EXPECT_EQ(text.find("root:"), std::string::npos);
  }
}

// Levels 1 to 5 each give all three fields; the fragment sorts them as family, friend, public.
// Out-of-range levels 0 and 6 give none.
TEST(FlickrPrivacy, EachLevelGivesItsFieldsAndSignatureFragment) {
  const struct {
    int level;
    FlickrParams fields;
    const char* fragment;
  } cases[] = {
      {1, {{"is_friend", "1"}, {"is_family", "1"}, {"is_public", "1"}}, "is_family1is_friend1is_public1"},
      {2, {{"is_friend", "1"}, {"is_family", "0"}, {"is_public", "0"}}, "is_family0is_friend1is_public0"},
      {3, {{"is_friend", "0"}, {"is_family", "1"}, {"is_public", "0"}}, "is_family1is_friend0is_public0"},
      {4, {{"is_friend", "1"}, {"is_family", "1"}, {"is_public", "0"}}, "is_family1is_friend1is_public0"},
      {5, {{"is_friend", "0"}, {"is_family", "0"}, {"is_public", "0"}}, "is_family0is_friend0is_public0"},
      {0, {}, ""},
      {6, {}, ""},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(quilt::flickrPrivacyFields(each.level), each.fields) << each.level;
    EXPECT_EQ(quilt::flickrSignatureBase("", quilt::flickrPrivacyFields(each.level)), each.fragment);
  }
}

TEST(FlickrUpload, FieldsComeInOrderSignedOverAllButTheSignature) {
  // Arguments map to title "Spring", description "My quilt", tags "spring/garden" and privacy
  // level 3, which is family only.
  const FlickrParams fields = testCalls().uploadFields("tok", "Spring", "My quilt", "spring/garden", 3);
  std::vector<std::string> names;
  for (const auto& each : fields) names.push_back(each.first);
  EXPECT_EQ(names, (std::vector<std::string>{"api_key", "auth_token", "api_sig", "description", "tags",
                                             "title", "is_friend", "is_family", "is_public"}));
  // The base: secret, api_key, auth_token, description, the privacy fragment, tags, title.
  const std::string base = std::string(kTestSecret) + "api_key" + kTestAPIKey + "auth_tokentok" +
                           "descriptionMy quilt" + "is_family1is_friend0is_public0" + "tagsspring/garden" +
                           "titleSpring";
  // api_sig sits third in the field order, but it is computed over the other eight fields sorted
  // by name.
  EXPECT_EQ(fields[2].second, quilt::md5HexString(base));
}

TEST(FlickrUpload, AReplyIsReadForItsStatusAndPhotoId) {
  // A reply counts as success only when HTTP gives 200 and stat is ok; the photo id is dropped on
  // HTTP 500 and on a document cut short.
  const auto reply = [](long status, const std::string& body) {
    net::HttpResponse response;
    response.statusCode = status;
    response.body.assign(body.begin(), body.end());
    return FlickrCalls::readUploadReply(response);
  };
  auto ok = reply(200, "<rsp stat=\"ok\"><photoid>99</photoid></rsp>");
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.photoId, "99");
  auto refused = reply(200, "<rsp stat=\"fail\"><err code=\"5\"/></rsp>");
  EXPECT_EQ(refused.status, 400);
  EXPECT_FALSE(refused.photoId);
  // A refusal that still names a photo keeps the id: the sets and groups follow it.
  EXPECT_EQ(reply(200, "<rsp stat=\"fail\"><photoid>7</photoid></rsp>").photoId, "7");
  auto serverError = reply(500, "<rsp stat=\"ok\"><photoid>8</photoid></rsp>");
  EXPECT_EQ(serverError.status, 400);
  EXPECT_FALSE(serverError.photoId);
  EXPECT_EQ(reply(200, "<html>ok</html>").status, 400);
  EXPECT_FALSE(reply(200, "<rsp stat=\"ok\"><photoid>8</photoid>").photoId);  // cut short
}

TEST(FlickrAuthorization, PageAsksForWriteAccessSignedOverItsQuery) {
  auto& defaults = core::UserDefaults::standard();
  // The host setting is removed right after building the URL, so later tests get the default host.
  defaults.set(quilt::kFlickrWebHostSetting, core::Value("http://127.0.0.1:9"));
  const std::string url = testCalls().authorizationPageURL("f-1");
  defaults.remove(quilt::kFlickrWebHostSetting);
  // The signature covers api_key, frob and perms in name order, although the URL lists perms
  // before frob.
  const std::string base = std::string(kTestSecret) + "api_key" + kTestAPIKey + "frobf-1permswrite";
  EXPECT_EQ(url, std::string("http://127.0.0.1:9/services/auth/?api_key=") + kTestAPIKey +
                     "&perms=write&frob=f-1&api_sig=" + quilt::md5HexString(base));
}

struct FlickrCallsAgainstTheFake : ::testing::Test {
  share_test::FlickrFake fake;
  FlickrCalls calls = testCalls();

  template <class Work>
  auto onWorker(Work work) {
    return net_test::onWorker(work);
  }
  std::vector<std::string> names(const FormFields& fields) {
    std::vector<std::string> result;
    for (const auto& each : fields) result.push_back(each.first);
    return result;
  }
};

// The fake recomputes each signature; an empty fault list means every call's api_sig matched.
TEST_F(FlickrCallsAgainstTheFake, EveryCallSendsItsParametersInOrderSigned) {
  const std::string token = share_test::kFixtureToken;
  EXPECT_EQ(onWorker([&] { return calls.getFrob(); }).value(), share_test::kFixtureFrob);
  EXPECT_EQ(onWorker([&] { return calls.getToken("f-1"); }).value(), std::optional<std::string>(token));
  EXPECT_EQ(onWorker([&] { return calls.checkToken(token); }).value(), std::optional<std::string>(token));
  // The other calls use fixtures named by the fake; the counts here come from those fixtures.
  EXPECT_EQ(onWorker([&] { return calls.getPhotoSets(token); }).value().size(), 3u);
  EXPECT_EQ(onWorker([&] { return calls.getTags(token, std::string("f-1")); }).value(),
            (std::vector<std::string>{"garden", "Quilt", "patchwork", "quilting bee"}));
  EXPECT_EQ(onWorker([&] { return calls.getGroups(token, std::nullopt); }).value().size(), 2u);
  EXPECT_TRUE(onWorker([&] { return calls.addPhotoToSet(token, "p9", "s1"); }));
  EXPECT_TRUE(onWorker([&] { return calls.addPhotoToGroup(token, "g1", "p9"); }));

  EXPECT_EQ(fake.signatureFaults(), std::vector<std::string>{});
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(fake.callsOf("flickr.auth.getFrob").at(0)), (Names{"method", "api_key", "api_sig"}));
  EXPECT_EQ(names(fake.callsOf("flickr.auth.getToken").at(0)),
            (Names{"method", "api_key", "frob", "api_sig"}));
  EXPECT_EQ(names(fake.callsOf("flickr.auth.checkToken").at(0)),
            (Names{"method", "api_key", "auth_token", "api_sig"}));
  EXPECT_EQ(names(fake.callsOf("flickr.photosets.getList").at(0)),
            (Names{"method", "api_key", "auth_token", "api_sig"}));
  EXPECT_EQ(names(fake.callsOf("flickr.tags.getListUser").at(0)),
            (Names{"method", "api_key", "auth_token", "frob", "api_sig"}));
  // Without a frob of this view's login, none is sent (and none signed).
  EXPECT_EQ(names(fake.callsOf("flickr.groups.pools.getGroups").at(0)),
            (Names{"method", "api_key", "auth_token", "api_sig"}));
  // The method's own parameters follow api_sig here, while the frob in the token calls comes
  // before it.
  EXPECT_EQ(names(fake.callsOf("flickr.photosets.addPhoto").at(0)),
            (Names{"method", "api_key", "auth_token", "api_sig", "photoset_id", "photo_id"}));
  EXPECT_EQ(names(fake.callsOf("flickr.groups.pools.add").at(0)),
            (Names{"method", "api_key", "auth_token", "api_sig", "group_id", "photo_id"}));

  // The base strings as the service rebuilds them, written out for two calls.
  const auto added = fake.callsOf("flickr.photosets.addPhoto").at(0);
  // Sorted by name: api_key, auth_token, method, photo_id, photoset_id; for pools.add, group_id
  // sorts ahead of method.
  EXPECT_EQ(share_fakes::formField(added, "api_sig"),
            quilt::md5HexString(std::string(kTestSecret) + "api_key" + kTestAPIKey + "auth_token" + token +
                                "methodflickr.photosets.addPhotophoto_idp9photoset_ids1"));
  const auto pooled = fake.callsOf("flickr.groups.pools.add").at(0);
  EXPECT_EQ(share_fakes::formField(pooled, "api_sig"),
            quilt::md5HexString(std::string(kTestSecret) + "api_key" + kTestAPIKey + "auth_token" + token +
                                "group_idg1methodflickr.groups.pools.addphoto_idp9"));

  // Every REST call: a POST with the multipart type and the one-line body.
  for (const auto& request : fake.service.requests()) {
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("Content-Type"), "multipart/form-data; boundary=Larkstone_Boundary");
    EXPECT_EQ(request.bodyText(), "--Larkstone_Boundary\r\n");
  }
}

// Refused means the service answered with an rsp but gave no usable frob: stat fail, or ok with a
// missing or blank frob. Unreadable means the body is not an rsp the call accepts: not XML, empty,
// cut off, another root, or any HTTP 500.
TEST_F(FlickrCallsAgainstTheFake, FailuresAreTypedAndNeverSuccesses) {
  const struct {
    const char* name;
    CannedReply reply;
    FlickrFailure::Kind kind;
  } cases[] = {
      {"stat fail with a code", CannedReply::fixture("share/flickr/fail.xml"), FlickrFailure::Kind::Refused},
      {"stat fail holding a frob",
       CannedReply::text(200, "<rsp stat=\"fail\"><err code=\"1\"/><frob>f</frob></rsp>", "text/xml"),
       FlickrFailure::Kind::Refused},
      {"ok without a frob", CannedReply::fixture("share/flickr/ok.xml"), FlickrFailure::Kind::Refused},
      {"ok with an empty frob", CannedReply::text(200, "<rsp stat=\"ok\"><frob> </frob></rsp>", "text/xml"),
       FlickrFailure::Kind::Refused},
      {"not XML", CannedReply::text(200, "Service Unavailable"), FlickrFailure::Kind::Unreadable},
      {"empty", CannedReply::text(200, ""), FlickrFailure::Kind::Unreadable},
      {"HTTP 500 saying ok", CannedReply::text(500, "<rsp stat=\"ok\"><frob>f</frob></rsp>", "text/xml"),
       FlickrFailure::Kind::Unreadable},
      {"truncated", CannedReply::text(200, "<rsp stat=\"ok\"><frob>f", "text/xml"),
       FlickrFailure::Kind::Unreadable},
      {"another root", CannedReply::text(200, "<html stat=\"ok\"><frob>f</frob></html>", "text/xml"),
       FlickrFailure::Kind::Unreadable},
  };
  for (const auto& each : cases) {
    // Each round replaces the one getFrob reply before calling again.
    fake.service.onFlickrMethod("flickr.auth.getFrob", each.reply);
    const auto result = onWorker([&] { return calls.getFrob(); });
    ASSERT_FALSE(result) << each.name;
    EXPECT_EQ(result.error().kind, each.kind) << each.name;
  }
  // Status ok without a token is no failure, but no token either.
  fake.service.onFlickrMethod("flickr.auth.getToken", CannedReply::fixture("share/flickr/ok.xml"));
  EXPECT_EQ(onWorker([&] { return calls.getToken("f"); }).value(), std::nullopt);
  fake.service.onFlickrMethod("flickr.photosets.addPhoto", CannedReply::fixture("share/flickr/fail.xml"));
  EXPECT_FALSE(onWorker([&] { return calls.addPhotoToSet("t", "p", "s"); }));

  // No service at the address: a transport failure.
  core::UserDefaults::standard().set(
      quilt::kFlickrAPIHostSetting,
      core::Value("http://127.0.0.1:" + std::to_string(net_test::unusedLoopbackPort())));
  const auto unreachable = onWorker([&] { return calls.getFrob(); });
  ASSERT_FALSE(unreachable);
  EXPECT_TRUE(unreachable.error().isTransport());
}

// Every call reads only the service's answer: its own refusal answered 200, an empty body, its answer cut
// halfway, an HTML page or the call redirected to a page fails each of them, and each answer still serves.
TEST_F(FlickrCallsAgainstTheFake, NoCallTakesAReplyThatIsNotTheServicesAnswer) {
  const std::string token = share_test::kFixtureToken;
  using Texts = std::vector<std::string>;
  const struct {
    const char* method;
    const char* answer;
    // Each check folds its result to one bool, using value_or so that an error and an empty result
    // both read as not answered.
    std::function<bool()> answered;  // a frob, a token or a list read; the addition taken
  } cases[] = {
      {"flickr.auth.getFrob", "frob.xml", [&] { return calls.getFrob().has_value(); }},
      {"flickr.auth.getToken", "token.xml",
       [&] { return calls.getToken("f-1").value_or(std::nullopt).has_value(); }},
      {"flickr.auth.checkToken", "token.xml",
       [&] { return calls.checkToken(token).value_or(std::nullopt).has_value(); }},
      {"flickr.photosets.getList", "photosets.xml",
       [&] { return !calls.getPhotoSets(token).value_or(std::vector<quilt::PhotoSet>{}).empty(); }},
      {"flickr.tags.getListUser", "tags.xml",
       [&] { return !calls.getTags(token, std::nullopt).value_or(Texts{}).empty(); }},
      {"flickr.groups.pools.getGroups", "groups.xml",
       [&] {
         return !calls.getGroups(token, std::nullopt).value_or(std::vector<quilt::PhotoGroup>{}).empty();
       }},
      {"flickr.photosets.addPhoto", "ok.xml",
       [&] { return calls.addPhotoToSet(token, "p9", "s1").has_value(); }},
      {"flickr.groups.pools.add", "ok.xml",
       [&] { return calls.addPhotoToGroup(token, "g1", "p9").has_value(); }},
  };
  for (const auto& call : cases) {
    const CannedReply answer = CannedReply::fixture(std::string("share/flickr/") + call.answer);
    // falseSuccesses builds replies that are not the service's answer from the real answer and the
    // fail fixture; each must leave the call unanswered.
    for (const auto& each :
         share_fakes::falseSuccesses(fake.service, answer, CannedReply::fixture("share/flickr/fail.xml"))) {
      fake.service.onFlickrMethod(call.method, each.reply);
      EXPECT_FALSE(onWorker(call.answered)) << call.method << ": " << each.name;
    }
    // The real answer is restored last, proving the check still passes for it.
    fake.service.onFlickrMethod(call.method, answer);
    EXPECT_TRUE(onWorker(call.answered)) << call.method;
  }
}

}  // namespace

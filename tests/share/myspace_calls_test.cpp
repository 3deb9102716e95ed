// The music network's reply readers over well-formed, odd and hostile replies, the sign-in page's
// language, and its signed header: the entries in the service's order and form, and a signature that an
// independent OAuth 1.0 check accepts for captions with blanks, "&", "=" and letters beyond ASCII.
#include "share/services/myspace_calls.h"

#include <gtest/gtest.h>

#include "foundation/service_settings.h"
#include "platform/core/user_defaults.h"
#include "share/kit/url_encoding.h"
#include "tests/share/fakes/oauth_header.h"
#include "tests/share/share_test_environment.h"

namespace {

using quilt::MyspaceAlbum;
using Albums = std::vector<MyspaceAlbum>;

// Albums come from the objects inside each element of the top-level "entry" array. An inner object
// becomes an album (caption, id) only when it has a caption and a string or number id; a number id
// is turned into text, e.g. 2 becomes "2".
TEST(MyspaceReplies, AlbumsAreTheInnerObjectsWithIdAndCaption) {
  const struct {
    const char* reply;
    Albums albums;
  } cases[] = {
      {R"({"entry":[{"album":{"id":"a1","caption":"Quilts"}},{"album":{"id":2,"caption":"Travel"}}]})",
       {{"Quilts", "a1"}, {"Travel", "2"}}},
      {R"({"entry":[{"x":{"id":"1","caption":"A"},"y":{"id":"2","caption":"B"},"z":"text"}]})",
       {{"A", "1"}, {"B", "2"}}},
      {R"({"entry":[{"album":{"caption":"no id"}},{"album":{"id":"3"}},{"album":{"id":{},"caption":"x"}},7,[]]})",
       {}},
      {R"({"entry":{"album":{"id":"1","caption":"not in an array"}}})", {}},
      {R"({"totalResults":0})", {}},
      {R"([{"entry":[]}])", {}},
      {"<html>", {}},
      {"", {}},
  };
  // The reply text is streamed into any failure message so the failing case can be told apart.
  for (const auto& each : cases) EXPECT_EQ(quilt::myspaceAlbums(each.reply), each.albums) << each.reply;
}

TEST(MyspaceReplies, TheProfileAndTheStatusLink) {
  EXPECT_EQ(quilt::myspaceProfileId(R"({"person":{"id":"myspace.com.person.1"}})"), "myspace.com.person.1");
  // A number id is accepted and returned as text.
  EXPECT_EQ(quilt::myspaceProfileId(R"({"person":{"id":42}})"), "42");
  // No id, a person that is not an object, an id at the top level, a null or empty id and replies
  // that are not JSON all give no profile.
  for (const char* reply : {R"({"person":{}})", R"({"person":["id"]})", R"({"id":"1"})",
                            R"({"person":{"id":null}})", R"({"person":{"id":""}})", "person", ""})
    EXPECT_FALSE(quilt::myspaceProfileId(reply)) << reply;
  EXPECT_EQ(quilt::myspaceStatusLink(R"({"statusLink":"http://x/1"})"), "http://x/1");
  // Only a non-empty string under a top-level "statusLink" counts; nested, null, empty,
  // object-valued and non-JSON forms give nothing.
  for (const char* reply : {R"({"item":{"statusLink":"x"}})", R"(["statusLink"])", R"({"statusLink":""})",
                            R"({"statusLink":null})", R"({"statusLink":{}})", "statusLink", ""})
    EXPECT_FALSE(quilt::myspaceStatusLink(reply)) << reply;
}

// A pair counts only when both oauth_token and oauth_token_secret are present and non-empty; an
// error reply without them fails as well.
TEST(MyspaceReplies, ATokenPairHasBothValues) {
  const struct {
    quilt::ReplyFields fields;
    bool pair;
  } cases[] = {
      {{{"oauth_token", "t"}, {"oauth_token_secret", "s"}}, true},
      {{{"oauth_token", ""}, {"oauth_token_secret", ""}}, false},
      {{{"oauth_token", "t"}, {"oauth_token_secret", ""}}, false},
      {{{"oauth_token", ""}, {"oauth_token_secret", "s"}}, false},
      {{{"oauth_token", "t"}}, false},
      {{{"error", "invalid_request"}, {"error_description", "x"}}, false},
  };
  for (const auto& each : cases) EXPECT_EQ(quilt::holdsMyspaceTokenPair(each.fields), each.pair);
}

// Language and territory are joined with "-". An encoding (".UTF-8", ".Big5") or a modifier
// ("@euro") is dropped, and a three-letter language such as "fil" is kept.
TEST(MyspaceReplies, TheSignInPagesLanguage) {
  const std::pair<const char*, const char*> cases[] = {
      {"ko_KR.UTF-8", "ko-KR"},
      {"de_DE@euro", "de-DE"},
      {"fil_PH.UTF-8", "fil-PH"},
      {"en", "en-US"},
      {"C", "en-US"},
      {"POSIX", "en-US"},
      {"", "en-US"},
      {"e1_US", "en-US"},
      {"fr_FRA", "en-US"},
      {"_US", "en-US"},
      {"zh_TW.Big5", "zh-TW"},
  };
  for (const auto& [locale, tag] : cases) EXPECT_EQ(quilt::myspaceLanguageTag(locale), tag) << locale;
}

// The consumer key holds "+", "/" and "=", and the consumer secret holds "&", so both the header's
// encoding and the signing key are put to the test. The tests below only read the strings the
// calls return.
struct MyspaceSigning : ::testing::Test {
  void SetUp() override {
    auto& defaults = core::UserDefaults::standard();
    defaults.set(quilt::kMyspaceConsumerKeySetting, core::Value("key+with/odd=chars"));
    defaults.set(quilt::kMyspaceConsumerSecretSetting, core::Value("consumer&secret"));
    defaults.set(quilt::kMyspaceOpenSocialHostSetting, core::Value("http://127.0.0.1:9"));
    defaults.set(quilt::kMyspaceAPIHostSetting, core::Value("http://127.0.0.1:8"));
  }
  void TearDown() override {
    share_test::removeDefaults({quilt::kMyspaceConsumerKeySetting, quilt::kMyspaceConsumerSecretSetting,
                                quilt::kMyspaceOpenSocialHostSetting, quilt::kMyspaceAPIHostSetting});
  }
};

TEST_F(MyspaceSigning, TheHeaderInTheServicesOrder) {
  const std::string header =
      quilt::myspaceAuthorization("GET", "http://127.0.0.1:8/access_token", "tok en", "sec",
                                  {{"oauth_verifier", "v/1"}}, "N-1", "1700000000");
  // 17 is the length of oauth_signature=" (15 letters, "=" and the quote), so the substring is the
  // signature value between the quotes.
  const std::string signature = header.substr(
      header.find("oauth_signature=\"") + 17,
      header.find('"', header.find("oauth_signature=\"") + 17) - header.find("oauth_signature=\"") - 17);
  // Entry order: an empty realm, key, token, the extra entries, method, signature, timestamp,
  // nonce and version. Each value is percent-encoded ("+" to %2B, a blank to %20), and the header
  // ends in one space.
  EXPECT_EQ(header,
            "OAuth realm=\"\", oauth_consumer_key=\"key%2Bwith%2Fodd%3Dchars\", oauth_token=\"tok%20en\", "
            "oauth_verifier=\"v%2F1\", oauth_signature_method=\"HMAC-SHA1\", oauth_signature=\"" +
                signature +
                "\", oauth_timestamp=\"1700000000\", oauth_nonce=\"N-1\", oauth_version=\"1.0\" ");
  // The trailing space is cut off before parsing.
  const auto parsed = share_fakes::parseOAuthAuthorization(header.substr(0, header.size() - 1));
  ASSERT_TRUE(parsed);
  // The fields are empty because the URL has no query; the verifier is signed from the header
  // entries the parser returns.
  EXPECT_TRUE(share_fakes::oauthSignatureMatches(*parsed, "GET", "http://127.0.0.1:8/access_token", {},
                                                 "consumer&secret", "sec"));
  // Without a token: no token entry, and the key ends in "&".
  const std::string bare =
      quilt::myspaceAuthorization("GET", "http://127.0.0.1:8/request_token", "", "", {}, "N-2", "1700000001");
  EXPECT_EQ(bare.find("oauth_token="), std::string::npos);
  const auto unsigned_ = share_fakes::parseOAuthAuthorization(bare.substr(0, bare.size() - 1));
  ASSERT_TRUE(unsigned_);
  EXPECT_TRUE(share_fakes::oauthSignatureMatches(*unsigned_, "GET", "http://127.0.0.1:8/request_token", {},
                                                 "consumer&secret", ""));
}

TEST_F(MyspaceSigning, ThePhotoPostSignsItsCaptionAndType) {
  // The captions hold blanks, "&", "=", letters beyond ASCII, and a literal "+" and "%20" that
  // must not be read as encodings.
  for (const char* caption : {"Quiltorama! Photo", "Spring & Fall = 1", "Ünïcode 🧵", "a+b%20c"}) {
    SCOPED_TRACE(caption);
    // The album id is encoded as one path segment, so its "/" and "?" become %2F and %3F.
    const auto post = quilt::myspacePhotoPost("AT=9", "AS&secret", "album/../1?x", caption, {0xFF, 0xD8});
    const std::string base = "http://127.0.0.1:9/1.0/mediaitems/@me/@self/album%2F..%2F1%3Fx";
    ASSERT_EQ(post.url.rfind(base + "?type=image&caption=", 0), 0u) << post.url;
    // The caption in the URL uses the same encoding as the signature base, so the two cannot drift
    // apart.
    EXPECT_EQ(post.url.substr(post.url.find("caption=") + 8), quilt::encodeOAuthString(caption));
    const auto authorization = std::find_if(post.headers.begin(), post.headers.end(), [](const auto& header) {
      return header.first == "Authorization";
    });
    ASSERT_NE(authorization, post.headers.end());
    const auto parsed = share_fakes::parseOAuthAuthorization(
        authorization->second.substr(0, authorization->second.size() - 1));
    ASSERT_TRUE(parsed);
    // The signature covers the query fields as decoded values, over the URL without its query.
    const share_fakes::FormFields query = {{"type", "image"}, {"caption", caption}};
    EXPECT_TRUE(
        share_fakes::oauthSignatureMatches(*parsed, "POST", base, query, "consumer&secret", "AS&secret"));
    EXPECT_EQ(post.method, "POST");
    // The body is the image bytes as given, with no multipart wrapping.
    EXPECT_EQ(post.body, (std::vector<uint8_t>{0xFF, 0xD8}));
  }
}

TEST_F(MyspaceSigning, TheSignInPage) {
  // The callback is percent-encoded, while the token is inserted as given: "RT%2Bkn" stays as it
  // is rather than turning into RT%252Bkn. The "|" in the permissions becomes %7C.
  EXPECT_EQ(quilt::myspaceAuthorizePage("RT%2Bkn", "http://127.0.0.1:5/cb", "ko-KR"),
            "http://127.0.0.1:8/authorize?oauth_callback=http%3A%2F%2F127.0.0.1%3A5%2Fcb&oauth_token=RT%2Bkn"
            "&lang=ko-KR&myspaceid.permissions=AllowActivitiesAutoPublish%7CAddPhotosAlbums");
}

}  // namespace

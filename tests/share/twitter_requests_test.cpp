// The signed requests of a Twitter post read back as an OAuth 1.0 provider reads them: the sign-in's
// password in the form body (never the address) and the status in the query, each signature recomputed
// from what arrives, for logins and captions holding blanks, "+", "|", "%" and other reserved characters;
// the sign-in reply and the status outcomes; the image hosts' values and the addresses in their replies.
#include "share/services/twitter_requests.h"

#include <gtest/gtest.h>

#include "share/services/twitter_image_hosts.h"
#include "tests/share/fakes/form_body.h"
#include "tests/share/fakes/oauth_header.h"

namespace {

using share_fakes::FormFields;

// The consumer pair handed to every request builder below; its secret is the first half of each
// signing key the checks recompute.
const quilt::TwitterConsumer kConsumer{"Qm7rTz2xKp4LdV9sNh3bWe", "Xh4Nq8ZrLw2Pc6Tm0Ks9Bd3Fy7Gv5Jn1Ra8Ue4Y"};
// The same signing values go to every builder, so each request here is built from fixed inputs.
const quilt::TwitterSigning kSigning{"f81d4fae-7dec-11d0-a765-00a0c91e6bf6", "1318622958"};
constexpr const char* kSignInURL = "https://api.example.org/oauth/access_token";
constexpr const char* kStatusURL = "https://api.example.org/1/statuses/update.xml";

// Wraps findHeader so a possibly absent header can be compared with a plain string.
std::optional<std::string> header(const net::HttpRequest& request, std::string_view name) {
  return net::findHeader(request.headers, name);
}

// Copies the text byte for byte into the form the reply parsers take.
std::vector<uint8_t> bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// Texts a user types that the service's own escaping got wrong: blanks, "+", "|", "%", the delimiters of a
// query, and characters beyond ASCII.
const std::vector<std::string> kAwkwardTexts = {
    "plain",   "pa ss word", "a+b",          "pipe|line",   "100% cotton",
    "k=v&x=y", "sl/ash?q#f", "~tilde-dot._", "w\xc3\xb6rd", "\xf0\x9f\xa7\xb5 thread",
};

TEST(TwitterSignIn, ThePasswordTravelsInTheSignedBody) {
  for (const std::string& password : kAwkwardTexts) {
    // The password is also part of the username, so both must survive form encoding intact.
    const std::string user = "maker " + password;
    const net::HttpRequest request =
        quilt::twitterSignInRequest(kSignInURL, kConsumer, user, password, kSigning);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, kSignInURL) << "nothing of the login in the address";
    EXPECT_EQ(header(request, "Content-Type"), "application/x-www-form-urlencoded");
    const auto body =
        share_fakes::decodeFormURLEncoded(std::string(request.body.begin(), request.body.end()));
    ASSERT_TRUE(body) << password;
    // The body holds exactly three fields: the client_auth mode and the login as typed, decoded
    // back unchanged.
    EXPECT_EQ(*body,
              (FormFields{
                  {"x_auth_mode", "client_auth"}, {"x_auth_password", password}, {"x_auth_username", user}}));

    const auto oauth = share_fakes::parseOAuthAuthorization(*header(request, "Authorization"));
    ASSERT_TRUE(oauth) << password;
    std::vector<std::string> names;
    for (const auto& [name, value] : oauth->entries) names.push_back(name);
    // Six entries in a fixed order, the signature fifth, and no oauth_token since none exists
    // before sign-in.
    EXPECT_EQ(names, (std::vector<std::string>{"oauth_nonce", "oauth_signature_method", "oauth_timestamp",
                                               "oauth_consumer_key", "oauth_signature", "oauth_version"}));
    // The body fields enter the signature base with an empty token secret; signing with secret x
    // must fail, so the match is not vacuous.
    EXPECT_TRUE(share_fakes::oauthSignatureMatches(*oauth, "POST", kSignInURL, *body, kConsumer.secret, ""))
        << password;
    EXPECT_FALSE(
        share_fakes::oauthSignatureMatches(*oauth, "POST", kSignInURL, *body, kConsumer.secret, "x"));
  }
}

TEST(TwitterStatus, TheStatusIsSignedWithTheAccessToken) {
  for (const std::string& caption : kAwkwardTexts) {
    const std::string status = caption + " http://img.example.org/a1";
    const net::HttpRequest request =
        quilt::twitterStatusRequest(kStatusURL, kConsumer, "tok-1", "sec|ret +", status, kSigning);
    // rfind from position 0 is a prefix test: the URL must begin with the status URL followed by
    // ?status=.
    ASSERT_EQ(request.url.rfind(std::string(kStatusURL) + "?status=", 0), 0u) << caption;
    const auto query = share_fakes::decodeFormURLEncoded(request.url.substr(request.url.find('?') + 1));
    ASSERT_TRUE(query) << caption;
    EXPECT_EQ(*query, (FormFields{{"status", status}}));
    // The status rides only in the query, so the body stays empty.
    EXPECT_TRUE(request.body.empty());
    const auto oauth = share_fakes::parseOAuthAuthorization(*header(request, "Authorization"));
    ASSERT_TRUE(oauth);
    // With a token the header gains oauth_token as its fifth entry, at index 4.
    EXPECT_EQ(oauth->entries.at(4).first, "oauth_token");
    EXPECT_EQ(*oauth->find("oauth_token"), "tok-1");
    // The signature is recomputed over the bare URL, with the decoded query fields as its
    // parameters.
    EXPECT_TRUE(
        share_fakes::oauthSignatureMatches(*oauth, "POST", kStatusURL, *query, kConsumer.secret, "sec|ret +"))
        << caption;
  }
}

TEST(TwitterSignIn, TheReplyNeedsTheTokenAndItsSecret) {
  struct Case {
    std::string reply;
    bool signedIn;
  };
  // A reply signs in only with a token and a nonempty token secret; extra fields are ignored, and
  // broken or non-form replies never sign in.
  const std::vector<Case> cases = {
      {"oauth_token=t-1&oauth_token_secret=s-1&user_id=9&screen_name=maker", true},
      {"oauth_token=t-1&oauth_token_secret=s-1", true},
      {"oauth_token=t-1", false},
      {"oauth_token=t-1&user_id=9", false},
      {"oauth_token=t-1&oauth_token_secret=", false},
      {"error=invalid_request&error_description=no+token", false},
      {"Failed to validate oauth signature and token", false},
      {"a=b=c&d", false},
      {"", false},
      {"<html>502</html>", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(quilt::signedIn(quilt::parsingAccessToken(c.reply)), c.signedIn) << c.reply;
  // The parsed reply gives each field by name, here the secret.
  EXPECT_EQ(quilt::parsingAccessToken("oauth_token=t-1&oauth_token_secret=s-1").at("oauth_token_secret"),
            "s-1");
}

TEST(TwitterStatus, TheReplyGivesTheOutcome) {
  struct Case {
    std::string reply;
    int outcome;
  };
  // A whole status with a nonblank id is posted; a hash with an id and the duplicate error is a
  // duplicate; any other error, or a duplicate without an id, is refused.
  const std::vector<Case> cases = {
      {"<status><id>123</id><text>hi</text></status>", quilt::kTwitterPosted},
      {"<status><user><id>9</id></user></status>", quilt::kTwitterPosted},
      {"<hash><id>1</id><error>Status is a duplicate.</error></hash>", quilt::kTwitterDuplicate},
      {"<hash><id>1</id><error>Over capacity</error></hash>", quilt::kTwitterRefused},
      {"<hash><request>/1/statuses/update.xml</request><error>Could not authenticate you.</error></hash>",
       quilt::kTwitterRefused},
      {"<hash><error>Status is a duplicate.</error></hash>", quilt::kTwitterRefused},
      // The status's id there with nothing in it, whatever ids follow.
      {"<status><id></id><text>hi</text><user><id>9</id></user></status>", quilt::kTwitterRefused},
      {"<status><id/><text>hi</text></status>", quilt::kTwitterRefused},
      {"<status><id>  </id></status>", quilt::kTwitterRefused},
      {"", quilt::kTwitterRefused},
      {"not xml at all", quilt::kTwitterRefused},
      // Cut short, or a page: no whole document of the service, whatever a lenient reading finds in it.
      {"<status><id>1</id>", quilt::kTwitterRefused},
      {"<status><id>1</id><text>hi", quilt::kTwitterRefused},
      {"<!DOCTYPE html><html><body><id>1</id></body></html>", quilt::kTwitterRefused},
  };
  for (const Case& c : cases) EXPECT_EQ(quilt::twitterStatusOutcome(bytes(c.reply)), c.outcome) << c.reply;
}

TEST(TwitterImageHosts, ReservesNamesAndAddresses) {
  // Each known host gives its own count, matched case-sensitively; any other name, even a
  // differently cased one, gives 0.
  EXPECT_EQ(quilt::imageHostReserve("mobypicture"), 22);
  EXPECT_EQ(quilt::imageHostReserve("twitpic"), 26);
  EXPECT_EQ(quilt::imageHostReserve("yfrog"), 24);
  EXPECT_EQ(quilt::imageHostReserve("Twitpic"), 0);
  EXPECT_EQ(quilt::imageHostReserve(""), 0);
  for (const char* name : {"mobypicture", "twitpic", "yfrog"}) EXPECT_EQ(quilt::storedImageHost(name), name);
  // Names no longer known, and a differently cased known name, are stored as twitpic.
  for (const char* retired : {"twitgoo", "tweetphoto", "img.example.com", "", "YFROG"})
    EXPECT_EQ(quilt::storedImageHost(retired), "twitpic") << retired;

  struct Case {
    const char* host;
    std::string reply;
    std::optional<std::string> address;
  };
  // Each host's address comes from its own element path: url under media, url right under image
  // (nested deeper yields nothing), or mediaurl; an error reply, an empty element or a broken
  // document yields nullopt.
  const std::vector<Case> cases = {
      {"mobypicture", "<rsp><media><url>http://moby.example/a</url></media></rsp>", "http://moby.example/a"},
      {"mobypicture", "<rsp><err code=\"2\">Invalid login</err></rsp>", std::nullopt},
      {"twitpic", "<image><id>x</id><url>http://tp.example/x</url></image>", "http://tp.example/x"},
      {"twitpic", "<rsp><image><url>http://tp.example/nested</url></image></rsp>", std::nullopt},
      {"yfrog", "<rsp stat=\"ok\"><mediaid>m</mediaid><mediaurl>http://yf.example/m</mediaurl></rsp>",
       "http://yf.example/m"},
      {"yfrog", "<rsp stat=\"fail\"><err code=\"1001\" msg=\"Invalid twitter username or password\"/></rsp>",
       std::nullopt},
      {"yfrog", "<rsp><mediaurl></mediaurl></rsp>", std::nullopt},
      {"twitpic", "", std::nullopt},
      {"yfrog", "<<<", std::nullopt},
      // Cut short: no whole reply names an address.
      {"yfrog", "<rsp stat=\"ok\"><mediaurl>http://yf.example/m", std::nullopt},
      {"mobypicture", "<rsp><media><url>http://moby.example/a</url></media>", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(quilt::imageHostAddress(*quilt::imageHostNamed(c.host), bytes(c.reply)), c.address) << c.reply;
}

}  // namespace

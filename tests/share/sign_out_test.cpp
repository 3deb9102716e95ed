// Signing out of a service: its login rows (in its table or in uploadsite) are deleted, other rows and
// other services' logins stay, and the application's cookies for the service's address are forgotten
// while those of other addresses stay.
#include "share/signin/sign_out.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/net/http_client.h"
#include "tests/net/net_test_support.h"
#include "tests/share/share_test_environment.h"

namespace {

TEST(SignOut, DeletesTheLoginRowsAndTheApplicationsCookiesForTheServiceOnly) {
  const std::string database = share_test::scratchRoot() + "/sign_out.sqlite";
  std::filesystem::remove(database);
  const quilt::AccountStore store(database);
  store.checkDB("flickr", quilt::AccountStore::kNarrowObjectWidth);
  store.checkDB("me2day", quilt::AccountStore::kNarrowObjectWidth);
  store.setToDB("flickr", "authtoken", "72157-token", false);
  store.setToDB("flickr", "privacy", "1", false);
  store.setToDB("me2day", "full_auth_token", "full-token", false);
  store.setToDB("me2day", "uid", "someone", false);
  ASSERT_TRUE(store.query("create table uploadsite (site, key, secret)"));
  ASSERT_TRUE(store.replaceUploadSite("tumblr", "tumblr-token", "tumblr-secret"));
  ASSERT_TRUE(store.replaceUploadSite("twitter", "twitter-token", "twitter-secret"));

  // The application's own requests picked up cookies from the service and from another site (cookies
  // are kept per host name: the other site is the same fake reached as localhost).
  net_test::FakeService service;
  service.route("/login", [](const net::HttpServerRequest&) {
    auto response = net::HttpServerResponse::text(200, "text/plain", "in");
    response.headers.emplace_back("Set-Cookie", "session=abc; Path=/");
    return response;
  });
  const std::string otherSite = "http://localhost:" + service.url("").substr(service.url("").rfind(':') + 1);
  ASSERT_TRUE(net_test::sendFromWorker(net_test::get(service.url("/login"))));
  ASSERT_TRUE(net_test::sendFromWorker(net_test::get(otherSite + "/login")));
  ASSERT_EQ(net::cookieNamesForURL(service.url("/services/upload")), std::vector<std::string>{"session"});
  ASSERT_EQ(net::cookieNamesForURL(otherSite + "/"), std::vector<std::string>{"session"});

  quilt::signOut(store, {"flickr", {"authtoken"}, "", service.url("/services/upload")});
  EXPECT_FALSE(store.getFromDB("flickr", "authtoken", false));
  EXPECT_EQ(store.getFromDB("flickr", "privacy", false), "1");
  EXPECT_EQ(store.getFromDB("me2day", "full_auth_token", false), "full-token");
  EXPECT_TRUE(net::cookieNamesForURL(service.url("/services/upload")).empty());
  EXPECT_EQ(net::cookieNamesForURL(otherSite + "/"), std::vector<std::string>{"session"});

  quilt::signOut(store, {"me2day", {"full_auth_token", "uid"}, "", ""});
  EXPECT_FALSE(store.getFromDB("me2day", "full_auth_token", false));
  EXPECT_FALSE(store.getFromDB("me2day", "uid", false));

  quilt::signOut(store, {"", {}, "tumblr", ""});
  EXPECT_TRUE(store.uploadSiteRows("tumblr").empty());
  ASSERT_EQ(store.uploadSiteRows("twitter").size(), 1u);
  EXPECT_EQ(store.uploadSiteRows("twitter")[0].key, "twitter-token");
}

}  // namespace

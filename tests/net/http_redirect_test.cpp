// Which redirects are followed and what the next request carries: the request's own method (none that
// would turn it into a GET), no body or credentials to another origin, nothing from https to http or to
// other schemes.
#include "platform/net/http_redirect.h"

#include <gtest/gtest.h>

namespace {

net::HttpRequest request(const std::string& method, const std::string& url, const std::string& body) {
  net::HttpRequest r;
  r.method = method;
  r.url = url;
  r.body.assign(body.begin(), body.end());
  r.headers = {{"Authorization", "OAuth t"}, {"Cookie", "s=1"}, {"X-Other", "kept"}};
  if (!body.empty()) {
    r.headers.emplace_back("Content-Type", "text/xml");
    r.headers.emplace_back("content-length", std::to_string(body.size()));
  }
  return r;
}

TEST(HttpRedirect, WhatIsFollowedAndWhatTheNextRequestCarries) {
  const struct {
    const char* name;
    const char* method;
    const char* from;
    const char* body;
    long status;
    const char* to;
    bool followed;
    const char* nextMethod;
    bool bodyKept;
    bool credentialsKept;
  } cases[] = {
      {"POST 302 same origin would become a GET", "POST", "http://a.example/x", "p=1", 302,
       "http://a.example/y", false, "", false, false},
      {"POST 301 elsewhere would become a GET", "POST", "http://a.example/x", "p=1", 301,
       "https://b.example/y", false, "", false, false},
      {"empty POST 303 would become a GET", "POST", "http://a.example/x", "", 303, "http://a.example/y",
       false, "", false, false},
      {"PUT 303 elsewhere would become a GET", "PUT", "https://a.example/x", "p=1", 303,
       "https://b.example/y", false, "", false, false},
      {"PUT 302 same origin keeps its method", "PUT", "http://a.example/x", "p=1", 302, "http://a.example/y",
       true, "PUT", true, true},
      {"GET 303 elsewhere", "GET", "https://a.example/x", "", 303, "https://b.example/y", true, "GET", false,
       false},
      {"HEAD 303", "HEAD", "http://a.example/x", "", 303, "http://a.example/y", true, "HEAD", false, true},
      {"POST 307 same origin", "POST", "https://a.example/x", "p=1", 307, "https://A.EXAMPLE:443/y", true,
       "POST", true, true},
      {"POST 308 same origin", "POST", "http://a.example:80/x", "p=1", 308, "http://a.example/y", true,
       "POST", true, true},
      {"POST 307 other host", "POST", "http://a.example/x", "p=1", 307, "http://b.example/x", false, "",
       false, false},
      {"POST 308 other port", "POST", "http://127.0.0.1:8080/x", "p=1", 308, "http://127.0.0.1:8081/x", false,
       "", false, false},
      {"POST 307 https to http, same host", "POST", "https://a.example/x", "p=1", 307, "http://a.example/x",
       false, "", false, false},
      {"PUT 302 elsewhere keeps its body", "PUT", "http://a.example/x", "p=1", 302, "http://b.example/x",
       false, "", false, false},
      {"empty POST 307 elsewhere", "POST", "http://a.example/x", "", 307, "http://b.example/x", true, "POST",
       false, false},
      {"GET 302 elsewhere", "GET", "https://a.example/x", "", 302, "https://b.example/x", true, "GET", false,
       false},
      {"GET https to http", "GET", "https://a.example/x", "", 302, "http://a.example/x", false, "", false,
       false},
      {"GET http to https", "GET", "http://a.example/x", "", 301, "https://a.example/x", true, "GET", false,
       false},
      {"to a file", "GET", "http://a.example/x", "", 302, "file:///etc/passwd", false, "", false, false},
      {"to another scheme", "GET", "http://a.example/x", "", 302, "ftp://a.example/x", false, "", false,
       false},
      {"not an address", "GET", "http://a.example/x", "", 302, "http://[::1", false, "", false, false},
      {"304 is no redirect", "GET", "http://a.example/x", "", 304, "http://a.example/y", false, "", false,
       false},
      {"300 is a choice", "GET", "http://a.example/x", "", 300, "http://a.example/y", false, "", false,
       false},
  };
  // ASSERT_EQ returns from the whole test, so the first case with the wrong followed result hides
  // every case after it; SCOPED_TRACE names that case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto next = net::redirectedRequest(request(c.method, c.from, c.body), c.status, c.to);
    ASSERT_EQ(next.has_value(), c.followed);
    if (!next) continue;
    EXPECT_EQ(next->url, c.to);
    EXPECT_EQ(next->method, c.nextMethod);
    // The body and both of its headers must be kept or dropped together.
    EXPECT_EQ(!next->body.empty(), c.bodyKept);
    EXPECT_EQ(net::findHeader(next->headers, "Content-Length").has_value(), c.bodyKept);
    EXPECT_EQ(net::findHeader(next->headers, "Content-Type").has_value(), c.bodyKept);
    // Authorization and Cookie must go together, while X-Other below survives every followed
    // redirect.
    EXPECT_EQ(net::findHeader(next->headers, "Authorization").has_value(), c.credentialsKept);
    EXPECT_EQ(net::findHeader(next->headers, "Cookie").has_value(), c.credentialsKept);
    EXPECT_EQ(net::findHeader(next->headers, "X-Other"), "kept");
  }
}

}  // namespace

// The fake-service toolkit's server: which route takes a request (XML-RPC methodName, Flickr's method= in
// the query or either kind of form body, path), the 404 page for the rest, fixture replies, the record of
// every request, and answers held back in real time while the main loop goes on.
#include "tests/share/fakes/fake_service.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/core/run_loop.h"
#include "share/kit/multipart_form.h"
#include "share/kit/xmlrpc_writer.h"
#include "tests/net/net_test_support.h"

namespace {

using share_fakes::CannedReply;
using share_fakes::FakeService;

// Starts from the GET request the net test helper builds for url and turns it into a POST with the
// given Content-Type and body.
net::HttpRequest postOf(const std::string& url, const std::string& contentType,
                        const std::vector<uint8_t>& body) {
  net::HttpRequest request = net_test::get(url);
  request.method = "POST";
  request.headers.emplace_back("Content-Type", contentType);
  request.body = body;
  return request;
}

std::vector<uint8_t> bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(FakeService, RoutesByXmlRpcMethodFlickrMethodAndPath) {
  FakeService fake;
  // Both this XML-RPC route and the path route below cover /xmlrpc.php; the call's methodName is
  // tried before the path.
  fake.onXmlRpcMethod("metaWeblog.getCategories", CannedReply::text(200, "categories", "text/xml"));
  fake.onFlickrMethod("flickr.photosets.getList", CannedReply::text(200, "sets"));
  fake.onPath("/xmlrpc.php", CannedReply::text(200, "by path"));
  fake.onPath("/services/upload/", CannedReply::text(200, "upload"));

  // The form carries method as a field beside a file, so the Flickr method must also be found
  // inside a multipart body.
  quilt::MultipartForm form("B0undary");
  form.addField("method", "flickr.photosets.getList");
  form.addFile("photo", {1, 2, 3}, "q.jpg", "image/jpeg");
  const std::string call = quilt::xmlrpcMethodCall(core::Array{core::Value("")}, "metaWeblog.getCategories");
  // Each case holds the request, the route expected in the record ("" when nothing matched), the
  // body and the status; for the 404 case the page heading is checked instead of the body.
  struct Case {
    net::HttpRequest request;
    std::string route, body;
    long status;
  } cases[] = {
      {postOf(fake.url("/xmlrpc.php"), "text/xml", bytesOf(call)), "xmlrpc:metaWeblog.getCategories",
       "categories", 200},
      // A call no route names falls back to its path.
      {postOf(fake.url("/xmlrpc.php"), "text/xml",
              bytesOf(quilt::xmlrpcMethodCall(core::Array{}, "metaWeblog.newPost"))),
       "path:/xmlrpc.php", "by path", 200},
      {net_test::get(fake.url("/services/rest/?method=flickr.photosets.getList&api_key=k")),
       "flickr:flickr.photosets.getList", "sets", 200},
      {postOf(fake.url("/services/rest/"), "application/x-www-form-urlencoded",
              bytesOf("api_key=k&method=flickr.photosets.getList")),
       "flickr:flickr.photosets.getList", "sets", 200},
      {postOf(fake.url("/services/rest/"), form.contentType(), form.body()),
       "flickr:flickr.photosets.getList", "sets", 200},
      {postOf(fake.url("/services/upload/"), "text/plain", bytesOf("x")), "path:/services/upload/", "upload",
       200},
      {net_test::get(fake.url("/elsewhere")), "", "", 404},
  };
  // index counts the requests sent so far, so each send must add exactly one record, and a 404 is
  // recorded too.
  size_t index = 0;
  for (const auto& c : cases) {
    const auto reply = net_test::sendFromWorker(c.request);
    ASSERT_TRUE(reply) << c.request.url;
    EXPECT_EQ(reply->statusCode, c.status) << c.request.url;
    ASSERT_EQ(fake.requests().size(), ++index);
    EXPECT_EQ(fake.requests().back().route, c.route) << c.request.url;
    if (c.status == 404)
      EXPECT_NE(reply->bodyText().find("<h1>Not Found</h1>"), std::string::npos);
    else
      EXPECT_EQ(reply->bodyText(), c.body);
  }
  // The record keeps each request whole, with its call read back.
  const auto calls = fake.requestsTo("xmlrpc:metaWeblog.getCategories");
  // requestsTo copies the matching records; the one XML-RPC call keeps its method, its raw body
  // and its decoded params.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "POST");
  EXPECT_EQ(calls[0].bodyText(), call);
  ASSERT_TRUE(calls[0].xmlRpcCall);
  EXPECT_EQ(calls[0].xmlRpcCall->params, (core::Array{core::Value("")}));
  // Three requests reached the Flickr route: by query, by URL-encoded body and by multipart body.
  EXPECT_EQ(fake.requestsTo("flickr:flickr.photosets.getList").size(), 3u);
}

// The fixture was recorded against a fixed local address; replacing swaps in this server's base
// URL, so links in the reply point back to the fake.
TEST(FakeService, AnswersFromFixtureFilesWithTheRecordedAddressReplaced) {
  FakeService fake;
  const auto recorded = CannedReply::fixture("share/wordpress/newMediaObject.xml");
  // If the address were absent, the replacement below would change nothing and the later checks
  // would pass for the wrong reason.
  ASSERT_NE(recorded.body.find("http://127.0.0.1:42031/"), std::string::npos);
  fake.onXmlRpcMethod("metaWeblog.newMediaObject",
                      recorded.replacing("http://127.0.0.1:42031", fake.baseURL()));
  const auto reply = net_test::sendFromWorker(
      postOf(fake.url("/xmlrpc.php"), "text/xml",
             bytesOf(quilt::xmlrpcMethodCall(core::Array{core::Value("")}, "metaWeblog.newMediaObject"))));
  ASSERT_TRUE(reply);
  // fixture() was given no content type, so its default must be text/xml for this to hold.
  EXPECT_EQ(reply->header("Content-Type"), "text/xml");
  EXPECT_EQ(reply->bodyText().find("127.0.0.1:42031"), std::string::npos);
  EXPECT_NE(
      reply->bodyText().find("<name>url</name><value><string>" + fake.baseURL() + "/wp-content/uploads/"),
      std::string::npos);
}

TEST(FakeService, HeldAnswersLeaveAfterTheDelayWhileTheMainLoopGoesOn) {
  // The ticks are real time; a headless host of an earlier test leaves the loop on its virtual clock.
  core::RunLoop::main().useMonotonicClock();
  FakeService fake;
  fake.onPath("/slow", CannedReply::text(200, "late"));
  // Every answer is held for 0.5 s.
  fake.setDelay(0.5);
  int ticks = 0;
  // A 50 ms repeating timer; about ten ticks fit in the delay, and the test asserts at least
  // three.
  const auto timer = core::RunLoop::main().scheduleTimer(0.05, true, [&] { ++ticks; });
  const auto began = std::chrono::steady_clock::now();
  const auto reply = net_test::sendFromWorker(net_test::get(fake.url("/slow")));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  core::RunLoop::main().invalidateTimer(timer);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->bodyText(), "late");
  EXPECT_GE(seconds, 0.5);
  EXPECT_LT(seconds, 5.0);
  EXPECT_GE(ticks, 3);  // the loop kept turning while the answer waited
}

// Destroying the fake with a 30 s answer pending must not wait for that answer; the destructor
// wakes the waiter threads and joins them.
TEST(FakeService, GoesAtOnceWithAnswersStillHeld) {
  const auto began = std::chrono::steady_clock::now();
  std::thread client;
  {
    FakeService fake;
    fake.onPath("/slow", CannedReply::text(200, "never"));
    fake.setDelay(30);
    // The client runs on its own thread with a 5 s timeout, so it returns even though the answer
    // never comes.
    client = std::thread([url = fake.url("/slow")] {
      auto request = net_test::get(url);
      request.timeoutSeconds = 5;
      net::sendSynchronousRequest(request);
    });
    // Turns the main loop until the server has recorded the request, so the answer is already
    // waiting when the fake is destroyed at the end of the block.
    EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return fake.requests().size() == 1; }, 10));
  }
  client.join();
  // Far under the 30 s delay, which shows teardown did not wait for the held answer.
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(), 10.0);
}

}  // namespace

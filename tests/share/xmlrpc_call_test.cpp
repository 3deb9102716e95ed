// An XML-RPC call as the blogs make it: the methodCall with the login in it is never posted again to
// another origin that a redirect names, and what is then left is a reply that is no success; which
// replies are the method's result, a fault, or neither.
#include "share/kit/xmlrpc_call.h"

#include <gtest/gtest.h>

#include "tests/net/net_test_support.h"
#include "tests/share/fakes/fake_service.h"

namespace {

using share_fakes::CannedReply;
using share_fakes::FakeService;

TEST(XmlRpcCall, TheLoginIsNotPostedToWhereARedirectPoints) {
  FakeService blog, elsewhere;
  elsewhere.onXmlRpcMethod("metaWeblog.getCategories",
                           CannedReply::text(200, "<methodResponse><params/></methodResponse>", "text/xml"));
  for (const int status : {307, 308}) {
    SCOPED_TRACE(status);
    CannedReply moved = CannedReply::text(status, "moved");
    moved.headers.emplace_back("Location", elsewhere.url("/xmlrpc.php"));
    blog.onXmlRpcMethod("metaWeblog.getCategories", moved);
    const core::Array params = {core::Value("1"), core::Value("maker"), core::Value("s3cret")};
    const auto reply = net_test::onWorker(
        [&] { return quilt::sendXmlRpcCall(blog.url("/xmlrpc.php"), "metaWeblog.getCategories", params); });
    const auto success = quilt::requireSuccessStatus(reply);
    ASSERT_FALSE(success);
    EXPECT_EQ(success.error().kind, quilt::WebErrorKind::HttpStatus);
    EXPECT_EQ(success.error().httpStatus, status);
    ASSERT_FALSE(blog.requests().empty());
    ASSERT_TRUE(blog.requests().back().xmlRpcCall);
    EXPECT_TRUE(elsewhere.requests().empty());
  }
}

// Only a whole methodResponse with its params and a 2xx status is a result; a fault is one whatever its
// status; the lenient reading never makes a reply cut off into either.
TEST(XmlRpcCall, AResultIsAWholeReplyWithASuccessStatus) {
  const std::string head = "<?xml version=\"1.0\"?><methodResponse>";
  const std::string result = head + "<params><param><value><string>17</string></value></param></params>";
  const std::string fault = head +
                            "<fault><value><struct><member><name>faultCode</name><value><int>4</int></value>"
                            "</member><member><name>faultString</name><value><string>No</string></value>"
                            "</member></struct></value></fault>";
  const std::string end = "</methodResponse>";
  using Kind = quilt::XmlRpcReplyKind;
  const struct {
    const char* what;
    long status;
    std::string body;
    Kind kind;
  } cases[] = {
      {"a result", 200, result + end, Kind::Result},
      {"a result after blank lines", 200, "\n\n" + result + end, Kind::Result},
      {"a result with an error status", 500, result + end, Kind::Unreadable},
      {"a fault", 200, fault + end, Kind::Fault},
      {"a fault with an error status", 403, fault + end, Kind::Fault},
      {"a result cut off after its value", 200, result, Kind::Unreadable},
      {"a result cut off inside its value", 200, head + "<params><param><value><string>17", Kind::Unreadable},
      {"a fault cut off", 200, fault, Kind::Unreadable},
      {"nothing", 200, "", Kind::Unreadable},
      {"a web page", 200, "<!DOCTYPE html><html><body><params>17</params></body></html>", Kind::Unreadable},
      {"a result and something after it", 200, result + end + "<p>more</p>", Kind::Unreadable},
  };
  for (const auto& c : cases) {
    net::HttpResponse reply;
    reply.statusCode = c.status;
    reply.body.assign(c.body.begin(), c.body.end());
    EXPECT_EQ(quilt::xmlRpcReplyKind(reply), c.kind) << c.what;
  }
  EXPECT_EQ(quilt::xmlRpcReplyKind(tl::unexpected(quilt::WebError{})), Kind::Unreadable);
}

}  // namespace

// An XML-RPC call as the blogs make it: the methodCall with the login in it is never posted again to
// another origin that a redirect names, and what is then left is a reply that is no success.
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

}  // namespace

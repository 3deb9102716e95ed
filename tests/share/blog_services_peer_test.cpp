// The hosted blogs' views against a real blog: the private WordPress (tests/share/wordpress/
// wordpress_peer.py) speaks the metaWeblog and MovableType calls these services send, at the services'
// own endpoints (<blog>/api and /xmlrpc reach its xmlrpc.php as a path after it). Each service reads
// its replies as its own servers write them, and WordPress writes some otherwise: it lists categories
// without "title" members (no rows for these services), the first string of its image reply is the
// attachment's id (the post shows that in place of the address), and it refuses an image named without
// a file type with a fault (whose text is never taken for an address). What each reading can take from
// WordPress is checked here; the readings themselves are checked against the loopback fake in the
// services' view tests.
// Skipped only where the blog's packages are not installed (scripts/setup installs them).
#include <gtest/gtest.h>

#include <regex>

#include "foundation/localized_text.h"
#include "foundation/service_endpoints.h"
#include "share/kit/account_store.h"
#include "share/services/fc2.h"
#include "share/services/naver.h"
#include "share/services/tistory.h"
#include "tests/share/blog_view_test_support.h"
#include "tests/share/wordpress_peer_client.h"

namespace {

using quilt::localizedText;
using share_test::jsonText;

struct BlogServicesPeer : share_test::HeadlessShareScreen {
  share_test::WordpressPeer peer;
  std::string database = share_test::scratchRoot() + "/blog-services-peer.sqlite";
  gfx::ImagePtr photo = share_test::harbourPhoto();

  void SetUp() override {
    share_test::setOnline(true);
    std::filesystem::remove(database);
    ASSERT_TRUE(photo);
  }
  template <class Service>
  std::shared_ptr<Service> open(const std::string& title, const std::string& typedPassword) {
    auto view = quilt::ShareView::create<Service>(gfx::Rect(0, 0, 320, 480), database);
    view->setDelegate(recorder);
    view->setPhoto(photo);
    window->addSubview(view);
    host.runPending();
    view->textField("title")->setText(title);
    view->textView("description")->setText("Pieced in the garden.");
    view->textField("user")->setText(peer.user);
    view->textField("password")->setText(typedPassword);
    return view;
  }
  // The category request reaches the blog and answers no rows and no alert.
  void expectNoCategoryRows(const std::shared_ptr<quilt::Wordpress>& view) {
    ASSERT_TRUE(tapAndAwaitOverlay(*view, *view->rowButton("category"), 90));
    EXPECT_FALSE(view->picker());
    EXPECT_EQ(dismissAlert(), "");
  }
  // The newest post of the blog: published in the category "Travel", its body as the pattern says.
  void expectPublishedInTravel(const std::string& title, const std::string& bodyPattern) {
    const auto post = peer.latestPost();
    ASSERT_TRUE(post);
    EXPECT_EQ(jsonText(*post, "title"), title);
    EXPECT_EQ(jsonText(*post, "post_status"), "publish");
    const auto* categories = post->find("categories");
    ASSERT_TRUE(categories && categories->asArray() && categories->asArray()->size() == 1u);
    EXPECT_EQ(categories->asArray()->at(0).asText(), "Travel");
    const std::string body = jsonText(*post, "description");
    EXPECT_TRUE(std::regex_match(body, std::regex(bodyPattern))) << body;
  }
  std::string failure(const std::string& message) const {
    return localizedText("ERROR_FAIL") + "|" + localizedText(message);
  }
};

TEST_F(BlogServicesPeer, EachServicePostsAsFarAsWordPressSpeaksItsCalls) {
  const int started = peer.start();
  if (started == share_test::kPeerSkipped)
    GTEST_SKIP() << "the blog's packages are not installed (scripts/setup installs them)";
  if (started != 0) return;

  {
    SCOPED_TRACE("the blog with an API id");
    // The blog address is typed so that <address>/api reaches xmlrpc.php.
    auto view = open<quilt::Tistory>("Tistory quilt", peer.password);
    view->textField("blogurl")->setText(peer.url + "/xmlrpc.php");
    view->textField("blogapiid")->setText("1");
    expectNoCategoryRows(view);
    view->valueLabel("category")->setText("Travel");
    EXPECT_EQ(sendAndAwaitResult(*view, 90), localizedText("UPLOAD_COMPLETE"));
    // The attachment's id stands where the address would.
    expectPublishedInTravel("Tistory quilt",
                            R"(<img src = "\d+"  width="620"  ><br />Pieced in the garden\.)");
    EXPECT_EQ(quilt::AccountStore(database).getFromDB(quilt::Tistory::kTable, "blogapiid", false), "1");
    view->removeFromSuperview();

    // A wrong password: WordPress's fault says no "Error", so no alert for the categories; the post fails.
    view = open<quilt::Tistory>("Tistory quilt", "not the password");
    view->textField("blogurl")->setText(peer.url + "/xmlrpc.php");
    view->textField("blogapiid")->setText("1");
    expectNoCategoryRows(view);
    EXPECT_EQ(sendAndAwaitResult(*view, 90), localizedText("FAILED"));
    EXPECT_EQ(dismissAlert(), failure("ERROR_UPLOAD_FAIL_MSG"));
    view->removeFromSuperview();
  }
  {
    SCOPED_TRACE("the blog at a fixed host with the MovableType calls");
    share_test::ScopedServiceSetting host(quilt::kFC2BlogHostSetting, peer.url);
    auto view = open<quilt::FC2>("FC2 quilt", peer.password);
    expectNoCategoryRows(view);
    // The category by a name the blog has; the post starts private and mt.publishPost publishes it.
    view->valueLabel("category")->setText("Travel");
    view->radioButtons("publish")[1]->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(sendAndAwaitResult(*view, 90), localizedText("UPLOAD_COMPLETE"));
    EXPECT_EQ(dismissAlert(), "");
    expectPublishedInTravel("FC2 quilt", R"(<img src = "\d+"  width="460"  ><br />Pieced in the garden\.)");
    EXPECT_EQ(quilt::AccountStore(database).getFromDB(quilt::FC2::kTable, "pass", true), peer.password);
    view->removeFromSuperview();
  }
  {
    SCOPED_TRACE("the blog signed in with an API key");
    share_test::ScopedServiceSetting host(quilt::kNaverAPIHostSetting, peer.url + "/xmlrpc.php");
    auto view = open<quilt::Naver>("Naver quilt", peer.password);
    expectNoCategoryRows(view);
    // WordPress refuses the image, named "quiltorama" without a file type, with a fault: the send fails
    // there, and no post shows the fault's words in place of a picture.
    EXPECT_EQ(sendAndAwaitResult(*view, 90), localizedText("FAILED"));
    EXPECT_EQ(dismissAlert(), failure("ERROR_UPLOAD_FAIL_MSG"));
    const auto post = peer.latestPost();
    ASSERT_TRUE(post);
    EXPECT_EQ(jsonText(*post, "title"), "FC2 quilt");
    EXPECT_FALSE(quilt::AccountStore(database).getFromDB(quilt::Naver::kTable, "id", false));
    view->removeFromSuperview();
  }
  EXPECT_EQ(peer.blog.finish(), 0);
}

}  // namespace

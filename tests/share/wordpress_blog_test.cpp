// The self-hosted blog's view against a real blog: a private WordPress (tests/share/wordpress/
// wordpress_peer.py), posted to through the view as a person does it (category picked from the blog's
// list, one whose name holds entities; title, tags, description, publish), the post read back by the blog's
// own XML-RPC through Python; then a wrong password, an address that is no blog, and XML-RPC turned off, each
// with its alert. Skipped only where the blog's packages are not installed (scripts/setup installs them).
#include <gtest/gtest.h>

#include <sstream>

#include "foundation/localized_text.h"
#include "platform/graphics/image_codecs.h"
#include "share/kit/account_store.h"
#include "share/pickers/list_picker.h"
#include "share/services/wordpress.h"
#include "tests/share/fakes/fake_service.h"
#include "tests/share/line_process.h"
#include "tests/share/python_xmlrpc_reader.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"
#include "tests/share/wordpress_peer_client.h"

namespace {

using quilt::localizedText;
using quilt::Wordpress;
using share_test::jsonText;

struct WordpressBlog : share_test::HeadlessShareScreen {
  share_test::WordpressPeer peer;
  share_test::LineProcess& blog = peer.blog;
  const std::string &url = peer.url, &user = peer.user, &password = peer.password;
  std::string database = share_test::scratchRoot() + "/wordpress-blog.sqlite";
  std::shared_ptr<Wordpress> view;
  gfx::ImagePtr photo = share_test::harbourPhoto();

  void SetUp() override {
    share_test::setOnline(true);
    std::filesystem::remove(database);
    ASSERT_TRUE(photo);
  }
  void open(const std::string& address, const std::string& typedPassword) {
    if (view) view->removeFromSuperview();
    view = quilt::ShareView::create<Wordpress>(gfx::Rect(0, 0, 320, 480), database);
    view->setDelegate(recorder);
    view->setPhoto(photo);
    window->addSubview(view);
    host.runPending();
    view->textField("title")->setText("Spring quilt \xe2\x80\x94 garden");
    view->textField("tags")->setText("quilt, spring");
    view->textView("description")->setText("Pieced in the garden & stitched <by hand>.");
    view->textField("user")->setText(user);
    view->textField("password")->setText(typedPassword);
    view->textField("blogurl")->setText(address);
  }
  void fetchCategories() { ASSERT_TRUE(tapAndAwaitOverlay(*view, *view->rowButton("category"))); }
  std::string send() { return sendAndAwaitResult(*view, 90); }
  std::string failure(const std::string& message) const {
    return localizedText("ERROR_FAIL") + "|" + localizedText(message);
  }
};

TEST_F(WordpressBlog, PostsThroughTheViewAndTellsEachFailure) {
  const int started = peer.start();
  if (started == share_test::kPeerSkipped)
    GTEST_SKIP() << "the blog's packages are not installed (scripts/setup installs them)";
  if (started != 0) return;

  // The road: the category from the blog's own list, then the post.
  open(url, password);
  fetchCategories();
  ASSERT_TRUE(view->picker());
  std::vector<std::string> rows;
  for (const auto& row : view->picker()->rows()) rows.push_back(row.text);
  // The names as the blog's pages show them, its entities decoded.
  EXPECT_EQ(rows,
            (std::vector<std::string>{"Uncategorized", "Travel", "Caf\xc3\xa9 & Cr\xc3\xa8me", "A <b> B"}));
  const auto cell = view->picker()->tableView()->cellForRowAtIndexPath({0, 3});
  ASSERT_TRUE(cell);
  const double slide = view->picker()->style().slideSeconds;
  host.tap(cell->convertRectToView(cell->bounds(), nullptr).center());
  host.advance(slide + 0.1);
  EXPECT_EQ(view->valueLabel("category")->text(), "A <b> B");
  EXPECT_EQ(send(), localizedText("UPLOAD_COMPLETE"));
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  EXPECT_EQ(dismissAlert(), "");

  const auto post = peer.latestPost();
  ASSERT_TRUE(post);
  EXPECT_EQ(jsonText(*post, "title"), "Spring quilt \xe2\x80\x94 garden");
  EXPECT_EQ(jsonText(*post, "post_status"), "publish");
  std::vector<std::string> tags;
  std::istringstream tagText(jsonText(*post, "mt_keywords"));
  for (std::string tag; std::getline(tagText >> std::ws, tag, ',');) tags.push_back(tag);
  std::sort(tags.begin(), tags.end());
  EXPECT_EQ(tags, (std::vector<std::string>{"quilt", "spring"}));
  const auto* categories = post->find("categories");
  ASSERT_TRUE(categories && categories->asArray() && categories->asArray()->size() == 1u)
      << jsonText(*post, "title");
  // Filed under the category chosen, which the blog names as it listed it.
  EXPECT_EQ(categories->asArray()->at(0).asText(), "A &lt;b&gt; B");
  const std::string body = jsonText(*post, "description");
  EXPECT_EQ(body.rfind("<img src = \"" + url + "/wp-content/uploads/", 0), 0u) << body;
  EXPECT_NE(body.find("\"><br />Pieced in the garden & stitched <by hand>."), std::string::npos) << body;
  const auto jpeg = gfx::encodeJPEG(*photo, Wordpress::kDefaultJpegQuality);
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jsonText(*post, "image"), share_test::pythonDataText(*jpeg));
  EXPECT_EQ(quilt::AccountStore(database).getFromDB(Wordpress::kTable, "pass", true), password);

  // A wrong password: the blog's own words for the categories, the upload's failure for the post; the
  // login that worked stays stored.
  open(url, "not the password");
  fetchCategories();
  EXPECT_FALSE(view->picker());
  EXPECT_EQ(dismissAlert(), localizedText("ERROR_FAIL") + "|Incorrect username or password.");
  EXPECT_EQ(send(), localizedText("FAILED"));
  EXPECT_EQ(dismissAlert(), failure("ERROR_UPLOAD_FAIL_MSG"));
  EXPECT_EQ(quilt::AccountStore(database).getFromDB(Wordpress::kTable, "pass", true), password);

  // An address that is a web server but no blog.
  share_fakes::FakeService notABlog;
  open(notABlog.baseURL(), password);
  fetchCategories();
  EXPECT_EQ(dismissAlert(), failure("ERROR_BLOG_URL_ERROR_MSG"));
  EXPECT_EQ(send(), localizedText("FAILED"));
  EXPECT_EQ(dismissAlert(), failure("ERROR_UPLOAD_FAIL_MSG"));

  // The blog with XML-RPC turned off.
  ASSERT_EQ(blog.ask("xmlrpc off", 30), "ok");
  open(url, password);
  fetchCategories();
  EXPECT_EQ(dismissAlert(), localizedText("ERROR_FAIL") + "|XML-RPC services are disabled on this site.");
  EXPECT_EQ(send(), localizedText("FAILED"));
  EXPECT_EQ(dismissAlert(), failure("ERROR_UPLOAD_FAIL_MSG"));
  EXPECT_EQ(recorder->results, std::vector<bool>{true});

  EXPECT_EQ(blog.finish(), 0);
}

}  // namespace

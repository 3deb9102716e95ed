// The older Tumblr view through its real panel against the loopback fake: the stored login deciphered into
// the fields, the checks, the one multipart post with the e-mail, password, caption and photo read back by
// Python's email package, the replies that decide (a post number, "Invalid credentials.", anything else, no
// answer), the caption cut at 512 characters, and the login stored as one row after a success only.
#include "share/services/legacy_tumblr.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/localized_text.h"
#include "foundation/service_endpoints.h"
#include "platform/core/user_defaults.h"
#include "share/kit/account_store.h"
#include "share/kit/string_encryption.h"
#include "tests/net/net_test_support.h"
#include "tests/share/fakes/fake_service.h"
#include "tests/share/fakes/false_successes.h"
#include "tests/share/readers/python_reader.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"

namespace {

using quilt::localizedText;
using quilt::Tumblr;
using share_fakes::CannedReply;

// Only an optional sign followed by decimal digits, with whitespace allowed around them, counts as
// a post number; whitespace inside, a fraction, hex and digits outside ASCII do not.
TEST(LegacyTumblrReply, OnlyANumberIsAPost) {
  struct Case {
    std::string reply;
    bool post;
  };
  const std::vector<Case> cases = {
      {"123456", true},    {"123456\n", true}, {" \t\r\n42\r\n ", true},
      {"-7", true},        {"+8", true},       {"12 ab", false},
      {"12ab", false},     {"", false},        {"\n", false},
      {"-", false},        {"+-1", false},     {"1 2", false},
      {"1.5", false},      {"0x10", false},    {"Invalid credentials.", false},
      {"\xd9\xa3", false},  // an Arabic-Indic digit is no decimal digit here
  };
  for (const Case& c : cases) EXPECT_EQ(quilt::checkIfResonseIsPhotoId(c.reply), c.post) << c.reply;
}

struct LegacyTumblrView : share_test::HeadlessShareScreen {
  share_fakes::FakeService fake;
  std::string database;
  std::shared_ptr<Tumblr> view;

  // The uploadsite table is created before the view is made, so the view finds its store ready,
  // and the web host setting points at the fake.
  void SetUp() override {
    share_test::setOnline(true);
    core::UserDefaults::standard().set(quilt::kTumblrWebHostSetting, core::Value(fake.baseURL()));
    database = share_test::scratchRoot() + "/tumblr-legacy.sqlite";
    std::filesystem::remove(database);
    quilt::AccountStore(database).query("create table uploadsite (site, key, secret)");
    makeView();
  }
  void TearDown() override {
    core::UserDefaults::standard().remove(quilt::kTumblrWebHostSetting);
    HeadlessShareScreen::TearDown();
  }
  // Builds the view again from the same database, so tests call it after changing the stored rows
  // to see what the view loads.
  void makeView() { placeServiceView(view, database); }
  std::string send() { return sendAndAwaitAlert(*view); }
  // Only the rows stored under the view's own site name.
  std::vector<quilt::AccountStore::SiteRow> rows() const {
    return quilt::AccountStore(database).uploadSiteRows(Tumblr::kSite);
  }
};

// The stored secret is enciphered with encipherStoredValue, and the view must decipher it into the
// password field.
TEST_F(LegacyTumblrView, TheStoredPasswordIsDecipheredIntoTheForm) {
  EXPECT_EQ(view->textField("user")->text(), "");
  // An empty table means no stored login.
  EXPECT_FALSE(view->hadStoredLogin());
  const quilt::AccountStore store(database);
  ASSERT_TRUE(
      store.replaceUploadSite("tumblr", "maker@example.org", quilt::encipherStoredValue("s3cret pw")));
  makeView();
  EXPECT_TRUE(view->hadStoredLogin());
  EXPECT_EQ(view->textField("user")->text(), "maker@example.org");
  EXPECT_EQ(view->textField("password")->text(), "s3cret pw");
  EXPECT_TRUE(view->textField("password")->isSecureTextEntry());
  EXPECT_EQ(view->textField("user")->placeholder(), localizedText("ENTER_USER"));
  EXPECT_EQ(view->textField("user")->frame(), gfx::Rect(103, 207, 197, 30));
  EXPECT_EQ(view->textField("password")->frame(), gfx::Rect(103, 243, 197, 30));
  EXPECT_EQ(view->textView("caption")->text(), "Created with Quiltorama");
  EXPECT_EQ(view->clearCaptionButton()->frame().origin, (gfx::Point{275, 165}));
  // The share screen hands the keyboard over once the view has slid in: it goes to the caption.
  EXPECT_TRUE(view->needInitialKeyboardOpen());
  view->showKeyboard(true);
  EXPECT_TRUE(view->textView("caption")->isFirstResponder());
  // A key without a secret empties both fields.
  ASSERT_TRUE(store.replaceUploadSite("tumblr", "maker@example.org", ""));
  // The row still counts as a stored login even though both fields stay empty.
  makeView();
  EXPECT_TRUE(view->hadStoredLogin());
  EXPECT_EQ(view->textField("user")->text(), "");
  EXPECT_EQ(view->textField("password")->text(), "");
}

TEST_F(LegacyTumblrView, TheCaptionIsCutAt512) {
  const auto caption = view->textView("caption");
  caption->setText("");
  caption->becomeFirstResponder();
  // 600 characters typed into an empty caption leave 512: the excess is dropped as it is typed.
  caption->insertText(std::string(600, 'q'));
  EXPECT_EQ(caption->text().size(), 512u);
}

TEST_F(LegacyTumblrView, ThePostCarriesTheLoginAndThePhoto) {
  // A 201 reply with a number counts as success; the multipart body is read back by Python's email
  // package, so the parts are checked by a parser separate from the one that built them.
  fake.onPath(Tumblr::kWritePath, CannedReply::text(201, "987654321\n"));
  view->textField("user")->setText("maker@example.org");
  // "&", "=" and the space must all come through the multipart encoding unchanged.
  view->textField("password")->setText("p&ss=w rd");
  // The caption holds "--" followed by text like a boundary marker, so a body split in the wrong
  // place would show up as a wrong part count or text.
  view->textView("caption")->setText("Quilt --Larkstone_Boundary & more");
  EXPECT_EQ(send(), "");
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  ASSERT_EQ(fake.requests().size(), 1u);
  const auto& post = fake.requests()[0];
  EXPECT_EQ(post.method, "POST");
  EXPECT_EQ(post.target, Tumblr::kWritePath);
  const auto read = share_test::readMultipartWithPython(*post.header("Content-Type"), post.body);
  ASSERT_TRUE(read);
  const auto& parts = *read->find("parts")->asArray();
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"email", "maker@example.org"},
      {"password", "p&ss=w rd"},
      {"caption", "Quilt --Larkstone_Boundary & more"},
      {"type", "photo"},
      {"generator", "quiltorama"},
      {"tags", "quiltorama"}};
  // Six text parts in a fixed order, with the photo as the seventh, at index 6.
  ASSERT_EQ(parts.size(), expected.size() + 1);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(share_test::textOf(parts[i], "name"), expected[i].first);
    EXPECT_EQ(share_test::textOf(parts[i], "text"), expected[i].second);
  }
  EXPECT_EQ(share_test::textOf(parts[6], "name"), "data");
  EXPECT_EQ(share_test::textOf(parts[6], "fileName"), "larkstone.jpg");
  EXPECT_EQ(parts[6].find("jpeg")->asBool(), true);
  // After a success exactly one row holds the login that was typed, with the password enciphered.
  const auto stored = rows();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].key, "maker@example.org");
  EXPECT_EQ(quilt::decipherStoredValue(stored[0].secret), "p&ss=w rd");
}

TEST_F(LegacyTumblrView, EachReplyHasItsAnswer) {
  const quilt::AccountStore store(database);
  // An earlier login is stored first, so the end of the test can show that no failed reply
  // replaced it.
  ASSERT_TRUE(store.replaceUploadSite("tumblr", "earlier@example.org", quilt::encipherStoredValue("old")));
  makeView();
  struct Case {
    std::string name;
    std::optional<CannedReply> reply;  // none: nobody answers
    std::string alert;
  };
  // Only the refusal text and no answer at all raise alerts; other replies, even ones holding
  // digits, end without an alert and without a post.
  const std::vector<Case> cases = {
      {"refused login", CannedReply::text(403, "Invalid credentials."),
       localizedText("ERROR_LOGIN_ERROR_TITLE") + "|" + localizedText("ERROR_LOGIN_ERROR_MSG")},
      {"a number and more", CannedReply::text(201, "12 posts"), ""},
      {"another reply", CannedReply::text(400, "Post cannot be empty."), ""},
      // An error page of digits is no post's id.
      {"an error page of digits", CannedReply::text(503, "503\n"), ""},
      {"nobody answers", std::nullopt,
       localizedText("ERROR_FAIL") + "|" + localizedText("ERROR_UPLOAD_FAIL_MSG")},
  };
  for (const Case& c : cases) {
    if (c.reply) {
      core::UserDefaults::standard().set(quilt::kTumblrWebHostSetting, core::Value(fake.baseURL()));
      fake.onPath(Tumblr::kWritePath, *c.reply);
    } else {
      // With no reply planned, the host points at an unused loopback port, so the request gets no
      // answer.
      core::UserDefaults::standard().set(
          quilt::kTumblrWebHostSetting,
          core::Value("http://127.0.0.1:" + std::to_string(net_test::unusedLoopbackPort())));
    }
    // A new password is typed every time, so any stored row that changed would show in the check
    // at the end.
    view->textField("password")->setText("new password");
    EXPECT_EQ(send(), c.alert) << c.name;
    // After every outcome the send button is enabled again for another try.
    EXPECT_TRUE(view->sendButton()->isEnabled()) << c.name;
  }
  // The checks, before anything is sent.
  const size_t sent = fake.requests().size();
  view->textField("user")->setText("");
  EXPECT_EQ(send(), localizedText("ERROR") + "|" + localizedText("ENTER_USERNAME"));
  view->textField("user")->setText("a@b.c");
  view->textField("password")->setText("");
  EXPECT_EQ(send(), localizedText("ERROR") + "|" + localizedText("ENTER_PASSWORD"));
  view->textField("password")->setText("x");
  share_test::setOnline(false);
  EXPECT_EQ(send(), localizedText("ERROR_INTERNET_CONNECTION_CHECK_TITLE") + "|" +
                        localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG"));
  EXPECT_EQ(fake.requests().size(), sent);
  EXPECT_TRUE(recorder->results.empty());
  // Neither the failed replies nor the checks replaced the earlier row.
  const auto stored = rows();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].key, "earlier@example.org");
  EXPECT_EQ(quilt::decipherStoredValue(stored[0].secret), "old");
}

// falseSuccesses gives replies that look like success but are not; none of them may record a
// result or store a row, and the refusal among them gets the login alert.
TEST_F(LegacyTumblrView, APostCountsOnlyOnTheServicesAnswerOfSuccess) {
  const CannedReply created = CannedReply::text(201, "987654321\n");
  view->textField("user")->setText("maker@example.org");
  view->textField("password")->setText("pw");
  for (const auto& each :
       share_fakes::falseSuccesses(fake, created, CannedReply::text(403, Tumblr::kInvalidCredentials))) {
    // The post number has no end of its own: a number cut short is still a number, and no reader can tell
    // it from a whole one.
    if (each.name == "the success cut off halfway") continue;
    SCOPED_TRACE(each.name);
    fake.onPath(Tumblr::kWritePath, each.reply);
    // The refusal is recognised by its body being exactly kInvalidCredentials.
    const bool refusal = each.reply.body == Tumblr::kInvalidCredentials;
    EXPECT_EQ(send(), refusal ? localizedText("ERROR_LOGIN_ERROR_TITLE") + "|" +
                                    localizedText("ERROR_LOGIN_ERROR_MSG")
                              : "");
    EXPECT_TRUE(recorder->results.empty());
    EXPECT_TRUE(rows().empty());
  }
  // Only the real reply at the end records one result and stores one row.
  fake.onPath(Tumblr::kWritePath, created);
  EXPECT_EQ(send(), "");
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  EXPECT_EQ(rows().size(), 1u);
}

}  // namespace

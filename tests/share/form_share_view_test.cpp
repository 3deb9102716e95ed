// The posting form through a small blog service: the panel its field table builds, the checks and their
// warnings, the description's limit, the slides for the keyboard, what the worker is handed, and the
// login stored only after a successful post.
#include "share/form/form_share_view.h"

#include <gtest/gtest.h>

#include "foundation/localized_text.h"
#include "foundation/ui/image_helpers.h"
#include "platform/graphics/font.h"
#include "share/form/default_caption.h"
#include "share/kit/account_store.h"
#include "share/services/wordpress.h"
#include "tests/net/net_test_support.h"
#include "tests/share/sample_blog_form.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"

namespace {

using quilt::localizedText;
using share_test::SampleBlogForm;

struct BlogForm : share_test::HeadlessShareScreen {
  net_test::FakeService fake;
  std::string database;
  std::shared_ptr<SampleBlogForm> view;

  void SetUp() override {
    share_test::setOnline(true);
    database = share_test::scratchRoot() + "/blogform.sqlite";
    std::filesystem::remove(database);
    open();
  }
  void open() {
    if (view) view->removeFromSuperview();
    view = SampleBlogForm::create(gfx::Rect(0, 0, 320, 480), database);
    view->setDelegate(recorder);
    view->setPhoto(share_test::solidPhoto(32, 24));
    view->setBoundary("Larkstone_Boundary");
    window->addSubview(view);
    host.runPending();
  }
  void fill() {
    view->textField("title")->setText("Spring quilt");
    view->textField("tags")->setText("quilt, spring");
    view->textField("user")->setText("o'neil");
    view->textField("password")->setText("p\xc3\xa4ss");
    view->textField("blogurl")->setText(fake.url(""));
  }
  std::string warning(const std::string& key) { return localizedText("WARNING") + "|" + localizedText(key); }
};

TEST_F(BlogForm, BuildsThePanelFromItsTable) {
  // The send button in the top band, 25 points in from the right edge; the close button centred there.
  const gfx::Rect send = view->sendButton()->frame();
  EXPECT_DOUBLE_EQ(send.maxX(), 320 - 25);
  EXPECT_NEAR(send.origin.y + send.size.height / 2, 65.0 / 2, 0.5);
  EXPECT_EQ(view->sendButton()->titleForState(ui::ControlStateNormal), localizedText("SEND"));
  EXPECT_NEAR(view->closeButton()->frame().center().y, 65.0 / 2, 0.5);

  for (const char* name : {"title", "tags", "user", "password", "blogurl"}) {
    const auto field = view->textField(name);
    ASSERT_TRUE(field) << name;
    EXPECT_EQ(field->frame().size.height, 30) << name;
    EXPECT_DOUBLE_EQ(field->alpha(), 0.7) << name;
    EXPECT_EQ(field->clearButtonMode(), ui::TextFieldViewMode::WhileEditing) << name;
    EXPECT_EQ(field->delegate().get(), static_cast<ui::TextFieldDelegate*>(view.get())) << name;
  }
  EXPECT_EQ(view->textField("title")->placeholder(), localizedText("FLICKR_INPUT_TITLE"));
  EXPECT_EQ(view->textField("user")->placeholder(), localizedText("ENTER_USER"));
  EXPECT_EQ(view->textField("user")->keyboardType(), ui::KeyboardType::EmailAddress);
  EXPECT_EQ(view->textField("blogurl")->keyboardType(), ui::KeyboardType::URL);
  EXPECT_TRUE(view->textField("password")->isSecureTextEntry());
  EXPECT_FALSE(view->textField("user")->isSecureTextEntry());
  // Captions: bold 12 on clear, the login rows in two lines.
  const auto userCaption = view->captionLabel("user");
  ASSERT_TRUE(userCaption);
  EXPECT_EQ(userCaption->text(), localizedText("USERNAME"));
  EXPECT_EQ(userCaption->numberOfLines(), 2);
  EXPECT_EQ(userCaption->font()->size(), 12);
  EXPECT_EQ(view->captionLabel("title")->numberOfLines(), 1);
  // The description with its clear button at its right edge.
  EXPECT_EQ(view->textView("description")->text(), quilt::createdWithCaption());
  EXPECT_EQ(view->clearCaptionButton()->frame().origin.x, view->textView("description")->frame().maxX());
  view->clearCaptionButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(view->textView("description")->text(), "");
  // The radio pair: the first (tag 1) selected; a tap moves the choice.
  const auto radios = view->radioButtons("publish");
  ASSERT_EQ(radios.size(), 2u);
  EXPECT_TRUE(radios[0]->isSelected());
  EXPECT_FALSE(radios[1]->isSelected());
  EXPECT_EQ(radios[0]->imageForState(ui::ControlStateNormal), quilt::loadImage("nonePublic.png"));
  EXPECT_EQ(radios[0]->imageForState(ui::ControlStateSelected), quilt::loadImage("checkPublic.png"));
  EXPECT_EQ(view->currentValues().choice("publish"), 1);
  radios[1]->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_FALSE(radios[0]->isSelected());
  EXPECT_TRUE(radios[1]->isSelected());
  EXPECT_EQ(view->currentValues().choice("publish"), 0);
  // Nothing stored: the blog address starts as "http://", the login fields empty.
  EXPECT_EQ(view->textField("blogurl")->text(), "http://");
  EXPECT_EQ(view->textField("user")->text(), "");
}

TEST_F(BlogForm, ChecksTheFieldsInOrderWithTheirWarnings) {
  struct Case {
    std::string emptied;
    bool forCategories;
    int code;
    std::string alert;  // "" for none
  };
  const std::vector<Case> cases = {
      {"user", false, quilt::kFormUserMissing, "ENTER_USERNAME"},
      {"password", true, quilt::kFormPasswordMissing, "ENTER_PASSWORD"},
      {"blogurl", false, quilt::kFormBlogURLMissing, "ENTER_BLOGURL"},
      {"title", false, quilt::kFormTitleMissing, "FLICKR_INPUT_TITLE"},
      {"title", true, quilt::kFormReady, ""},  // a category fetch needs no title
  };
  for (const Case& c : cases) {
    fill();
    view->textField(c.emptied)->setText("");
    // The login fields are checked before the title.
    if (c.emptied != "title") view->textField("title")->setText("");
    EXPECT_EQ(view->setLoginData(!c.forCategories), c.code) << c.emptied;
    const auto values = view->setReadyForUpload(c.forCategories);
    EXPECT_EQ(values.has_value(), c.alert.empty()) << c.emptied;
    EXPECT_EQ(dismissAlert(), c.alert.empty() ? "" : warning(c.alert)) << c.emptied;
  }
  EXPECT_FALSE(view->progressHUD());
  EXPECT_TRUE(fake.requests.empty());

  share_test::setOnline(false);
  fill();
  EXPECT_FALSE(view->setReadyForUpload(false));
  EXPECT_EQ(dismissAlert(), localizedText("ERROR_INTERNET_CONNECTION_CHECK_TITLE") + "|" +
                                localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG"));
}

TEST_F(BlogForm, TheDescriptionIsCutAt512Characters) {
  const auto description = view->textView("description");
  const std::string a = "\xc3\xa4";  // two bytes, one character
  struct Case {
    size_t typed;
    size_t kept;
  };
  for (const Case c : {Case{600, 512}, Case{512, 512}, Case{511, 511}}) {
    description->setText("");
    std::string text;
    for (size_t i = 0; i < c.typed; ++i) text += a;
    description->becomeFirstResponder();
    description->insertText(text);
    EXPECT_EQ(description->text().size(), c.kept * a.size()) << c.typed;
  }
}

TEST_F(BlogForm, LoginFieldsSlideThePanelAndReturnMovesOn) {
  // The title is no login field: the panel stays.
  view->textField("title")->becomeFirstResponder();
  host.advance(0.4);
  EXPECT_EQ(view->presentationFrame().origin.y, 0);
  view->textField("user")->becomeFirstResponder();
  EXPECT_EQ(view->frame().origin.y, -216);
  host.advance(0.15);
  const double halfway = view->presentationFrame().origin.y;
  EXPECT_LT(halfway, 0);
  EXPECT_GT(halfway, -216);
  host.advance(0.2);
  EXPECT_EQ(view->presentationFrame().origin.y, -216);
  // Return in the user field: the password field, the panel at -200 in 0.5 s.
  view->textField("user")->keyPressed(ui::Key::Return);
  EXPECT_TRUE(view->textField("password")->isFirstResponder());
  host.advance(0.3);
  EXPECT_NE(view->presentationFrame().origin.y, -200);
  host.advance(0.25);
  EXPECT_EQ(view->presentationFrame().origin.y, -200);
  EXPECT_TRUE(view->textField("password")->isFirstResponder());
  // Return elsewhere: back in 0.3 s, and once back the keyboard goes.
  view->textField("password")->keyPressed(ui::Key::Return);
  EXPECT_EQ(view->frame().origin.y, 0);
  host.advance(0.35);
  EXPECT_EQ(view->presentationFrame().origin.y, 0);
  EXPECT_FALSE(view->textField("password")->isFirstResponder());
}

// From one field that does not slide the panel into another: the first edit's end slides the panel back
// (where it already is), and that slide's end leaves the field just tapped with the focus; a tap on the
// panel outside the fields still puts the keyboard away.
TEST_F(BlogForm, TheFieldTappedNextKeepsTheFocusWhenTheSlideBackEnds) {
  view->textField("title")->becomeFirstResponder();
  host.advance(0.4);
  view->textField("tags")->becomeFirstResponder();
  host.advance(0.4);
  EXPECT_TRUE(view->textField("tags")->isFirstResponder());
  EXPECT_FALSE(view->textField("title")->isFirstResponder());
  host.tap({12, 60});
  host.advance(0.4);
  EXPECT_FALSE(view->textField("tags")->isFirstResponder());
}

TEST_F(BlogForm, AFailedPostStoresNothingASuccessfulOneStoresTheLogin) {
  fake.route("/post", 401, "no");
  fill();
  view->sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  // While it runs: the listed controls sleep, the title and the radio pair do not.
  for (const auto& control : std::vector<std::shared_ptr<ui::Control>>{
           view->sendButton(), view->closeButton(), view->clearCaptionButton(), view->rowButton("category"),
           view->textField("tags"), view->textField("user"), view->textField("password"),
           view->textField("blogurl")})
    EXPECT_FALSE(control->isEnabled());
  EXPECT_FALSE(view->textView("description")->isEditable());
  EXPECT_TRUE(view->textField("title")->isEnabled());
  EXPECT_TRUE(view->radioButtons("publish")[1]->isEnabled());
  // The worker has its copy: a change now is not sent.
  view->textField("title")->setText("changed while sending");
  finishUpload(*view);
  ASSERT_EQ(fake.requests.size(), 1u);
  EXPECT_NE(fake.requests[0].bodyText().find("name=\"title\"\r\n\r\nSpring quilt\r\n"), std::string::npos);
  EXPECT_EQ(fake.requests[0].path, "/post");
  EXPECT_TRUE(recorder->results.empty());
  EXPECT_TRUE(view->sendButton()->isEnabled());
  EXPECT_FALSE(quilt::AccountStore(database).getFromDB(SampleBlogForm::kTable, "id", false));

  fake.route("/post", 201, "posted");
  fill();
  view->sendUpload();
  finishUpload(*view);
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  const quilt::AccountStore store(database);
  EXPECT_EQ(store.getFromDB(SampleBlogForm::kTable, "id", false), "o'neil");
  EXPECT_EQ(store.getFromDB(SampleBlogForm::kTable, "pass", true), "p\xc3\xa4ss");
  EXPECT_NE(store.getFromDB(SampleBlogForm::kTable, "pass", false), "p\xc3\xa4ss");
  EXPECT_EQ(store.getFromDB(SampleBlogForm::kTable, "blogurl", false), fake.url(""));

  // The next form opens with the stored login.
  open();
  EXPECT_EQ(view->textField("user")->text(), "o'neil");
  EXPECT_EQ(view->textField("password")->text(), "p\xc3\xa4ss");
  EXPECT_EQ(view->textField("blogurl")->text(), fake.url(""));
}

TEST_F(BlogForm, ClosingFinishesWithNoAndStoresNothing) {
  fill();
  view->closeButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(recorder->results, std::vector<bool>{false});
  EXPECT_FALSE(quilt::AccountStore(database).getFromDB(SampleBlogForm::kTable, "id", false));
}

}  // namespace

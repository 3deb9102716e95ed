// The service view skeleton through a small service: the panel, a successful upload end to end against a
// loopback fake, every result code, alerts before anything is sent, and the hand-back to the share
// screen. The upload's worker is real; the overlay's timing runs on the virtual clock.
#include "share/form/share_view.h"

#include <gtest/gtest.h>

#include "foundation/localized_text.h"
#include "platform/ui/controls/image_view.h"
#include "share/kit/account_store.h"
#include "share/kit/string_encryption.h"
#include "tests/net/net_test_support.h"
#include "tests/share/sample_service.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"

namespace {

using share_test::SampleService;

struct SampleServiceTest : share_test::HeadlessShareScreen {
  net_test::FakeService fake;
  std::string database;
  std::shared_ptr<SampleService> view;

  void SetUp() override {
    share_test::setOnline(true);
    database = share_test::scratchRoot() + "/sample.sqlite";
    std::filesystem::remove(database);
    view = SampleService::create(gfx::Rect(0, 20, 320, 460), database, fake.url("/upload"));
    view->setDelegate(recorder);
    view->setPhoto(share_test::solidPhoto(64, 48));
    view->setBoundary("Larkstone_Boundary");
    window->addSubview(view);
    host.runPending();
  }
  void fillLogin() {
    view->userField()->setText("o'neil");
    view->passwordField()->setText("p\xc3\xa4ss");
    view->captionView()->setText("Our quilt");
  }
  bool panelEnabled() const {
    return view->sendButton()->isEnabled() && view->closeButton()->isEnabled() &&
           view->userField()->isEnabled() && view->captionView()->isEditable();
  }
  // The mark and label the overlay shows now.
  std::pair<std::string, std::string> overlay() {
    host.runPending();
    const auto hud = view->progressHUD();
    if (!hud) return {};
    auto mark = std::dynamic_pointer_cast<ui::ImageView>(hud->indicator());
    return {mark ? "mark" : "spinner", hud->labelText().value_or("")};
  }
};

TEST_F(SampleServiceTest, BuildsThePanel) {
  EXPECT_EQ(view->jpegQuality(), 0.95);
  EXPECT_TRUE(view->needInitialKeyboardOpen());
  EXPECT_EQ(view->backgroundColor(), gfx::Color::clear());
  // The close bar at the top, the send bar above the keyboard, each button centred in its 320 x 65 bar.
  const gfx::Rect close = view->closeButton()->frame();
  EXPECT_DOUBLE_EQ(close.origin.x + close.size.width / 2, 160);
  EXPECT_DOUBLE_EQ(close.origin.y + close.size.height / 2, 32);
  const gfx::Rect send = view->sendButton()->frame();
  EXPECT_DOUBLE_EQ(send.origin.y + send.size.height / 2, 460 - 216 - 65 + 32);
  EXPECT_EQ(view->sendButton()->titleForState(ui::ControlStateNormal), quilt::localizedText("SEND"));
  view->captionView()->setText("something");
  view->clearCaptionButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(view->captionView()->text(), "");
  view->sleepView(false);
  EXPECT_FALSE(view->sendButton()->isEnabled());
  EXPECT_FALSE(view->userField()->isEnabled());
  EXPECT_FALSE(view->captionView()->isEditable());
  view->sleepView(true);
  EXPECT_TRUE(panelEnabled());
}

TEST_F(SampleServiceTest, SuccessfulUploadShowsTheCheckMarkThenReportsAndStoresTheLogin) {
  fake.route("/upload", 201, "created");
  fillLogin();
  view->sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_FALSE(panelEnabled());  // while the upload runs
  const auto hud = view->progressHUD();
  ASSERT_TRUE(hud);
  EXPECT_EQ(hud->frame(), gfx::Rect(60, 32, 200, 200));
  EXPECT_EQ(hud->opacity(), 0.4);

  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !hud->taskInProgress(); }, 30));
  EXPECT_EQ(hud->superview(), view);  // on screen before the worker returned
  EXPECT_EQ(overlay(),
            (std::pair<std::string, std::string>{"mark", quilt::localizedText("UPLOAD_COMPLETE")}));
  EXPECT_TRUE(recorder->results.empty());  // not before the overlay has gone
  host.advance(quilt::MBProgressHUD::kLinger + quilt::MBProgressHUD::kFadeDuration + 0.1);
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  EXPECT_FALSE(hud->superview());
  EXPECT_TRUE(panelEnabled());

  // What went over the wire: the fields in order, then the photo as JPEG, in one multipart body.
  ASSERT_EQ(fake.requests.size(), 1u);
  const auto& request = fake.requests[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(net::findHeader(request.headers, "Content-Type"),
            "multipart/form-data; boundary=Larkstone_Boundary");
  EXPECT_EQ(net::findHeader(request.headers, "Content-Length"), std::to_string(request.body.size()));
  const std::string body = request.bodyText();
  const size_t user = body.find("name=\"username\"\r\n\r\no'neil\r\n");
  const size_t caption = body.find("name=\"caption\"\r\n\r\nOur quilt\r\n");
  const size_t photo = body.find(
      "name=\"media\"; filename=\"Quiltorama_1.jpg\"\r\nContent-Type: image/jpeg\r\n"
      "Content-Transfer-Encoding: binary\r\n\r\n\xff\xd8");
  EXPECT_LT(user, caption);
  EXPECT_LT(caption, photo);
  EXPECT_NE(photo, std::string::npos);
  EXPECT_EQ(body.substr(body.size() - 24), "--Larkstone_Boundary--\r\n");

  // The login is stored after the success, the password enciphered.
  const quilt::AccountStore store(database);
  EXPECT_EQ(store.getFromDB(SampleService::kTable, "id", false), "o'neil");
  EXPECT_EQ(store.getFromDB(SampleService::kTable, "pass", true), "p\xc3\xa4ss");
  EXPECT_NE(store.getFromDB(SampleService::kTable, "pass", false), "p\xc3\xa4ss");
  // Every change of the view's subviews happened on the main thread.
  EXPECT_EQ(std::count(view->hierarchyChangesOnMain.begin(), view->hierarchyChangesOnMain.end(), false), 0);
}

TEST_F(SampleServiceTest, ResultCodesShowTheirMarksAndLeaveTheViewOpen) {
  struct Case {
    int status;
    std::pair<std::string, std::string> shown;
  };
  const std::vector<Case> cases = {
      {500, {"mark", quilt::localizedText("FAILED")}},
      {401, {"mark", quilt::localizedText("ERROR_LOGIN_ERROR_TITLE")}},
      {409, {"mark", quilt::localizedText("Duplicated")}},
      {299,
       {"spinner", quilt::localizedText("UPLOAD_ING")}},  // a code the skeleton does not know shows nothing
  };
  for (const Case& c : cases) {
    fake.route("/upload", c.status, "no");
    fillLogin();
    view->sendUpload();
    const auto hud = view->progressHUD();
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !hud->taskInProgress(); }, 30));
    EXPECT_EQ(overlay(), c.shown) << c.status;
    host.advance(quilt::MBProgressHUD::kLinger + quilt::MBProgressHUD::kFadeDuration + 0.1);
    EXPECT_FALSE(view->progressHUD()) << c.status;
    EXPECT_TRUE(panelEnabled()) << c.status;
    EXPECT_EQ(view->userField()->text(), "o'neil");
    EXPECT_EQ(view->captionView()->text(), "Our quilt");
  }
  EXPECT_TRUE(recorder->results.empty());
  EXPECT_FALSE(quilt::AccountStore(database).getFromDB(SampleService::kTable, "id", false));
}

TEST_F(SampleServiceTest, TransportFailureAlertsAndFails) {
  fillLogin();
  view =
      SampleService::create(gfx::Rect(0, 20, 320, 460), database,
                            "http://127.0.0.1:" + std::to_string(net_test::unusedLoopbackPort()) + "/upload");
  view->setPhoto(share_test::solidPhoto(8, 8));
  window->addSubview(view);
  fillLogin();
  view->sendUpload();
  finishUpload(*view);
  EXPECT_EQ(dismissAlert(),
            quilt::localizedText("ERROR_FAIL") + "|" + quilt::localizedText("ERROR_UPLOAD_FAIL_MSG"));
}

TEST_F(SampleServiceTest, NothingIsSentOfflineOrWithoutALogin) {
  share_test::setOnline(false);
  fillLogin();
  view->sendUpload();
  EXPECT_FALSE(view->progressHUD());
  EXPECT_EQ(dismissAlert(), "|" + quilt::localizedText("NEED_CONNECTION"));
  EXPECT_FALSE(view->getInternetConnectionState());
  share_test::setOnline(true);
  EXPECT_TRUE(view->getInternetConnectionState());

  view->userField()->setText("");
  view->sendUpload();
  EXPECT_EQ(dismissAlert(), quilt::localizedText("WARNING") + "|" + quilt::localizedText("ENTER_USERNAME"));
  view->userField()->setText("me");
  view->passwordField()->setText("");
  view->sendUpload();
  EXPECT_EQ(dismissAlert(), quilt::localizedText("WARNING") + "|" + quilt::localizedText("ENTER_PASSWORD"));
  EXPECT_TRUE(fake.requests.empty());
  EXPECT_TRUE(panelEnabled());
}

TEST_F(SampleServiceTest, CloseReportsNoAndAStoredLoginFillsTheFields) {
  view->closeButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(recorder->results, std::vector<bool>{false});

  const quilt::AccountStore store(database);
  store.setToDB(SampleService::kTable, "id", "stored user", false);
  store.setToDB(SampleService::kTable, "pass", "stored pass", true);
  const auto again = SampleService::create(gfx::Rect(0, 20, 320, 460), database, fake.url("/upload"));
  EXPECT_EQ(again->userField()->text(), "stored user");
  EXPECT_EQ(again->passwordField()->text(), "stored pass");
}

}  // namespace

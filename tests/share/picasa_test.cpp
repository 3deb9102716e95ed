// Posting into a web album through the real view against the loopback fake: the panel, the checks, the
// sign-in and its refusals, the album list and its picker, the upload's body read back by Python's own
// readers, success by "<published>", failures told by the service's words, and the main loop turning
// while the service answers slowly.
#include "share/services/picasa.h"

#include <gtest/gtest.h>

#include "platform/core/loop_turns.h"
#include "platform/ui/controls/image_view.h"
#include "share/kit/account_store.h"
#include "share/kit/alert_text.h"
#include "share/kit/client_login.h"
#include "share/services/share_services.h"
#include "share/share_targets.h"
#include "tests/net/net_test_support.h"
#include "tests/share/google_test_support.h"
#include "tests/share/load_bounds.h"
#include "tests/share/readers/python_reader.h"
#include "tests/share/turns_while_waiting.h"

namespace {

using quilt::localizedText;
using quilt::Picasa;
using share_fakes::CannedReply;
using share_test::atomReply;
using share_test::googleFixture;
using share_test::signedInReply;

constexpr const char* kAlbumFeedPath = "/data/feed/api/user/default";
constexpr const char* kAtom = "{http://www.w3.org/2005/Atom}";

struct PicasaView : share_test::GoogleServiceScreen {
  std::shared_ptr<Picasa> view;

  void SetUp() override {
    share_test::setOnline(true);
    pointHostsAtFake();
    freshDatabase("picasa");
    open();
  }
  void open() {
    if (view) view->removeFromSuperview();
    view = quilt::ShareView::create<Picasa>(gfx::Rect(0, 0, 320, 480), database);
    view->setDelegate(recorder);
    view->setPhoto(share_test::solidPhoto(64, 48));
    view->setBoundary("Larkstone_Boundary");
    window->addSubview(view);
    host.runPending();
  }
  void fill(const std::string& user = "maker@example.org", const std::string& password = "s3cret&=") {
    view->textField("user")->setText(user);
    view->textField("password")->setText(password);
  }
  // Taps the album button and waits for the list (or for the overlay to go without one).
  std::shared_ptr<quilt::ListPicker> openAlbumList() {
    view->rowButton("album")->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(overlayGone(*view));
    return pickerAfterSlide(view->picker());
  }
  void send() {
    view->sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    if (view->progressHUD()) finishUpload(*view);
  }
  std::vector<share_fakes::RecordedRequest> uploads() const {
    std::vector<share_fakes::RecordedRequest> found;
    for (const auto& request : fake.requests())
      if (request.path.rfind("/data/feed/api/user/default/albumid/", 0) == 0) found.push_back(request);
    return found;
  }
};

TEST_F(PicasaView, ThePanelAndItsShareButton) {
  EXPECT_EQ(view->textField("description")->text(), "Created with Quiltorama");
  // The description keeps its row and its right edge, and starts after its caption's words.
  const gfx::Rect description = view->textField("description")->frame();
  EXPECT_EQ(description.maxX(), 80 + 230);
  EXPECT_EQ(description.minY(), 137);
  EXPECT_EQ(description.height(), 23);
  EXPECT_GE(description.minX(), 80);
  EXPECT_LE(view->captionLabel("description")->frame().maxX(), description.minX());
  EXPECT_EQ(view->valueLabel("album")->text(), "");
  EXPECT_EQ(view->rowButton("album")->frame(), gfx::Rect(270, 162, 30, 30));
  EXPECT_EQ(view->captionLabel("album")->text(), localizedText("ADD_ALBUM"));
  EXPECT_EQ(view->textField("user")->frame(), gfx::Rect(103, 206, 197, 23));
  EXPECT_EQ(view->textField("user")->keyboardType(), ui::KeyboardType::EmailAddress);
  EXPECT_EQ(view->textField("user")->placeholder(), localizedText("ENTER_USERNAME"));
  EXPECT_TRUE(view->textField("password")->isSecureTextEntry());
  EXPECT_TRUE(view->needInitialKeyboardOpen());
  view->showKeyboard(true);
  EXPECT_TRUE(view->textField("description")->isFirstResponder());
  // No slide for the keyboard.
  view->textField("user")->becomeFirstResponder();
  host.advance(0.5);
  EXPECT_EQ(view->presentationFrame().origin.y, 0);

  // The share screen's registry makes it for its share code.
  quilt::ShareServiceRegistry registry;
  quilt::registerShareServices(registry);
  EXPECT_TRUE(std::dynamic_pointer_cast<Picasa>(
      registry.make(quilt::kSharePicasa, gfx::Rect(0, 0, 320, 480), database)));
}

TEST_F(PicasaView, ChecksTheLoginAndTheNetworkBeforeAnyRequest) {
  struct Case {
    std::string user, password;
    bool online;
    std::string alert;
  };
  const std::vector<Case> cases = {
      {"", "pw", true, localizedText("WARNING") + "|" + localizedText("ENTER_USERNAME")},
      {"a@example.org", "", true, localizedText("WARNING") + "|" + localizedText("ENTER_PASSWORD")},
      {"a@example.org", "pw", false,
       localizedText("ERROR_INTERNET_CONNECTION_CHECK_TITLE") + "|" +
           localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG")},
  };
  for (const Case& c : cases) {
    share_test::setOnline(c.online);
    fill(c.user, c.password);
    view->sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(dismissAlert(), c.alert) << c.user << "/" << c.password;
    view->rowButton("album")->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(dismissAlert(), c.alert) << c.user << "/" << c.password;
    EXPECT_FALSE(view->progressHUD());
  }
  EXPECT_TRUE(fake.requests().empty());
}

TEST_F(PicasaView, TheAlbumListPicksTheAlbumTheUploadGoesTo) {
  fake.onPath(share_test::kClientLoginRoute, signedInReply("tok-1"));
  fake.onPath(kAlbumFeedPath, atomReply(200, googleFixture("album_feed.xml")));
  fill();
  auto picker = openAlbumList();
  ASSERT_TRUE(picker);
  // The sign-in, then the feed with the token.
  ASSERT_EQ(fake.requests().size(), 2u);
  const auto& feedRequest = fake.requests()[1];
  EXPECT_EQ(feedRequest.method, "GET");
  EXPECT_EQ(feedRequest.path, kAlbumFeedPath);
  EXPECT_EQ(feedRequest.header("Authorization"), "GoogleLogin auth=tok-1");
  EXPECT_EQ(feedRequest.header("Content-Type"), "application/atom+xml");
  EXPECT_EQ(feedRequest.header("GData-Version"), "2");
  // The sign-in stored the account.
  const quilt::AccountStore store(database);
  EXPECT_EQ(store.getFromDB(Picasa::kTable, "id", false), "maker@example.org");
  EXPECT_EQ(store.getFromDB(Picasa::kTable, "pass", true), "s3cret&=");

  // "Web Album" with "CLOSE"; each album with its cover and its count.
  EXPECT_EQ(picker->navigationBar()->topItem()->title(), localizedText("Web Album"));
  EXPECT_EQ(picker->navigationBar()->topItem()->leftBarButtonItem()->title(), localizedText("CLOSE"));
  ASSERT_EQ(picker->tableView()->numberOfRowsInSection(0), 4);
  EXPECT_EQ(rowText(*picker, 0, quilt::ListPicker::kTextLabelTag), "Spring & garden");
  EXPECT_EQ(rowText(*picker, 0, quilt::ListPicker::kCountLabelTag), "12 photos");
  EXPECT_EQ(rowText(*picker, 3, quilt::ListPicker::kCountLabelTag), "41 photos");
  EXPECT_EQ(picker->rows()[3].iconURL, "http://lh3.example.org/travel/s160-c/cover.jpg");
  EXPECT_EQ(picker->rows()[2].iconURL, "http://lh3.example.org/shared/s160-c/cover.jpg");
  // Rows of 72 points, the cover over the row's height, the title and under it the count beside it.
  EXPECT_EQ(picker->tableView()->rowHeight(), 72);
  const auto row = picker->tableView()->cellForRowAtIndexPath({0, 0})->contentView();
  EXPECT_EQ(row->viewWithTag(quilt::ListPicker::kIconTag)->frame(), gfx::Rect(0, 0, 72, 72));
  EXPECT_EQ(row->viewWithTag(quilt::ListPicker::kTextLabelTag)->frame().origin.x, 83);
  EXPECT_EQ(row->viewWithTag(quilt::ListPicker::kTextLabelTag)->frame().midY(), 15 + 22 / 2);
  EXPECT_EQ(row->viewWithTag(quilt::ListPicker::kCountLabelTag)->frame().origin.x, 83);
  EXPECT_EQ(row->viewWithTag(quilt::ListPicker::kCountLabelTag)->frame().midY(), 40 + 15 / 2.0);

  tapRow(*picker, 3);
  host.advance(quilt::ListPicker::kSlideSeconds + 0.05);
  EXPECT_FALSE(view->picker());
  EXPECT_EQ(view->valueLabel("album")->text(), "Travel");
  EXPECT_EQ(view->selectedAlbum(), "5702155566881563892");
  EXPECT_TRUE(view->textField("description")->isFirstResponder());

  // Closing the list without a choice keeps the album.
  picker = openAlbumList();
  ASSERT_TRUE(picker);
  tapCancel(*picker);
  host.advance(quilt::ListPicker::kSlideSeconds + 0.05);
  EXPECT_EQ(view->valueLabel("album")->text(), "Travel");
  EXPECT_EQ(view->selectedAlbum(), "5702155566881563892");

  // The upload goes into the chosen album; the reply's "<published>" is success.
  fake.onPath("/data/feed/api/user/default/albumid/5702155566881563892",
              atomReply(201, googleFixture("photo_entry.xml")));
  fake.onPath(share_test::kClientLoginRoute, signedInReply("tok-2"));
  view->textField("description")->setText("Our <best> quilt & more");
  view->sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  const auto hud = view->progressHUD();
  ASSERT_TRUE(hud);
  finishUpload(*view);
  EXPECT_EQ(hud->labelText(), localizedText("UPLOAD_COMPLETE"));
  EXPECT_TRUE(std::dynamic_pointer_cast<ui::ImageView>(hud->indicator()));
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  EXPECT_EQ(dismissAlert(), "");

  const auto sent = uploads();
  ASSERT_EQ(sent.size(), 1u);
  const auto& upload = sent[0];
  EXPECT_EQ(upload.method, "POST");
  // The header fields, in their order.
  std::vector<std::string> names;
  for (const auto& [name, value] : upload.headers)
    if (name == "Authorization" || name == "Content-Type" || name == "Content-Length" ||
        name == "MIME-version" || name == "GData-Version")
      names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Authorization", "Content-Type", "Content-Length",
                                             "MIME-version", "GData-Version"}));
  EXPECT_EQ(upload.header("Authorization"), "GoogleLogin auth=tok-2");
  EXPECT_EQ(upload.header("Content-Type"), "multipart/related; boundary=Larkstone_Boundary");
  EXPECT_EQ(upload.header("Content-Length"), std::to_string(upload.body.size()));
  EXPECT_EQ(upload.header("MIME-version"), "1.0");
  // The body as the service reads it: the entry, then the photo; closed bare.
  const std::string text = upload.bodyText();
  const std::string head = "--Larkstone_Boundary\r\nContent-Type:application/atom+xml\r\n\r\n<entry ";
  const std::string tail = "\r\n--Larkstone_Boundary--";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  const auto read = share_test::readMultipartWithPython(*upload.header("Content-Type"), upload.body);
  ASSERT_TRUE(read);
  EXPECT_EQ(share_test::textOf(*read, "subtype"), "related");
  const auto* parts = read->find("parts");
  ASSERT_TRUE(parts && parts->asArray());
  ASSERT_EQ(parts->asArray()->size(), 2u);
  const auto& entryPart = (*parts->asArray())[0];
  EXPECT_EQ(share_test::textOf(entryPart, "contentType"), "application/atom+xml");
  const auto* entry = entryPart.find("atom");
  ASSERT_TRUE(entry);
  EXPECT_EQ(share_test::textOf(*entry, "tag"), std::string(kAtom) + "entry");
  EXPECT_EQ(share_test::elementText(share_test::childElement(*entry, std::string(kAtom) + "title")),
            "Quiltorama");
  EXPECT_EQ(share_test::elementText(share_test::childElement(*entry, std::string(kAtom) + "summary")),
            "Our <best> quilt & more");
  const auto* category = share_test::childElement(*entry, std::string(kAtom) + "category");
  EXPECT_EQ(share_test::attributeOf(category, "scheme"), "http://schemas.google.com/g/2005#kind");
  EXPECT_EQ(share_test::attributeOf(category, "term"), "http://schemas.google.com/photos/2007#photo");
  EXPECT_NE(text.find("#kind\"\tterm="), std::string::npos);
  const auto& photoPart = (*parts->asArray())[1];
  EXPECT_EQ(share_test::textOf(photoPart, "contentType"), "image/jpeg");
  EXPECT_EQ(photoPart.find("jpeg")->asBool(), true);
}

TEST_F(PicasaView, NoAlbumOrTheDropBoxGoesToTheDefaultAlbum) {
  fake.onPath(share_test::kClientLoginRoute, signedInReply("tok"));
  fake.onPath(kAlbumFeedPath, atomReply(200, googleFixture("album_feed.xml")));
  fake.onPath("/data/feed/api/user/default/albumid/default",
              atomReply(201, googleFixture("photo_entry.xml")));
  fill();
  send();
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  open();
  view->setDelegate(recorder);
  // The stored login fills the new view.
  EXPECT_EQ(view->textField("user")->text(), "maker@example.org");
  EXPECT_EQ(view->textField("password")->text(), "s3cret&=");
  const auto picker = openAlbumList();
  ASSERT_TRUE(picker);
  tapRow(*picker, 1);  // "Drop Box"
  host.advance(quilt::ListPicker::kSlideSeconds + 0.05);
  EXPECT_EQ(view->selectedAlbum(), "5702155566881563890");
  send();
  EXPECT_EQ(recorder->results, (std::vector<bool>{true, true}));
  ASSERT_EQ(uploads().size(), 2u);
  EXPECT_EQ(uploads()[0].path, "/data/feed/api/user/default/albumid/default");
  EXPECT_EQ(uploads()[1].path, "/data/feed/api/user/default/albumid/default");
}

TEST_F(PicasaView, AReplyWithoutPublishedIsShownAsTheServiceWroteIt) {
  fake.onPath(share_test::kClientLoginRoute, signedInReply("tok"));
  struct Case {
    CannedReply reply;
    std::string message;
  };
  const std::vector<Case> cases = {
      {CannedReply::text(400, "Invalid entry: no photo"), "Invalid entry: no photo"},
      // A success status does not make a reply without the entry's date a success.
      {atomReply(201, "<entry><title>Quiltorama</title></entry>"),
       "<entry><title>Quiltorama</title></entry>"},
      // Nor does an error status make an entry with the date one.
      {atomReply(500, googleFixture("photo_entry.xml")), googleFixture("photo_entry.xml")},
  };
  fill();
  for (const Case& c : cases) {
    fake.onPath("/data/feed/api/user/default/albumid/default", c.reply);
    view->sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    const auto hud = view->progressHUD();
    ASSERT_TRUE(hud);
    ASSERT_TRUE(runBoth([&] { return share_test::findAlert(window) != nullptr; }, 30));
    // The page's words as the alert shows them: the part that reads whole.
    EXPECT_EQ(dismissAlert(), localizedText("ERROR") + "|" + quilt::readableAlertText(c.message));
    finishUpload(*view);
    // No mark: the overlay kept its label and its spinner.
    EXPECT_EQ(hud->labelText(), localizedText("UPLOAD_ING"));
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::ImageView>(hud->indicator()));
    EXPECT_TRUE(recorder->results.empty());
    EXPECT_TRUE(view->sendButton()->isEnabled());
  }
}

// Replies with a success status that are no published entry, and the upload redirected to a page: none
// is an upload; the service's own entry still is one.
TEST_F(PicasaView, OnlyThePublishedEntryIsAnUpload) {
  fake.onPath(share_test::kClientLoginRoute, signedInReply("tok"));
  const std::string album = "/data/feed/api/user/default/albumid/default";
  const CannedReply entry = atomReply(201, googleFixture("photo_entry.xml"));
  auto table = share_fakes::falseSuccesses(fake, entry, CannedReply::text(400, "Invalid entry: no photo"));
  table.push_back({"the entry cut off after its date", share_test::cutAfterDate(entry)});
  fill();
  for (const share_fakes::FalseSuccess& c : table) {
    SCOPED_TRACE(c.name);
    fake.onPath(album, c.reply);
    EXPECT_EQ(sendAndAwaitFailure(*view), share_test::failedReplyAlert(c.reply));
  }
  fake.onPath(album, entry);
  send();
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  EXPECT_EQ(dismissAlert(), "");
}

// An upload that finds nobody answering says what the other services say then, never an empty alert.
TEST_F(PicasaView, AnUploadThatReachesNobodySaysItFailed) {
  fake.onPath(share_test::kClientLoginRoute, signedInReply("tok"));
  core::UserDefaults::standard().set(
      quilt::kPicasaHostSetting,
      core::Value("http://127.0.0.1:" + std::to_string(net_test::unusedLoopbackPort())));
  fill();
  EXPECT_EQ(sendAndAwaitFailure(*view),
            localizedText("ERROR_FAIL") + "|" + localizedText("ERROR_UPLOAD_FAIL_MSG"));
}

TEST_F(PicasaView, EachRefusalOfTheSignInHasItsAlertAndStoresNothing) {
  fill();
  for (const quilt::ClientLoginRefusal& refusal : quilt::clientLoginRefusals()) {
    std::string reply = "Url=https://www.example.org/login\nError=" + std::string(refusal.code) + "\n";
    if (std::string(refusal.code) == "CaptchaRequired")
      reply += "CaptchaToken=ct\nCaptchaUrl=Captcha?ctoken=ct\n";
    fake.onPath(share_test::kClientLoginRoute, CannedReply::text(403, reply));
    view->sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    ASSERT_TRUE(runBoth([&] { return share_test::findAlert(window) != nullptr; }, 30)) << refusal.code;
    EXPECT_EQ(dismissAlert(), localizedText("ERROR") + "|" + localizedText(refusal.messageKey))
        << refusal.code;
    EXPECT_TRUE(overlayGone(*view));
  }
  // Not answering at all: no alert of its own; the overlay goes.
  fake.onPath(share_test::kClientLoginRoute, CannedReply::text(200, "nothing\n"));
  view->rowButton("album")->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_TRUE(overlayGone(*view));
  EXPECT_EQ(dismissAlert(), "");
  EXPECT_FALSE(view->picker());
  for (const auto& request : fake.requests()) EXPECT_EQ(request.path, share_test::kClientLoginRoute);
  EXPECT_TRUE(recorder->results.empty());
  EXPECT_FALSE(quilt::AccountStore(database).getFromDB(Picasa::kTable, "id", false));
}

TEST_F(PicasaView, AFailedSignInOfAnotherAccountUploadsNothingAndStoresNothing) {
  // The first account's send is refused by the album after its sign-in succeeded.
  fake.onPath(share_test::kClientLoginRoute, signedInReply("first-account-token"));
  fake.onPath("/data/feed/api/user/default/albumid/default", CannedReply::text(400, "Album is full"));
  fill("first@example.org", "first-password");
  view->sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  ASSERT_TRUE(runBoth([&] { return share_test::findAlert(window) != nullptr; }, 30));
  EXPECT_EQ(dismissAlert(), localizedText("ERROR") + "|Album is full");
  finishUpload(*view);
  const quilt::AccountStore store(database);
  EXPECT_EQ(store.getFromDB(Picasa::kTable, "id", false), "first@example.org");

  // Another account, while the account service fails; the album would take a photo now.
  fake.onPath(share_test::kClientLoginRoute,
              CannedReply::text(503, "<html>Service Unavailable</html>", "text/html"));
  fake.onPath("/data/feed/api/user/default/albumid/default",
              atomReply(201, googleFixture("photo_entry.xml")));
  fill("second@example.org", "wrong-password");
  const size_t before = fake.requests().size();
  view->sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  const auto hud = view->progressHUD();
  ASSERT_TRUE(hud);
  finishUpload(*view);
  EXPECT_NE(hud->labelText(), localizedText("UPLOAD_COMPLETE"));
  EXPECT_EQ(dismissAlert(), "");
  ASSERT_EQ(fake.requests().size(), before + 1);
  EXPECT_EQ(fake.requests().back().path, share_test::kClientLoginRoute);
  EXPECT_TRUE(recorder->results.empty());
  EXPECT_EQ(store.getFromDB(Picasa::kTable, "id", false), "first@example.org");
  EXPECT_EQ(store.getFromDB(Picasa::kTable, "pass", true), "first-password");
}

// A list that could not be fetched or read is no list of albums: the picker opens with no rows, never
// nothing at all.
TEST_F(PicasaView, BrokenAndHostileAlbumFeedsOpenAnEmptyList) {
  fake.onPath(share_test::kClientLoginRoute, signedInReply("tok"));
  const std::string feed = share_test::googleFixture("album_feed.xml");
  std::string deep = "<feed>";
  for (int i = 0; i < 500; ++i) deep += "<entry>";
  std::string big = "<feed xmlns:media='m'>";
  while (big.size() <= quilt::kGoogleFeedMaxBytes)
    big += "<entry><title>t</title><media:thumbnail url='u'/></entry>";
  const std::vector<std::pair<std::string, CannedReply>> cases = {
      {"entities", atomReply(200,
                             "<!DOCTYPE feed [<!ENTITY a 'aaaaaaaa'>]><feed><entry><title>&a;</title>"
                             "<media:thumbnail url='u'/></entry></feed>")},
      {"deep", atomReply(200, deep)},
      {"larger than a feed", atomReply(200, big + "</feed>")},
      {"cut off", atomReply(200, feed.substr(0, feed.size() / 2))},
      {"a page answered as found", CannedReply::text(200, "<html><body>Sign in</body></html>", "text/html")},
      {"an error page", CannedReply::text(500, "<html><body>Internal error</body></html>", "text/html")},
      {"an empty feed",
       atomReply(200, "<feed xmlns='http://www.w3.org/2005/Atom'><title>maker</title></feed>")},
  };
  fill();
  for (const auto& [name, reply] : cases) {
    SCOPED_TRACE(name);
    fake.onPath(kAlbumFeedPath, reply);
    const auto picker = openAlbumList();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(picker->navigationBar()->topItem()->title(), localizedText("Web Album"));
    EXPECT_EQ(dismissAlert(), "");
    tapCancel(*picker);
    host.advance(quilt::ListPicker::kSlideSeconds + 0.05);
    EXPECT_FALSE(view->picker());
    EXPECT_EQ(view->valueLabel("album")->text(), "");
    EXPECT_TRUE(view->sendButton()->isEnabled());
  }
}

// A refusal as long as a web page (6.9 MB) shows as a readable alert, and raising it does not hold the
// window.
TEST_F(PicasaView, AWholePageOfRefusalShowsAReadablePartOfIt) {
  fake.onPath(share_test::kClientLoginRoute, signedInReply("tok"));
  std::string refusal = "Upload refused: the photo could not be stored.\n";
  while (refusal.size() < 6'900'000) refusal += "<div class=\"trace\">at storage.write (line 42)</div>\n";
  fake.onPath("/data/feed/api/user/default/albumid/default", CannedReply::text(403, refusal, "text/html"));
  fill();
  view->sendButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  // The fake answers on this process's main loop: only what follows its answer is the view's.
  ASSERT_TRUE(runBoth([&] { return !uploads().empty(); }, 60));
  core::resetLongestMainLoopTurn();
  ASSERT_TRUE(runBoth([&] { return share_test::findAlert(window) != nullptr; }, 60));
  host.advance(0.5);
  host.captureScreen();
  // Raising the whole page took 24.8 s and its first frame 11.5 s.
  EXPECT_LT(core::longestMainLoopTurnCpuSeconds(), share_test::kLongestTurnBound)
      << "the main thread's longest turn, in processor seconds";
  const auto alert = share_test::findAlert(window);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), quilt::readableAlertText(refusal));
  EXPECT_EQ(alert->message().rfind("Upload refused: the photo could not be stored.", 0), 0u);
  EXPECT_TRUE(window->bounds().contains(alert->frame())) << "the alert and its button fit the screen";
  dismissAlert();
  finishUpload(*view);
  EXPECT_TRUE(recorder->results.empty());
}

TEST_F(PicasaView, TheMainLoopTurnsWhileTheServiceAnswersSlowly) {
  fake.onPath(share_test::kClientLoginRoute, signedInReply("tok"));
  fake.onPath(kAlbumFeedPath, atomReply(200, googleFixture("album_feed.xml")));
  // The sign-in and the album list are each answered only after ten turns of the main loop with it on its
  // way.
  share_test::AnswersAfterTurns slow(fake, 10);
  fill();
  view->rowButton("album")->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  const auto hud = view->progressHUD();
  ASSERT_TRUE(hud);
  host.runPending();
  EXPECT_EQ(hud->labelText(), localizedText("Loading..."));
  EXPECT_FALSE(view->sendButton()->isEnabled());
  ASSERT_TRUE(slow.turnUntil(host, [&] { return view->picker() != nullptr; }));
  EXPECT_EQ(slow.callsAnswered(), 2u);
  EXPECT_EQ(slow.releases(), 2) << "each call waited for turns of its own";
}

}  // namespace

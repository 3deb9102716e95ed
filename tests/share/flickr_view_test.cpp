// The photo service's view through its real panel against the loopback fake: the web login (the test
// plays the browser and presses the login panel's done button), the stored token checked at creation, the
// three lists, the privacy choice remembered, the upload read back by an independent MIME reader, the
// follow-up calls with the right ids, the failures of each step, the log-out, and the main loop turning
// while the service answers slowly.
#include "share/services/flickr.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "foundation/localized_text.h"
#include "foundation/service_settings.h"
#include "platform/core/user_defaults.h"
#include "platform/net/web_auth_session.h"
#include "platform/ui/controls/table_view_cell.h"
#include "share/kit/account_store.h"
#include "share/kit/json_parser.h"
#include "share/services/share_services.h"
#include "tests/net/net_test_support.h"
#include "tests/share/captured_log.h"
#include "tests/share/fakes/false_successes.h"
#include "tests/share/flickr_fake.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"
#include "tests/share/turns_while_waiting.h"

namespace {

using quilt::Flickr;
using quilt::ListPicker;
using quilt::localizedText;
using share_fakes::CannedReply;
using share_fakes::FormFields;
using share_test::kFixtureToken;
using share_test::restParameters;
using Names = std::vector<std::string>;

// The text of the alert's title and message as a test compares them.
std::string alertText(const std::string& title, const std::string& message) {
  return localizedText(title) + "|" + localizedText(message);
}

std::vector<std::string> valuesOf(const std::vector<FormFields>& calls, const std::string& name) {
  std::vector<std::string> values;
  for (const auto& call : calls) values.push_back(share_fakes::formField(call, name).value_or("-"));
  return values;
}

// The stored object of the key as it lies in the file.
std::optional<std::string> rawStoredObject(const std::string& database, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<std::string> object;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "select object from flickr where key = ?", -1, &statement, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      while (sqlite3_step(statement) == SQLITE_ROW)
        object = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return object;
}

// The body read by Python's email package (tests/share/mime/read_multipart.py), as JSON.
std::optional<quilt::JsonValue> readWithPython(const share_fakes::RecordedRequest& request) {
  const std::string path = share_test::scratchRoot() + "/flickr_upload_body";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(request.body.data()),
             static_cast<std::streamsize>(request.body.size()));
  const std::string command = "/usr/bin/python3 '" + std::string(QUILT_SOURCE_DIR) +
                              "/tests/share/mime/read_multipart.py' '" +
                              request.header("Content-Type").value_or("") + "' '" + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string output;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  if (pclose(pipe) != 0) return std::nullopt;
  quilt::SBJsonParser parser;
  return parser.objectWithString(output);
}

struct FlickrView : share_test::HeadlessShareScreen {
  share_test::FlickrFake fake;
  std::shared_ptr<net_test::RecordingBrowserOpener> browser =
      std::make_shared<net_test::RecordingBrowserOpener>();
  std::string database = share_test::scratchRoot() + "/flickr.sqlite";
  std::shared_ptr<Flickr> view;

  void SetUp() override {
    share_test::setOnline(true);
    net::setBrowserOpener(browser);
    std::filesystem::remove(database);
  }
  void TearDown() override {
    if (view) view->removeFromSuperview();
    view.reset();
    net::setBrowserOpener(nullptr);
    share_test::HeadlessShareScreen::TearDown();
  }
  void open() {
    if (view) view->removeFromSuperview();
    view = quilt::ShareView::create<Flickr>(gfx::Rect(0, 0, 320, 480), database);
    view->setDelegate(recorder);
    view->setPhoto(share_test::solidPhoto(64, 48));
    view->setBoundary("Larkstone_Boundary");
    window->addSubview(view);
    host.runPending();
  }
  // Opens the view with a token stored and waits for the check at creation.
  void openLoggedIn() {
    quilt::AccountStore(database).checkDB(Flickr::kTable, quilt::AccountStore::kNarrowObjectWidth);
    quilt::AccountStore(database).setToDB(Flickr::kTable, Flickr::kTokenKey, std::string(kFixtureToken),
                                          false);
    open();
    ASSERT_TRUE(runBoth([&] { return !view->progressHUD(); }));
    ASSERT_TRUE(view->haveAccessToken());
  }
  void tap(const std::shared_ptr<ui::View>& control) {
    ASSERT_TRUE(control);
    host.tap(control->convertRectToView(control->bounds(), nullptr).center());
    host.runPending();
  }
  bool idle() { return !view->progressHUD(); }
  // Opens a row's list (fetched under the overlay) and lets it slide in.
  std::shared_ptr<ListPicker> openList(const std::string& row) {
    tap(view->rowButton(row));
    if (!runBoth([&] { return idle() && view->picker(); })) return nullptr;
    host.advance(ListPicker::kSlideSeconds + 0.1);
    return view->picker();
  }
  void tapRows(ListPicker& picker, const std::vector<int>& rows) {
    for (int row : rows) tap(picker.tableView()->cellForRowAtIndexPath({0, row}));
  }
  void tapDone(ListPicker& picker) {
    tap(picker.navigationBar()->rightView());
    host.advance(ListPicker::kSlideSeconds + 0.1);
  }
  void pick(const std::string& row, const std::vector<int>& rows) {
    const auto picker = openList(row);
    ASSERT_TRUE(picker) << row;
    tapRows(*picker, rows);
    tapDone(*picker);
  }
  // Sends and waits for the upload, its follow-ups and the overlay's end.
  void send(size_t followUps) {
    const size_t before = fake.service.requests().size();
    tap(view->sendButton());
    ASSERT_TRUE(runBoth([&] { return fake.service.requests().size() >= before + 1 + followUps; }, 30));
    ASSERT_TRUE(runBoth([&] { return idle(); }, 30));
  }
  // On a view opened afresh: picks the rows of a list (the row then shows `shown`), sends (an upload and
  // `followUps` calls of `method` when it goes right) and answers `field` of each call of `method` it made.
  Names sendPicked(const std::string& row, const std::vector<int>& rows, const std::string& shown,
                   const std::string& method, const std::string& field, size_t followUps) {
    recorder->results.clear();
    const size_t before = fake.callsOf(method).size();
    openLoggedIn();
    pick(row, rows);
    EXPECT_EQ(view->valueLabel(row)->text(), shown);
    send(followUps);
    host.advance(quilt::MBProgressHUD::kLinger + quilt::MBProgressHUD::kFadeDuration + 0.1);
    EXPECT_EQ(recorder->results, std::vector<bool>{true});
    const auto calls = fake.callsOf(method);
    return valuesOf({calls.begin() + static_cast<long>(before), calls.end()}, field);
  }
};

TEST_F(FlickrView, TheWholeRoadFromLoginToSetsAndPools) {
  share_test::CapturedLog log;
  open();
  EXPECT_FALSE(view->haveAccessToken());
  EXPECT_EQ(view->loginButton()->titleForState(ui::ControlStateNormal), localizedText("LOG_IN"));
  EXPECT_TRUE(fake.service.requests().empty());  // no stored token, no check

  // Log in: a frob, the page in the browser; the user signs in there and presses done here.
  tap(view->loginButton());
  ASSERT_TRUE(runBoth([&] { return idle() && !browser->opened.empty(); }));
  host.advance(quilt::WebLoginPanel::kSlideDuration + 0.1);
  EXPECT_EQ(view->loginView()->frame().origin.y, 0);
  const FormFields page =
      share_fakes::decodeFormURLEncoded(browser->opened.at(0).substr(browser->opened.at(0).find('?') + 1))
          .value();
  EXPECT_EQ(browser->opened.at(0).rfind(fake.service.url("/services/auth/?"), 0), 0u);
  EXPECT_EQ(share_fakes::formField(page, "frob"), share_test::kFixtureFrob);
  EXPECT_EQ(share_fakes::formField(page, "perms"), "write");
  EXPECT_EQ(share_fakes::formField(page, "api_sig"), share_test::expectedSignature(page));
  tap(view->loginView()->acceptButton());
  ASSERT_TRUE(runBoth([&] { return idle() && view->haveAccessToken(); }));
  host.advance(quilt::WebLoginPanel::kSlideDuration + 0.1);
  EXPECT_EQ(view->loginView()->frame().origin.y, 480);
  EXPECT_EQ(view->loginButton()->titleForState(ui::ControlStateNormal), localizedText("LOG_OUT"));
  EXPECT_EQ(view->authToken(), kFixtureToken);
  EXPECT_EQ(valuesOf(fake.callsOf("flickr.auth.getToken"), "frob"), Names{share_test::kFixtureFrob});
  // The token is kept enciphered.
  const auto stored = rawStoredObject(database, "authtoken");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->find(kFixtureToken), std::string::npos);
  EXPECT_EQ(quilt::AccountStore(database).getFromDB(Flickr::kTable, "authtoken", false), kFixtureToken);

  // Two sets, a group, and a new tag.
  pick("sets", {0, 2});
  EXPECT_EQ(view->valueLabel("sets")->text(), "Garden/Travel");
  // Each cover asked for once, however often its row is laid out; the set without one asks nothing.
  const auto iconRequests = [&](const std::string& prefix) {
    return std::count_if(fake.service.requests().begin(), fake.service.requests().end(),
                         [&](const auto& request) { return request.path.rfind(prefix, 0) == 0; });
  };
  EXPECT_EQ(iconRequests("/farm66/65535/5000000011_a1b2c3d4e5_s.jpg"), 1);
  EXPECT_EQ(iconRequests("/farm8/7/5000000013_0a9b8c7d6e_s.jpg"), 1);
  EXPECT_EQ(iconRequests("/farm0"), 0);
  pick("groups", {0});
  EXPECT_EQ(view->valueLabel("groups")->text(), "Patchwork Lovers");
  const auto tags = openList("tags");
  ASSERT_TRUE(tags);
  ASSERT_TRUE(view->searchField());
  view->searchField()->setText("sunny");
  tap(view->addTagButton());
  ASSERT_EQ(tags->rows().size(), 5u);
  EXPECT_EQ(tags->rows()[4].text, "sunny");
  tapRows(*tags, {4});
  tapDone(*tags);
  EXPECT_EQ(view->valueLabel("tags")->text(), "sunny");
  // The lists signed with this login's frob.
  EXPECT_EQ(valuesOf(fake.callsOf("flickr.tags.getListUser"), "frob"), Names{share_test::kFixtureFrob});

  // Family only, a title, and send.
  tap(view->privacyButtons()[2]);
  EXPECT_EQ(view->publicId(), 3);
  view->textField("title")->setText("Spring quilt");
  send(3);
  host.advance(quilt::MBProgressHUD::kLinger + quilt::MBProgressHUD::kFadeDuration + 0.1);
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  EXPECT_EQ(fake.signatureFaults(), Names{});

  // The upload, as another reader sees it.
  ASSERT_EQ(fake.uploads().size(), 1u);
  const auto parsed = readWithPython(fake.uploads()[0]);
  ASSERT_TRUE(parsed) << "python3 could not read the body";
  EXPECT_TRUE(parsed->find("multipart")->asBool().value_or(false));
  EXPECT_TRUE(parsed->find("defects")->asArray()->empty());
  EXPECT_EQ(parsed->find("boundary")->asText(), "Larkstone_Boundary");
  EXPECT_TRUE(parsed->find("ends")->asBool().value_or(false));
  const auto& parts = *parsed->find("parts")->asArray();
  ASSERT_EQ(parts.size(), 10u);
  const std::pair<const char*, std::string> texts[] = {{"api_key", share_test::kTestAPIKey},
                                                       {"auth_token", kFixtureToken},
                                                       {"api_sig", ""},
                                                       {"description", "Created with Quiltorama"},
                                                       {"tags", "sunny"},
                                                       {"title", "Spring quilt"},
                                                       {"is_friend", "0"},
                                                       {"is_family", "1"},
                                                       {"is_public", "0"}};
  for (size_t i = 0; i < std::size(texts); ++i) {
    EXPECT_EQ(parts[i].find("name")->asText(), texts[i].first);
    if (!texts[i].second.empty()) {
      EXPECT_EQ(parts[i].find("text")->asText(), texts[i].second) << texts[i].first;
    }
  }
  EXPECT_EQ(parts[9].find("name")->asText(), "photo");
  EXPECT_EQ(parts[9].find("filename")->asText(), "Quiltorama.jpg");
  EXPECT_EQ(parts[9].find("type")->asText(), "image/jpeg");
  EXPECT_EQ(parts[9].find("encoding")->asText(), "binary");
  EXPECT_TRUE(parts[9].find("jpeg")->asBool().value_or(false));
  EXPECT_GT(parts[9].find("size")->asNumber().value_or(0), 100);

  // The photo into both sets and the group's pool.
  const auto added = fake.callsOf("flickr.photosets.addPhoto");
  EXPECT_EQ(valuesOf(added, "photoset_id"), (Names{"72157600000000011", "72157600000000013"}));
  EXPECT_EQ(valuesOf(added, "photo_id"), (Names{"5000000099", "5000000099"}));
  const auto pooled = fake.callsOf("flickr.groups.pools.add");
  EXPECT_EQ(valuesOf(pooled, "group_id"), Names{"34427469792@N01"});
  EXPECT_EQ(valuesOf(pooled, "photo_id"), Names{"5000000099"});
  // The choice is remembered for the next time.
  EXPECT_EQ(quilt::AccountStore(database).getFromDB(Flickr::kTable, "privacy", false), "2");
  open();
  ASSERT_TRUE(runBoth([&] { return idle(); }));
  EXPECT_TRUE(view->privacyButtons()[2]->isSelected());
  EXPECT_FALSE(view->privacyButtons()[0]->isSelected());
  EXPECT_EQ(view->publicId(), 3);

  // Nothing secret went to the log: not the token, the frob, the shared secret or a signature.
  const std::string logged = log.stop();
  EXPECT_NE(logged.find("Flickr Auth Token load From Database"), std::string::npos);
  std::vector<std::string> secrets = {kFixtureToken, share_test::kFixtureFrob, share_test::kTestSecret,
                                      "api_sig"};
  for (const auto& call : fake.service.requests())
    if (auto signature = share_fakes::formField(restParameters(call), "api_sig"))
      secrets.push_back(*signature);
  for (const auto& secret : secrets) EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
}

// Sets of one title are told apart by their ids: each picked set takes the photo once, and a set that
// was not picked takes none, whatever its title. The service refuses a photo a set already holds.
TEST_F(FlickrView, PickedSetsOfOneTitleTakeThePhotoOnceEach) {
  std::string sets = "<rsp stat=\"ok\"><photosets>";
  for (const auto& [id, title] : {std::pair{"11", "Garden"}, std::pair{"12", "Quilts"},
                                  std::pair{"14", "Garden"}, std::pair{"13", "Travel"}})
    sets += std::string("<photoset id=\"") + id + "\" primary=\"5\" secret=\"s\" server=\"0\" farm=\"0\" " +
            "photos=\"3\"><title>" + title + "</title></photoset>";
  sets += "</photosets></rsp>";
  fake.service.onFlickrMethod("flickr.photosets.getList", CannedReply::text(200, sets, "text/xml"));
  std::set<std::string> held;
  fake.service.onFlickrMethod("flickr.photosets.addPhoto", [&](const share_fakes::RecordedRequest& request) {
    const FormFields fields = restParameters(request);
    const std::string photo = share_fakes::formField(fields, "photoset_id").value_or("") + "/" +
                              share_fakes::formField(fields, "photo_id").value_or("");
    return CannedReply::fixture(held.insert(photo).second ? "share/flickr/ok.xml" : "share/flickr/fail.xml");
  });
  const struct {
    std::vector<int> rows;
    const char* shown;
    Names added;
  } cases[] = {{{0, 2, 3}, "Garden/Garden/Travel", {"11", "14", "13"}}, {{2}, "Garden", {"14"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    held.clear();
    EXPECT_EQ(sendPicked("sets", c.rows, c.shown, "flickr.photosets.addPhoto", "photoset_id", c.added.size()),
              c.added);
    EXPECT_EQ(dismissAlert(), "") << "every set took the photo";
  }
}

// Groups are told apart by their ids as the sets are: of two groups of one name only the one picked
// takes the photo, and a name holding "/" names its own group, not the group whose name is a part of it.
TEST_F(FlickrView, PickedGroupsTakeThePhotoByTheirIds) {
  std::string groups = "<rsp stat=\"ok\"><groups>";
  for (const auto& [id, name] : {std::pair{"1@N01", "Quilters"}, std::pair{"2@N01", "Quilters"},
                                 std::pair{"3@N01", "Quilts"}, std::pair{"4@N01", "Quilts/Patchwork"}})
    groups += std::string("<group nsid=\"") + id + "\" name=\"" + name +
              "\" iconfarm=\"0\" iconserver=\"0\" photos=\"5\"/>";
  groups += "</groups></rsp>";
  fake.service.onFlickrMethod("flickr.groups.pools.getGroups", CannedReply::text(200, groups, "text/xml"));
  const struct {
    std::vector<int> rows;
    const char* shown;
    Names pooled;
  } cases[] = {{{1}, "Quilters", {"2@N01"}},
               {{3}, "Quilts/Patchwork", {"4@N01"}},
               {{0, 3}, "Quilters/Quilts/Patchwork", {"1@N01", "4@N01"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(sendPicked("groups", c.rows, c.shown, "flickr.groups.pools.add", "group_id", c.pooled.size()),
              c.pooled);
  }
}

// Only the service's answer of a photo taken is an upload: a reply that is not it, though its status is
// 200, or the upload redirected to a page, shows the failure, keeps nothing a success keeps (the privacy
// choice) and adds the photo to no set or pool; the answer itself still is an upload.
TEST_F(FlickrView, RepliesThatAreNoUploadShowTheFailure) {
  openLoggedIn();
  pick("sets", {0});
  pick("groups", {0});
  const CannedReply uploaded = CannedReply::fixture("share/flickr/upload.xml");
  auto cases =
      share_fakes::falseSuccesses(fake.service, uploaded, CannedReply::fixture("share/flickr/fail.xml"));
  cases.push_back({"ok naming no photo", CannedReply::fixture("share/flickr/ok.xml")});
  cases.push_back({"the upload's answer", uploaded});
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    const bool isUpload = &each == &cases.back();
    fake.service.onPath("/services/upload", each.reply);
    const size_t followUps =
        fake.callsOf("flickr.photosets.addPhoto").size() + fake.callsOf("flickr.groups.pools.add").size();
    tap(view->sendButton());
    const auto overlay = view->progressHUD();
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(runBoth([&] { return !overlay->taskInProgress(); }, 30));
    EXPECT_EQ(overlay->labelText(), localizedText(isUpload ? "UPLOAD_COMPLETE" : "ERROR_FAIL"));
    host.advance(quilt::MBProgressHUD::kLinger + quilt::MBProgressHUD::kFadeDuration + 0.1);
    ASSERT_TRUE(runBoth([&] { return idle(); }));
    EXPECT_EQ(dismissAlert(), "");
    EXPECT_EQ(fake.callsOf("flickr.photosets.addPhoto").size() +
                  fake.callsOf("flickr.groups.pools.add").size() - followUps,
              isUpload ? 2u : 0u);
    EXPECT_EQ(quilt::AccountStore(database).getFromDB(Flickr::kTable, "privacy", false).has_value(),
              isUpload);
    EXPECT_EQ(recorder->results, isUpload ? std::vector<bool>{true} : std::vector<bool>{});
  }
}

// The set and group rows: 72 points high with the cover (or the group's icon) over the row's height at
// its left, the title beside it (the sets' a little further in) and the count under the title.
TEST_F(FlickrView, SetAndGroupRowsShowTheirCoverOverTheRow) {
  openLoggedIn();
  for (const auto& [row, titleX] : {std::pair{"sets", 85.0}, std::pair{"groups", 83.0}}) {
    SCOPED_TRACE(row);
    const auto picker = openList(row);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->tableView()->rowHeight(), 72);
    const auto content = picker->tableView()->cellForRowAtIndexPath({0, 0})->contentView();
    EXPECT_EQ(content->viewWithTag(ListPicker::kIconTag)->frame(), gfx::Rect(0, 0, 72, 72));
    const auto title = content->viewWithTag(ListPicker::kTextLabelTag);
    EXPECT_EQ(title->frame().origin.x, titleX);
    EXPECT_EQ(title->frame().midY(), 15 + 22 / 2);
    const auto count = content->viewWithTag(ListPicker::kCountLabelTag);
    EXPECT_EQ(count->frame().origin.x, titleX);
    EXPECT_EQ(count->frame().midY(), 40 + 15 / 2.0);
    tapDone(*picker);
  }
}

TEST_F(FlickrView, TheProgramsRegistryOffersTheService) {
  quilt::ShareServiceRegistry registry;
  quilt::registerShareServices(registry);
  ASSERT_TRUE(registry.has(quilt::kShareFlickr));
  const auto made = registry.make(quilt::kShareFlickr, gfx::Rect(0, 0, 320, 480), database);
  const auto flickr = std::dynamic_pointer_cast<Flickr>(made);
  ASSERT_TRUE(flickr);
  // Built in full: the form's rows, the five privacy levels (the first chosen), the log-in button.
  EXPECT_EQ(flickr->textField("title")->placeholder(), localizedText("FLICKR_INPUT_TITLE"));
  EXPECT_EQ(flickr->textField("title")->frame(), gfx::Rect(80, 119, 220, 23));
  for (const char* row : {"sets", "tags", "groups"}) EXPECT_TRUE(flickr->rowButton(row)) << row;
  ASSERT_EQ(flickr->privacyButtons().size(), 5u);
  EXPECT_TRUE(flickr->privacyButtons()[0]->isSelected());
  EXPECT_EQ(flickr->publicId(), 1);
  EXPECT_EQ(flickr->loginButton()->frame(), gfx::Rect(100, 440, 120, 28));
  EXPECT_FALSE(flickr->needInitialKeyboardOpen());
}

TEST_F(FlickrView, TheStoredTokenIsCheckedAtCreation) {
  const struct {
    const char* name;
    CannedReply reply;
    bool loggedIn;
    bool rowKept;
    const char* alert;
  } cases[] = {
      {"confirmed", CannedReply::fixture("share/flickr/token.xml"), true, true, ""},
      {"revoked", CannedReply::fixture("share/flickr/fail.xml"), false, false, ""},
      {"ok without a token", CannedReply::fixture("share/flickr/ok.xml"), false, true,
       "ERROR_INTERNET_CONNECTION_CHECK_MSG"},
      // An outage's page says nothing about the token: it stays stored for the next time.
      {"not the service's reply", CannedReply::text(502, "Bad Gateway"), false, true, ""},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    std::filesystem::remove(database);
    quilt::AccountStore(database).checkDB(Flickr::kTable, quilt::AccountStore::kNarrowObjectWidth);
    quilt::AccountStore(database).setToDB(Flickr::kTable, Flickr::kTokenKey, std::string("stored-token"),
                                          false);
    fake.service.onFlickrMethod("flickr.auth.checkToken", each.reply);
    open();
    ASSERT_TRUE(runBoth([&] { return idle(); }));
    EXPECT_EQ(view->haveAccessToken(), each.loggedIn);
    EXPECT_EQ(view->loginButton()->titleForState(ui::ControlStateNormal),
              localizedText(each.loggedIn ? "LOG_OUT" : "LOG_IN"));
    EXPECT_EQ(quilt::AccountStore(database).getFromDB(Flickr::kTable, "authtoken", false).has_value(),
              each.rowKept);
    // The token read stays in memory (the service's copy when confirmed).
    EXPECT_EQ(view->authToken(), each.loggedIn ? kFixtureToken : "stored-token");
    EXPECT_EQ(dismissAlert(),
              *each.alert ? alertText("ERROR_INTERNET_CONNECTION_CHECK_TITLE", each.alert) : "");
    EXPECT_EQ(share_fakes::formField(fake.callsOf("flickr.auth.checkToken").back(), "auth_token"),
              "stored-token");
  }
  EXPECT_EQ(fake.signatureFaults(), Names{});
}

TEST_F(FlickrView, AcceptingBeforeTheGrantKeepsThePageAndLogOutForgetsTheLogin) {
  open();
  fake.service.onFlickrMethod("flickr.auth.getToken", CannedReply::fixture("share/flickr/fail.xml"));
  tap(view->loginButton());
  ASSERT_TRUE(runBoth([&] { return idle() && !browser->opened.empty(); }));
  tap(view->loginView()->acceptButton());
  ASSERT_TRUE(runBoth([&] { return idle(); }));
  EXPECT_EQ(dismissAlert(), alertText("ERROR_LOGIN_ERROR_TITLE", "ERROR_LOGIN_ACCEPT_MSG"));
  EXPECT_FALSE(view->haveAccessToken());
  EXPECT_EQ(view->loginView()->frame().origin.y, 0);  // still there
  // Granted now: a second press logs in.
  fake.service.onFlickrMethod("flickr.auth.getToken", CannedReply::fixture("share/flickr/token.xml"));
  tap(view->loginView()->acceptButton());
  ASSERT_TRUE(runBoth([&] { return idle() && view->haveAccessToken(); }));
  pick("sets", {1});
  EXPECT_EQ(view->valueLabel("sets")->text(), "Quilts");

  const size_t calls = fake.service.requests().size();
  tap(view->loginButton());  // log out: nothing sent
  EXPECT_EQ(fake.service.requests().size(), calls);
  EXPECT_FALSE(view->haveAccessToken());
  EXPECT_FALSE(view->authToken());
  EXPECT_EQ(view->loginButton()->titleForState(ui::ControlStateNormal), localizedText("LOG_IN"));
  EXPECT_EQ(view->valueLabel("sets")->text(), "");
  EXPECT_FALSE(quilt::AccountStore(database).getFromDB(Flickr::kTable, "authtoken", false));
  // Sending and the lists now want a login.
  tap(view->sendButton());
  EXPECT_EQ(dismissAlert(), alertText("WARNING", "WARNING_LOGIN_MSG"));
  tap(view->rowButton("sets"));
  EXPECT_EQ(dismissAlert(), alertText("WARNING", "WARNING_LOGIN_MSG"));
  // Logging in again asks for a new frob.
  tap(view->loginButton());
  ASSERT_TRUE(runBoth([&] { return idle() && browser->opened.size() == 2; }));
  EXPECT_EQ(fake.callsOf("flickr.auth.getFrob").size(), 2u);
}

TEST_F(FlickrView, ListFailuresAndEmptyListsAlertAndOpenNothing) {
  openLoggedIn();
  const struct {
    const char* row;
    const char* method;
    CannedReply reply;
    const char* title;
    const char* message;
  } cases[] = {
      {"sets", "flickr.photosets.getList", CannedReply::fixture("share/flickr/fail.xml"),
       "ERROR_INTERNET_CONNECTION_CHECK_TITLE", "ERROR_INTERNET_CONNECTION_CHECK_MSG"},
      {"sets", "flickr.photosets.getList", CannedReply::fixture("share/flickr/ok.xml"), "WARNING",
       "ERROR_NO_PHOTOSET_MSG"},
      {"tags", "flickr.tags.getListUser", CannedReply::text(200, "<html>maintenance</html>", "text/html"),
       "ERROR_INTERNET_CONNECTION_CHECK_TITLE", "ERROR_INTERNET_CONNECTION_CHECK_MSG"},
      {"tags", "flickr.tags.getListUser", CannedReply::fixture("share/flickr/ok.xml"), "WARNING",
       "ERROR_NO_TAG_MSG"},
      {"groups", "flickr.groups.pools.getGroups",
       CannedReply::text(200, "<rsp stat=\"ok\"><groups>", "text/xml"),
       "ERROR_INTERNET_CONNECTION_CHECK_TITLE", "ERROR_INTERNET_CONNECTION_CHECK_MSG"},
      {"groups", "flickr.groups.pools.getGroups", CannedReply::fixture("share/flickr/ok.xml"), "WARNING",
       "ERROR_NO_GROUP"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(std::string(each.row) + " " + each.message);
    fake.service.onFlickrMethod(each.method, each.reply);
    tap(view->rowButton(each.row));
    ASSERT_TRUE(runBoth([&] { return idle(); }));
    EXPECT_EQ(dismissAlert(), alertText(each.title, each.message));
    EXPECT_FALSE(view->picker());
  }
}

TEST_F(FlickrView, UploadFailuresTable) {
  openLoggedIn();
  pick("sets", {0, 2});
  pick("groups", {0});
  const struct {
    const char* name;
    CannedReply upload;
    CannedReply addPhoto;
    bool finished;
    const char* alert;
    size_t setCalls, poolCalls;
  } cases[] = {
      {"refused", CannedReply::fixture("share/flickr/fail.xml"), CannedReply::fixture("share/flickr/ok.xml"),
       false, "", 0, 0},
      {"refused naming a photo",
       CannedReply::text(200, "<rsp stat=\"fail\"><err code=\"3\"/><photoid>77</photoid></rsp>", "text/xml"),
       CannedReply::fixture("share/flickr/ok.xml"), false, "", 2, 1},
      {"not XML", CannedReply::text(200, "Internal error"), CannedReply::fixture("share/flickr/ok.xml"),
       false, "", 0, 0},
      {"server error saying ok",
       CannedReply::text(500, "<rsp stat=\"ok\"><photoid>1</photoid></rsp>", "text/xml"),
       CannedReply::fixture("share/flickr/ok.xml"), false, "", 0, 0},
      {"first set refused", CannedReply::fixture("share/flickr/upload.xml"),
       CannedReply::fixture("share/flickr/fail.xml"), true, "ERROR_UPLOAD_PHOTOSET_MSG", 1, 1},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    recorder->results.clear();
    fake.service.onPath("/services/upload", each.upload);
    fake.service.onFlickrMethod("flickr.photosets.addPhoto", each.addPhoto);
    const size_t sets = fake.callsOf("flickr.photosets.addPhoto").size();
    const size_t pools = fake.callsOf("flickr.groups.pools.add").size();
    const auto hud = [&] { return view->progressHUD(); };
    tap(view->sendButton());
    ASSERT_TRUE(hud());
    const auto overlay = hud();
    ASSERT_TRUE(runBoth([&] { return !overlay->taskInProgress(); }, 30));
    if (!each.finished) {
      EXPECT_EQ(overlay->labelText(), localizedText("ERROR_FAIL"));
    }
    host.advance(quilt::MBProgressHUD::kLinger + quilt::MBProgressHUD::kFadeDuration + 0.1);
    ASSERT_TRUE(runBoth([&] { return idle(); }));
    EXPECT_EQ(fake.callsOf("flickr.photosets.addPhoto").size() - sets, each.setCalls);
    EXPECT_EQ(fake.callsOf("flickr.groups.pools.add").size() - pools, each.poolCalls);
    EXPECT_EQ(dismissAlert(), *each.alert ? alertText("ERROR", each.alert) : "");
    EXPECT_EQ(recorder->results, each.finished ? std::vector<bool>{true} : std::vector<bool>{});
    if (each.finished) return;  // the view has ended
    EXPECT_TRUE(view->sendButton()->isEnabled());
  }
}

TEST_F(FlickrView, TransportFailuresOfTheUploadAlertByKind) {
  openLoggedIn();
  core::UserDefaults::standard().set(
      quilt::kFlickrAPIHostSetting,
      core::Value("http://127.0.0.1:" + std::to_string(net_test::unusedLoopbackPort())));
  tap(view->sendButton());
  ASSERT_TRUE(runBoth([&] { return share_test::findAlert(window) != nullptr; }, 30));
  EXPECT_EQ(dismissAlert(), alertText("ERROR_FAIL", "ERROR_UPLOAD_FAIL_MSG"));
  ASSERT_TRUE(runBoth([&] { return idle(); }, 30));
  // Offline: the connection check stops the upload before any request.
  share_test::setOnline(false);
  tap(view->sendButton());
  ASSERT_TRUE(runBoth([&] { return share_test::findAlert(window) != nullptr; }, 30));
  EXPECT_EQ(dismissAlert(),
            alertText("ERROR_INTERNET_CONNECTION_CHECK_TITLE", "ERROR_INTERNET_CONNECTION_CHECK_MSG"));
  EXPECT_TRUE(recorder->results.empty());
}

TEST_F(FlickrView, TheFormKeepsItsLimitsAndTheTagFilterItsChoices) {
  openLoggedIn();
  // The description takes no more typing at 512 characters, but a selection may still be replaced.
  const auto description = view->textField("description");
  EXPECT_EQ(description->text(), "Created with Quiltorama");
  description->setText(std::string(512, 'a'));
  EXPECT_FALSE(view->shouldChangeCharactersInRange(*description, {512, 0}, "b"));
  EXPECT_TRUE(view->shouldChangeCharactersInRange(*description, {0, 3}, "b"));
  EXPECT_TRUE(view->shouldChangeCharactersInRange(*description, {511, 1}, ""));
  description->setText(std::string(511, 'a'));
  EXPECT_TRUE(view->shouldChangeCharactersInRange(*description, {511, 0}, "b"));

  // The tag filter: a choice made in the filtered rows survives the return to the full list.
  const auto tags = openList("tags");
  ASSERT_TRUE(tags);
  const auto search = view->searchField();
  EXPECT_EQ(search->tag(), Flickr::kSearchFieldTag);
  // Under the bar and the search strip; every row shows its mark, chosen or not.
  EXPECT_EQ(tags->tableView()->frame().origin.y, 89);
  for (int row = 0; row < 4; ++row)
    EXPECT_TRUE(tags->tableView()->cellForRowAtIndexPath({0, row})->accessoryView());
  view->shouldChangeCharactersInRange(*search, {0, 0}, "quilt");
  search->setText("quilt");
  ASSERT_EQ(tags->rows().size(), 1u);
  EXPECT_EQ(tags->rows()[0].text, "quilting bee");
  tapRows(*tags, {0});
  view->shouldChangeCharactersInRange(*search, {0, 5}, "");
  search->setText("");
  ASSERT_EQ(tags->rows().size(), 4u);
  EXPECT_TRUE(tags->rows()[3].checked);
  // Adding an empty or a present tag is refused.
  tap(view->addTagButton());
  EXPECT_EQ(dismissAlert(), alertText("ERROR", "ERROR_EMPTY_TAG_MSG"));
  search->setText("Quilt");
  tap(view->addTagButton());
  EXPECT_EQ(dismissAlert(), alertText("ERROR", "ERROR_EXIST_TAG_MSG"));
  tapRows(*tags, {0});
  tapDone(*tags);
  EXPECT_EQ(view->valueLabel("tags")->text(), "garden/quilting bee");
}

TEST_F(FlickrView, ASlowServiceNeverHoldsTheMainLoop) {
  openLoggedIn();
  // The list's call is answered only after ten turns of the main loop with it on its way.
  share_test::AnswersAfterTurns slow(fake.service, 10);
  tap(view->rowButton("sets"));
  ASSERT_TRUE(view->progressHUD());
  EXPECT_EQ(view->progressHUD()->labelText(), localizedText("Loading..."));
  ASSERT_TRUE(slow.turnUntil(host, [&] { return idle() && view->picker(); }));
  EXPECT_GE(slow.releases(), 1) << "the list came after the turns its call waited";
}

}  // namespace

// Posting to Twitter through the real view against the loopback fake: the counter (140 less the host's
// reserve, counted in UTF-16 units) with its colours and the send button, the host picker, the login and
// host loaded from the store, the checks, each host's road (upload, sign-in, status) with every request
// read back and every signature recomputed, the outcomes and their alerts, and what is stored afterwards.
#include "share/services/twitter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string_view>

#include "foundation/localized_text.h"
#include "foundation/service_endpoints.h"
#include "platform/core/user_defaults.h"
#include "share/kit/account_store.h"
#include "share/kit/oauth_signing.h"
#include "share/kit/string_encryption.h"
#include "share/services/share_services.h"
#include "share/share_targets.h"
#include "tests/share/captured_log.h"
#include "tests/share/fakes/fake_service.h"
#include "tests/share/fakes/false_successes.h"
#include "tests/share/fakes/oauth_header.h"
#include "tests/share/oauth_provider_client.h"
#include "tests/share/readers/python_reader.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"

namespace {

using quilt::localizedText;
using quilt::Twitter;
using share_fakes::CannedReply;

// The sign-in path. The fake routes it, each test compares it with the request's target, and it
// goes into the address that signatures are recomputed over.
constexpr const char* kSignIn = "/oauth/access_token";
constexpr const char* kStatus = "/1/statuses/update.xml";
constexpr const char* kUser = "quilt maker";
// Holds a blank, "|", "+" and "%", so the form encoding and the OAuth escaping of the login are
// both exercised by every send that uses it.
const std::string kPassword = "pa ss|w+rd%";
// The text a new post starts with, as many UTF-16 units long as it has characters.
constexpr std::string_view kCreatedWith = "Created with Quiltorama";
constexpr int kCreatedWithLength = static_cast<int>(kCreatedWith.size());
// Every signature the view sends is recomputed with this consumer secret, so the tests pass only
// if the view signs with exactly this value.
constexpr const char* kConsumerSecret = "Xh8Af0RbUi0Tz7Gs2Nr9Fs8An3Qk0Mf3Eh5Oe4P";

// One image host's leg of a post: what the fake must answer at which path, and how the upload form
// must look.
struct HostRoad {
  const char* host;
  const char* path;
  std::string reply;  // with the address http://img.example/q1
  // The non-file form fields, in the order the upload must list them; the photo comes after them
  // as one extra part.
  std::vector<std::string> fieldNames;
  // Name of the final multipart part, which carries the JPEG.
  const char* photoField;
};

// Kept in the picker's row order (row 0 mobypicture, row 2 yfrog), so choose(i) selects kRoads[i]
// and a case's hostRow indexes both.
const std::vector<HostRoad> kRoads = {
    {"mobypicture",
     "/",
     "<rsp><media><url>http://img.example/q1</url></media></rsp>",
     {"u", "p", "s", "k", "d", "format"},
     "i"},
    {"twitpic",
     "/1/upload.xml",
     "<image><url>http://img.example/q1</url></image>",
     {"key", "consumer_token", "consumer_secret", "oauth_token", "oauth_secret", "message"},
     "media"},
    {"yfrog",
     "/api/upload",
     "<rsp stat=\"ok\"><mediaurl>http://img.example/q1</mediaurl></rsp>",
     {"username", "password", "message"},
     "media"},
};

// Each test gets a fresh view over a scratch account database, with every API host pointed at the
// loopback fake, so no request leaves the machine.
struct TwitterView : share_test::HeadlessShareScreen {
  // Accumulates every request across a test's iterations, which is why the loops record a `before`
  // count and look only at what came after it.
  share_fakes::FakeService fake;
  std::string database;
  std::shared_ptr<Twitter> view;

  // The settings must point at the fake before makeView, because the view is built at the end of
  // SetUp.
  void SetUp() override {
    share_test::setOnline(true);
    for (const char* setting : {quilt::kTwitterAPIHostSetting, quilt::kMobyPictureAPIHostSetting,
                                quilt::kTwitpicAPIHostSetting, quilt::kYfrogAPIHostSetting})
      core::UserDefaults::standard().set(setting, core::Value(fake.baseURL()));
    // The file is deleted first so rows stored by an earlier test are never loaded as a login.
    database = share_test::scratchRoot() + "/twitter.sqlite";
    std::filesystem::remove(database);
    // The view reads and writes an uploadsite table with three columns (site, key, secret), and
    // this creates it empty.
    quilt::AccountStore(database).query("create table uploadsite (site, key, secret)");
    makeView();
  }
  // The host settings are removed before the base TearDown, so later tests fall back to whatever
  // the defaults hold.
  void TearDown() override {
    for (const char* setting : {quilt::kTwitterAPIHostSetting, quilt::kMobyPictureAPIHostSetting,
                                quilt::kTwitpicAPIHostSetting, quilt::kYfrogAPIHostSetting})
      core::UserDefaults::standard().remove(setting);
    HeadlessShareScreen::TearDown();
  }
  // Rebuilds the view over the same database, so it loads whatever rows earlier steps stored; the
  // loops rely on this to start each case afresh.
  void makeView() { placeServiceView(view, database); }
  void fill(const std::string& caption = "Our quilt") {
    view->textField("user")->setText(kUser);
    view->textField("password")->setText(kPassword);
    setCaption(caption);
  }
  // The caption is emptied and then typed in through insertText while it has the focus. The
  // counter assertions read the label right after this, so they depend on this path updating it.
  void setCaption(const std::string& caption) {
    const auto view = this->view->textView("caption");
    view->setText("");
    view->becomeFirstResponder();
    view->insertText(caption);
  }
  // The default reply carries a token and a token secret; the status signature is later checked
  // with sec-7, and twitpic's form with both.
  void routeSignIn(const std::string& reply = "oauth_token=tok-7&oauth_token_secret=sec-7&screen_name=q") {
    fake.onPath(kSignIn, CannedReply::text(200, reply));
  }
  // Returns the alert shown as "title|message", or "" when the post went through without one.
  std::string send() { return sendAndAwaitAlert(*view); }
  // The host clock is advanced 0.6 s after the tap so the picker exists and can be read before the
  // test continues.
  void openPicker() {
    view->rowButton("host")->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    host.advance(0.6);
  }
  // The tap lands at the cell's centre in window coordinates, so it goes through the host's hit
  // testing rather than calling the picker directly.
  void tapRow(int row) {
    const auto cell = view->picker()->tableView()->cellForRowAtIndexPath({0, row});
    ASSERT_TRUE(cell);
    host.tap(cell->convertRectToView(cell->bounds(), nullptr).center());
    host.advance(0.6);
  }
  void tapCancel() {
    const auto left = view->picker()->navigationBar()->leftView();
    ASSERT_TRUE(left);
    host.tap(left->convertRectToView(left->bounds(), nullptr).center());
    host.advance(0.6);
  }
  // ASSERT inside a helper only returns from the helper, which is why tests that need it follow
  // with their own checks.
  void choose(int row) {
    openPicker();
    ASSERT_TRUE(view->picker());
    tapRow(row);
  }
  // Opens a fresh store on each call, so it sees exactly what the view has committed to the file.
  std::vector<quilt::AccountStore::SiteRow> rows(const std::string& site) const {
    return quilt::AccountStore(database).uploadSiteRows(site);
  }
};

// The counter shows 140 minus the host's reserve minus the caption's UTF-16 length.
TEST_F(TwitterView, TheCounterCountsUTF16UnitsAgainstTheHostsReserve) {
  EXPECT_EQ(view->imageHost(), "twitpic");
  EXPECT_EQ(view->textView("caption")->text(), kCreatedWith);
  // twitpic's reserve is 26 and the default caption is 23 units long, so the label reads 140 - 26
  // - 23 = 91.
  EXPECT_EQ(view->textLimitLabel()->text(), std::to_string(140 - 26 - kCreatedWithLength));
  view->clearCaptionButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  // With the caption cleared only the reserve is left: 140 - 26 = 114, which is the room every
  // case below counts against.
  EXPECT_EQ(view->textLimitLabel()->text(), "114");

  const gfx::Color grey = gfx::Color::fromRGB255(0x62, 0x62, 0x62),
                   orange = gfx::Color::fromRGB255(0x96, 0x4B, 0x00),
                   red = gfx::Color::fromRGB255(0xBE, 0, 0);
  struct Case {
    std::string caption;
    std::string shown;
    gfx::Color colour;
    bool sendable;
  };
  const std::string emoji = "\xf0\x9f\xa7\xb5";  // one character, two UTF-16 units
  const std::string hangul = "\xea\xb0\x80";     // one character, one unit
  // With 114 units of room: 94 'a' leave 20 (grey), 95 leave 19 (orange), 104 leave 10 (orange),
  // 105 leave 9 (red), 114 leave 0 (red but sendable), and 115 go to -1, which disables Send.
  const std::vector<Case> cases = {
      {std::string(94, 'a'), "20", grey, true},
      {std::string(95, 'a'), "19", orange, true},
      {std::string(104, 'a'), "10", orange, true},
      {std::string(105, 'a'), "9", red, true},
      {std::string(114, 'a'), "0", red, true},
      {std::string(115, 'a'), "-1", red, false},
      {[&] {
         // 57 emoji of two UTF-16 units each make 114 units, exactly the room, even though the
         // string is 228 bytes long.
         std::string s;
         for (int i = 0; i < 57; ++i) s += emoji;
         return s;
       }(),
       "0", red, true},
      {[&] {
         std::string s;
         for (int i = 0; i < 57; ++i) s += emoji;
         return s + "a";
       }(),
       "-1", red, false},
      {[&] {
         // 114 Hangul characters are 342 bytes in UTF-8 but only 114 units, so a byte count would
         // wrongly report the caption as over.
         std::string s;
         for (int i = 0; i < 114; ++i) s += hangul;
         return s;
       }(),
       "0", red, true},
  };
  // The failure message prints the byte size or the shown value, which tells apart cases that
  // share a display.
  for (const Case& c : cases) {
    setCaption(c.caption);
    EXPECT_EQ(view->textLimitLabel()->text(), c.shown) << c.caption.size();
    EXPECT_EQ(view->textLimitLabel()->textColor(), c.colour) << c.shown;
    EXPECT_EQ(view->sendButton()->isEnabled(), c.sendable) << c.shown;
  }
}

TEST_F(TwitterView, ThePickerChangesTheHostAndTheReserve) {
  view->clearCaptionButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  // -1 means no row is checked yet; the host shown then is the default twitpic.
  EXPECT_EQ(view->markedImageHost(), -1);
  openPicker();
  auto picker = view->picker();
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->navigationBar()->topItem()->title(), localizedText("CHOOSE_POST"));
  EXPECT_EQ(picker->navigationBar()->topItem()->leftBarButtonItem()->title(), localizedText("CANCEL"));
  // The picker is expected at x 0 and with 63-point rows, as the view lays it out.
  EXPECT_EQ(picker->view()->frame().origin.x, 0);
  EXPECT_EQ(picker->tableView()->rowHeight(), 63);
  ASSERT_EQ(picker->rows().size(), 3u);
  for (const auto& row : picker->rows()) EXPECT_FALSE(row.checked) << row.text;
  EXPECT_EQ(picker->rows()[2].rowImage, "yfrog.png");
  // Cancel: label, counter and mark stay.
  tapCancel();
  EXPECT_FALSE(view->picker());
  EXPECT_EQ(view->imageHost(), "twitpic");
  EXPECT_EQ(view->textLimitLabel()->text(), "114");
  EXPECT_EQ(view->markedImageHost(), -1);
  EXPECT_TRUE(view->textView("caption")->isFirstResponder());

  // yfrog: the reserve goes from 26 to 24 before any post; the mark follows into the next opening.
  choose(2);
  EXPECT_FALSE(view->picker());
  EXPECT_EQ(view->imageHost(), "yfrog");
  EXPECT_EQ(view->textLimitLabel()->text(), "116");
  EXPECT_EQ(view->markedImageHost(), 2);
  EXPECT_TRUE(view->textView("caption")->isFirstResponder());
  // Reopening checks that the mark set by choosing yfrog (row 2) carries into the next picker.
  openPicker();
  ASSERT_TRUE(view->picker());
  EXPECT_TRUE(view->picker()->rows()[2].checked);
  // mobypicture's reserve is 22, so the room becomes 140 - 22 = 118.
  tapRow(0);
  EXPECT_EQ(view->imageHost(), "mobypicture");
  EXPECT_EQ(view->textLimitLabel()->text(), "118");
  // Changing the host sends nothing; all of this happens before any post.
  EXPECT_TRUE(fake.requests().empty());
}

// A person taps into the user name, types, then taps into the password: the password keeps the focus and
// the keyboard (the fields' edits move nothing and take nothing away), and what is typed lands there.
TEST_F(TwitterView, TappingFromFieldToFieldKeepsTheFocusWhereItWent) {
  // Each tap goes through the host at the field's centre, followed by a second of clock, so focus
  // moves the way a finger would move it.
  const auto tapInto = [&](const char* name) {
    const auto field = view->textField(name);
    host.tap(field->convertRectToView(field->bounds(), nullptr).center());
    host.advance(1);
    return field;
  };
  const auto user = tapInto("user");
  ASSERT_TRUE(user->isFirstResponder());
  host.typeText(kUser);
  const auto password = tapInto("password");
  EXPECT_TRUE(password->isFirstResponder());
  EXPECT_FALSE(user->isFirstResponder());
  host.typeText("typed");
  EXPECT_EQ(password->text(), "typed");
  EXPECT_EQ(user->text(), kUser);
  // The view is expected to stay at y 0 while fields take the focus.
  EXPECT_EQ(view->frame().origin.y, 0);
  // Back into the caption, and the close of the keyboard by the view itself still resigns everything.
  view->showKeyboard(true);
  EXPECT_TRUE(view->textView("caption")->isFirstResponder());
  view->showKeyboard(false);
  EXPECT_FALSE(view->textView("caption")->isFirstResponder());
}

// Each case rewrites the uploadsite rows and rebuilds the view, which must fill the login, host
// and counter from them.
TEST_F(TwitterView, TheStoredLoginAndHostAreLoaded) {
  struct Case {
    std::string name;
    std::vector<std::vector<std::optional<std::string>>> rows;  // site, key, secret
    std::string user, password, host;
    // mark is the picker row expected to be checked, and -1 means none.
    int mark;
    // Whether a twitter row was present at all, even one whose password could not be used.
    bool rowFound;
  };
  // The password is enciphered the same way the view stores it, so the test can check the view
  // deciphers it back.
  const std::string enciphered = quilt::encipherStoredValue("st ored|pw");
  // Expectations shown here: a host with no picker row leaves twitpic with its row 1 marked; a
  // twitter row with a NULL or undecipherable secret fills neither field but still counts as
  // found; with several rows, the user comes from the last twitter row, the password stays from
  // the earlier row that deciphers, and the host comes from the last social row.
  const std::vector<Case> cases = {
      {"nothing stored", {}, "", "", "twitpic", -1, false},
      {"login and host",
       {{"twitter", "maker", enciphered}, {"social", "thirdparty", "yfrog"}},
       "maker",
       "st ored|pw",
       "yfrog",
       2,
       true},
      {"a retired host", {{"social", "thirdparty", "tweetphoto"}}, "", "", "twitpic", 1, false},
      {"no secret", {{"twitter", "maker", std::nullopt}}, "", "", "twitpic", -1, true},
      {"a secret that does not decipher",
       {{"twitter", "maker", "bm90IGNpcGhlcg=="}},
       "",
       "",
       "twitpic",
       -1,
       true},
      {"the last rows win",
       {{"twitter", "first", enciphered},
        {"twitter", "second", std::nullopt},
        {"social", "thirdparty", "yfrog"},
        {"social", "thirdparty", "mobypicture"}},
       "second",
       "st ored|pw",
       "mobypicture",
       0,
       true},
  };
  for (const Case& c : cases) {
    const quilt::AccountStore store(database);
    // All rows for both sites are removed before each case, because the same database serves every
    // case.
    store.removeUploadSite("twitter");
    store.removeUploadSite("social");
    for (const auto& row : c.rows) {
      // A missing value is written as SQL NULL rather than an empty string, so the "no secret"
      // case really stores no secret.
      const auto quoted = [](const std::optional<std::string>& v) {
        return v ? "'" + *v + "'" : std::string("NULL");
      };
      ASSERT_TRUE(store.query("insert into uploadsite values (" + quoted(row[0]) + ", " + quoted(row[1]) +
                              ", " + quoted(row[2]) + ")"));
    }
    makeView();
    EXPECT_EQ(view->textField("user")->text(), c.user) << c.name;
    EXPECT_EQ(view->textField("password")->text(), c.password) << c.name;
    EXPECT_EQ(view->imageHost(), c.host) << c.name;
    EXPECT_EQ(view->markedImageHost(), c.mark) << c.name;
    EXPECT_EQ(view->hadStoredLogin(), c.rowFound) << c.name;
    // The counter must follow the loaded host's reserve, with the default caption still in place.
    EXPECT_EQ(view->textLimitLabel()->text(),
              std::to_string(140 - quilt::imageHostReserve(c.host) - kCreatedWithLength))
        << c.name;
  }
}

// The case order shows the order of the checks: an empty user name is reported even while offline,
// so it is checked before the connection; the connection is reported only once both fields are
// filled.
TEST_F(TwitterView, TheChecksComeFirstAndCloseSaysNo) {
  struct Case {
    std::string emptied;
    bool online;
    std::string alert;
  };
  const std::vector<Case> cases = {
      {"user", false, localizedText("ERROR") + "|" + localizedText("ENTER_USERNAME")},
      {"password", true, localizedText("ERROR") + "|" + localizedText("ENTER_PASSWORD")},
      {"", false,
       localizedText("ERROR_INTERNET_CONNECTION_CHECK_TITLE") + "|" +
           localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG")},
  };
  for (const Case& c : cases) {
    share_test::setOnline(c.online);
    // fill() retypes both fields every round, so a field emptied in one case does not carry into
    // the next.
    fill();
    if (!c.emptied.empty()) view->textField(c.emptied)->setText("");
    EXPECT_EQ(send(), c.alert) << c.emptied;
    EXPECT_FALSE(view->progressHUD()) << c.emptied;
  }
  share_test::setOnline(true);
  // Without a photo the view refuses with NO_PHOTO_MSG, even when the rest is valid and the device
  // is online.
  view->setPhoto(nullptr);
  fill();
  EXPECT_EQ(send(), localizedText("ERROR") + "|" + localizedText("NO_PHOTO_MSG"));
  // None of the refusals above may reach the network.
  EXPECT_TRUE(fake.requests().empty());
  // Closing without a post reports a single false result and leaves no stored login.
  view->closeButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  EXPECT_EQ(recorder->results, std::vector<bool>{false});
  EXPECT_TRUE(rows("twitter").empty());
}

// For each host, the three requests are read back from the fake: their order, the multipart form,
// the signed sign-in, and the signed status.
TEST_F(TwitterView, EachHostCarriesThePhotoAndTheStatusLinksToIt) {
  for (size_t i = 0; i < kRoads.size(); ++i) {
    const HostRoad& road = kRoads[i];
    SCOPED_TRACE(road.host);
    // The fake keeps requests from earlier hosts, so only those after this count belong to this
    // road.
    const size_t before = fake.requests().size();
    // The host's reply carries the image address that must end up in the status text.
    fake.onPath(road.path, CannedReply::text(200, road.reply, "text/xml"));
    routeSignIn();
    fake.onPath(kStatus, CannedReply::text(200, "<status><id>77</id><text>t</text></status>", "text/xml"));
    recorder->results.clear();
    makeView();
    // The view is rebuilt, so stored rows from the previous host are loaded, and then the picker
    // selects this road's host.
    choose(static_cast<int>(i));
    // The caption holds "&", ":" and "%", which must survive both multipart encoding and the
    // OAuth-signed form.
    fill("Our quilt & more: 100%");
    EXPECT_EQ(send(), "");
    EXPECT_EQ(recorder->results, std::vector<bool>{true});

    // Exactly three requests per post: one upload, one sign-in, one status.
    const std::vector<share_fakes::RecordedRequest> sent(fake.requests().begin() + before,
                                                         fake.requests().end());
    ASSERT_EQ(sent.size(), 3u);
    // Twitpic wants the token in its form, so the sign-in goes first there.
    const bool signInFirst = std::string(road.host) == "twitpic";
    const auto& upload = sent[signInFirst ? 1 : 0];
    const auto& signIn = sent[signInFirst ? 0 : 1];
    const auto& status = sent[2];

    EXPECT_EQ(upload.path, road.path);
    EXPECT_EQ(upload.header("Content-Type"), "multipart/form-data; boundary=Larkstone_Boundary");
    // The body is parsed by an independent multipart reader rather than by the code that wrote it.
    const auto read = share_test::readMultipartWithPython(*upload.header("Content-Type"), upload.body);
    ASSERT_TRUE(read);
    const auto& parts = *read->find("parts")->asArray();
    // The named fields come first, in road order, and the photo is the single part after them.
    ASSERT_EQ(parts.size(), road.fieldNames.size() + 1);
    std::map<std::string, std::string> fields;
    for (size_t p = 0; p < road.fieldNames.size(); ++p) {
      EXPECT_EQ(share_test::textOf(parts[p], "name"), road.fieldNames[p]);
      fields[road.fieldNames[p]] = share_test::textOf(parts[p], "text");
    }
    // The photo must be marked by the reader as JPEG data, not just labelled with the JPEG content
    // type.
    const auto& photo = parts.back();
    EXPECT_EQ(share_test::textOf(photo, "name"), road.photoField);
    EXPECT_EQ(share_test::textOf(photo, "fileName"), "larkstone.jpg");
    EXPECT_EQ(share_test::textOf(photo, "contentType"), "image/jpeg");
    EXPECT_EQ(photo.find("jpeg")->asBool(), true);
    // mobypicture takes the plain login; twitpic takes the consumer pair and the token from the
    // sign-in that preceded it; yfrog takes the plain login.
    if (std::string(road.host) == "mobypicture") {
      EXPECT_EQ(fields["u"], kUser);
      EXPECT_EQ(fields["p"], kPassword);
      EXPECT_EQ(fields["s"], "none");
      EXPECT_EQ(fields["k"], "pR3tWq8Mz5LkD2Hx");
      EXPECT_EQ(fields["d"], "Our quilt & more: 100%");
      EXPECT_EQ(fields["format"], "xml");
    } else if (signInFirst) {
      EXPECT_EQ(fields["key"], "7c2e91fa04b83d56e1a9c07f4b2d68e3");
      EXPECT_EQ(fields["consumer_token"], "Qm1jLe3yUb5ZvB5fNs7qJc");
      EXPECT_EQ(fields["consumer_secret"], kConsumerSecret);
      EXPECT_EQ(fields["oauth_token"], "tok-7");
      EXPECT_EQ(fields["oauth_secret"], "sec-7");
      EXPECT_EQ(fields["message"], "Our quilt & more: 100%");
    } else {
      EXPECT_EQ(fields["username"], kUser);
      EXPECT_EQ(fields["password"], kPassword);
      EXPECT_EQ(fields["message"], "Our quilt & more: 100%");
    }

    // The sign-in: the login in the body only, signed by the consumer.
    EXPECT_EQ(signIn.method, "POST");
    EXPECT_EQ(signIn.target, kSignIn);
    EXPECT_TRUE(signIn.query.empty());
    // The login travels only in the form body; the query is checked empty above.
    const auto signInFields = signIn.formFields();
    EXPECT_EQ(share_fakes::formField(signInFields, "x_auth_password"), kPassword);
    EXPECT_EQ(share_fakes::formField(signInFields, "x_auth_username"), kUser);
    EXPECT_EQ(share_fakes::formField(signInFields, "x_auth_mode"), "client_auth");
    // The sign-in carries no oauth_token, and its signature is recomputed with the consumer secret
    // and an empty token secret.
    const auto signInHeader = share_fakes::parseOAuthAuthorization(*signIn.header("Authorization"));
    ASSERT_TRUE(signInHeader);
    EXPECT_FALSE(signInHeader->find("oauth_token"));
    EXPECT_TRUE(share_fakes::oauthSignatureMatches(*signInHeader, "POST", fake.url(kSignIn), signInFields,
                                                   kConsumerSecret, ""));

    // The status: caption, one blank and the address, signed with the token.
    EXPECT_EQ(status.path, kStatus);
    const auto statusFields = status.formFields();
    // The status is the caption, one blank, then the address from the host's reply.
    EXPECT_EQ(share_fakes::formField(statusFields, "status"), "Our quilt & more: 100% http://img.example/q1");
    // The status is signed with the token from the sign-in reply, and sec-7 is the token secret
    // used in the recomputation.
    const auto statusHeader = share_fakes::parseOAuthAuthorization(*status.header("Authorization"));
    ASSERT_TRUE(statusHeader);
    EXPECT_EQ(*statusHeader->find("oauth_token"), "tok-7");
    EXPECT_TRUE(share_fakes::oauthSignatureMatches(*statusHeader, "POST", fake.url(kStatus), statusFields,
                                                   kConsumerSecret, "sec-7"));

    // Stored after the success: one row each, the password enciphered.
    const auto login = rows("twitter");
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0].key, kUser);
    // The stored secret must differ from the typed password yet decipher back to it.
    EXPECT_NE(login[0].secret, kPassword);
    EXPECT_EQ(quilt::decipherStoredValue(login[0].secret), kPassword);
    const auto social = rows("social");
    ASSERT_EQ(social.size(), 1u);
    EXPECT_EQ(social[0].key, "thirdparty");
    EXPECT_EQ(social[0].secret, road.host);
  }
}

// Every failure ends in an alert, leaves Send and Close enabled, records no result and stores
// nothing; `paths` shows how far the post got before it stopped.
TEST_F(TwitterView, EachOutcomeHasItsAlertAndStoresNothing) {
  const std::string loginError =
      localizedText("ERROR_LOGIN_ERROR_TITLE") + "|" + localizedText("ERROR_LOGIN_ERROR_MSG");
  struct Case {
    std::string name;
    int hostRow;
    std::string hostReply, signInReply, statusReply;
    std::string alert;
    std::vector<std::string> paths;  // what reached the fake, in order
    // Only the cases that list them change these statuses; every other reply comes with 200.
    int hostStatus = 200, signInStatus = 200, statusStatus = 200;
  };
  const HostRoad& moby = kRoads[0];
  const HostRoad& twitpic = kRoads[1];
  const HostRoad& yfrog = kRoads[2];
  // A good sign-in reply carries both a token and a token secret.
  const std::string good = "oauth_token=t&oauth_token_secret=s";
  // The "duplicate" error text maps to ERROR_SHORT_TIME_MSG and any other status error to the
  // upload failure. A sign-in without a token secret, or a host reply without an address, gives
  // the login alert. twitpic signs in before uploading, so a bad login sends it nothing, while
  // mobypicture and yfrog have already uploaded.
  const std::vector<Case> cases = {
      {"duplicate",
       1,
       twitpic.reply,
       good,
       "<hash><id>1</id><error>Status is a duplicate.</error></hash>",
       localizedText("ERROR") + "|" + localizedText("ERROR_SHORT_TIME_MSG"),
       {kSignIn, twitpic.path, kStatus}},
      {"another error",
       1,
       twitpic.reply,
       good,
       "<hash><id>1</id><error>Over capacity</error></hash>",
       localizedText("ERROR_FAIL") + "|" + localizedText("ERROR_UPLOAD_FAIL_MSG"),
       {kSignIn, twitpic.path, kStatus}},
      {"no id",
       2,
       yfrog.reply,
       good,
       "<hash><error>Could not authenticate you.</error></hash>",
       localizedText("ERROR_FAIL") + "|" + localizedText("ERROR_UPLOAD_FAIL_MSG"),
       {yfrog.path, kSignIn, kStatus}},
      {"wrong password, twitpic gets nothing",
       1,
       twitpic.reply,
       "Invalid user name or password",
       "",
       loginError,
       {kSignIn}},
      {"wrong password, mobypicture has the photo",
       0,
       moby.reply,
       "oauth_token=only",
       "",
       loginError,
       {moby.path, kSignIn}},
      {"wrong password, yfrog has the photo", 2, yfrog.reply, "", "", loginError, {yfrog.path, kSignIn}},
      {"mobypicture gives no address", 0, "<rsp><err code=\"2\"/></rsp>", good, "", loginError, {moby.path}},
      {"yfrog gives no address", 2, "<rsp stat=\"fail\"/>", good, "", loginError, {yfrog.path}},
      {"twitpic gives no address", 1, "<error>bad</error>", good, "", loginError, {kSignIn, twitpic.path}},
      // A reply with an error status is no success, whatever it holds.
      {"the sign-in refused with pairs",
       1,
       twitpic.reply,
       "oauth_problem=signature_invalid&oauth_problem_advice=retry",
       "<status><id>77</id></status>",
       loginError,
       {kSignIn},
       200,
       401},
      {"the host's error page names an address",
       2,
       yfrog.reply,
       good,
       "<status><id>77</id></status>",
       loginError,
       {yfrog.path},
       500},
      {"the status's error page holds an id",
       1,
       twitpic.reply,
       good,
       "<status><id>77</id></status>",
       localizedText("ERROR_FAIL") + "|" + localizedText("ERROR_UPLOAD_FAIL_MSG"),
       {kSignIn, twitpic.path, kStatus},
       200,
       200,
       503},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fake keeps every request, so this marks where this case's requests begin.
    const size_t before = fake.requests().size();
    fake.onPath(kRoads[c.hostRow].path, CannedReply::text(c.hostStatus, c.hostReply, "text/xml"));
    fake.onPath(kSignIn, CannedReply::text(c.signInStatus, c.signInReply));
    fake.onPath(kStatus, CannedReply::text(c.statusStatus, c.statusReply, "text/xml"));
    // Rebuilt for each case so a previous failure's state cannot change this one.
    makeView();
    choose(c.hostRow);
    fill();
    EXPECT_EQ(send(), c.alert);
    std::vector<std::string> paths;
    // Only paths are compared here; bodies are checked in the other tests.
    for (size_t i = before; i < fake.requests().size(); ++i) paths.push_back(fake.requests()[i].path);
    EXPECT_EQ(paths, c.paths);
    // After a failure both buttons must be usable again, so the person can retry or leave.
    EXPECT_TRUE(view->sendButton()->isEnabled());
    EXPECT_TRUE(view->closeButton()->isEnabled());
  }
  // Checked once after all cases: no case produced a result or stored a row.
  EXPECT_TRUE(recorder->results.empty());
  EXPECT_TRUE(rows("twitter").empty());
  EXPECT_TRUE(rows("social").empty());
}

// Each of the post's three calls (the image host's upload, the sign-in, the status) against the replies
// that are no answer of success though the exchange went well: none is a post, and nothing is stored.
TEST_F(TwitterView, APostCountsOnlyOnEachServicesAnswerOfSuccess) {
  // Runs everything on yfrog, whose upload goes first, so each of the three calls can be made to
  // misbehave in turn.
  const HostRoad& yfrog = kRoads[2];
  const std::string loginError =
      localizedText("ERROR_LOGIN_ERROR_TITLE") + "|" + localizedText("ERROR_LOGIN_ERROR_MSG");
  // These three replies are the ones that make a whole post succeed, and they are reset before
  // each entry.
  const CannedReply uploaded = CannedReply::text(200, yfrog.reply, "text/xml");
  const CannedReply signedIn =
      CannedReply::text(200, "oauth_token=tok-7&oauth_token_secret=sec-7&screen_name=q");
  const CannedReply posted =
      CannedReply::text(200, "<status><id>77</id><text>Our quilt</text></status>", "text/xml");
  // success and refusal feed the shared table of false successes for one call, and `more` adds
  // replies that only this call can get wrong.
  struct Step {
    const char* path;
    CannedReply success, refusal;
    // The sign-in adds these because its reply is form pairs, and pairs that hold no usable token
    // and secret must also count as a refusal.
    std::vector<share_fakes::FalseSuccess> more;
    std::string alert;
  };
  // Failures at the upload and the sign-in give the login alert; a failure at the status gives the
  // upload failure.
  const std::vector<Step> steps = {
      {yfrog.path,
       uploaded,
       CannedReply::text(401, R"(<rsp stat="fail"><err code="1001"/></rsp>)", "text/xml"),
       {},
       loginError},
      {kSignIn,
       signedIn,
       CannedReply::text(401, "Invalid user name or password"),
       // Two pairs that are no token: the refusal of a provider.
       {{"a refusal of two pairs",
         CannedReply::text(200, "error=invalid_request&error_description=no+token")},
        {"the token without its secret", CannedReply::text(200, "oauth_token=tok-7&oauth_token_secret=")}},
       loginError},
      {kStatus,
       posted,
       CannedReply::text(401, "<hash><error>Could not authenticate you.</error></hash>", "text/xml"),
       {},
       localizedText("ERROR_FAIL") + "|" + localizedText("ERROR_UPLOAD_FAIL_MSG")},
  };
  for (const Step& step : steps) {
    // Built from this step's success and refusal, then extended with the step's own entries.
    auto table = share_fakes::falseSuccesses(fake, step.success, step.refusal);
    table.insert(table.end(), step.more.begin(), step.more.end());
    for (const auto& each : table) {
      SCOPED_TRACE(std::string(step.path) + ": " + each.name);
      // All three paths are re-routed each time and only the step's path is then overridden, so
      // exactly one call misbehaves and no entry carries into the next.
      fake.onPath(yfrog.path, uploaded);
      fake.onPath(kSignIn, signedIn);
      fake.onPath(kStatus, posted);
      fake.onPath(step.path, each.reply);
      makeView();
      choose(2);
      fill();
      EXPECT_EQ(send(), step.alert);
      EXPECT_TRUE(recorder->results.empty());
      EXPECT_TRUE(rows("twitter").empty());
      EXPECT_TRUE(rows("social").empty());
    }
  }
  // After the loop, the same three replies must still make a complete post. This shows that the
  // failures above came from the overridden reply alone.
  fake.onPath(yfrog.path, uploaded);
  fake.onPath(kSignIn, signedIn);
  fake.onPath(kStatus, posted);
  makeView();
  choose(2);
  fill();
  EXPECT_EQ(send(), "");
  EXPECT_EQ(recorder->results, std::vector<bool>{true});
  EXPECT_EQ(rows("twitter").size(), 1u);
}

// A post that signs in and then fails at the status runs the logging of every step, and none of
// the login or token values may appear in it.
TEST_F(TwitterView, NeitherPasswordNorTokenReachesTheLog) {
  // No host is chosen, so the view uses its default twitpic, which signs in before uploading and
  // so fetches the token.
  fake.onPath(kRoads[1].path, CannedReply::text(200, kRoads[1].reply, "text/xml"));
  routeSignIn("oauth_token=tok-secret-1&oauth_token_secret=sec-secret-2");
  // The error reply makes the status fail after the token has been used to sign it.
  fake.onPath(kStatus, CannedReply::text(200, "<hash><id>1</id><error>nope</error></hash>", "text/xml"));
  share_test::CapturedLog log;
  fill();
  EXPECT_EQ(send(), localizedText("ERROR_FAIL") + "|" + localizedText("ERROR_UPLOAD_FAIL_MSG"));
  const std::string logged = log.stop();
  // Each value is searched for whole in the captured text.
  for (const std::string& secret : {kPassword, std::string("tok-secret-1"), std::string("sec-secret-2")})
    EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
}

// The service's own escaping of the sign-in (kept here only to show why the view signs as RFC 5849 says):
// the reserved characters escaped once and a blank made "+", with "%" and "|" left as they are, the values
// escaped twice in the base string, and the login in the address.
std::string servicesOwnEscaping(std::string text) {
  // "%" is absent from the table, so a second pass never escapes the first pass's escapes. The
  // blank comes last, so the "+" it produces is not turned into "%2B".
  static const std::pair<const char*, const char*> kEscapes[] = {
      {";", "%3B"}, {"/", "%2F"}, {"?", "%3F"}, {":", "%3A"}, {"@", "%40"}, {"&", "%26"}, {"=", "%3D"},
      {"+", "%2B"}, {"$", "%24"}, {",", "%2C"}, {"[", "%5B"}, {"]", "%5D"}, {"#", "%23"}, {"!", "%21"},
      {"'", "%27"}, {"(", "%28"}, {")", "%29"}, {"*", "%2A"}, {" ", "+"}};
  // The search restarts after the inserted text, so a replacement is never scanned again. For
  // example, "a,b" becomes "a%2Cb" and "pa ss" becomes "pa+ss".
  for (const auto& [from, to] : kEscapes)
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + std::strlen(to)))
      text.replace(at, 1, to);
  return text;
}

// Builds a sign-in request shaped as the service escaped it: the login in the query, no body, and
// the signature over a base string escaped by servicesOwnEscaping.
share_fakes::RecordedRequest signInAsTheServiceEscapedIt(const std::string& signedURL,
                                                         const std::string& user,
                                                         const std::string& password) {
  // A fixed nonce with the current time; the provider checks the signature against the request as
  // built here.
  const std::string n = "f81d4fae-7dec-11d0-a765-00a0c91e6bf6", t = quilt::timestamp();
  const std::string u = servicesOwnEscaping(user), p = servicesOwnEscaping(password);
  // The parameters are listed in sorted order, and the login is escaped once before the whole
  // string is escaped again. Since "%" is never escaped, any reserved character in the login ends
  // up escaped only once in the base string.
  const std::string base =
      "POST&" + servicesOwnEscaping(signedURL) + "&" +
      servicesOwnEscaping("oauth_consumer_key=Qm1jLe3yUb5ZvB5fNs7qJc&oauth_nonce=" + n +
                          "&oauth_signature_method=HMAC-SHA1&oauth_timestamp=" + t +
                          "&oauth_version=1.0&x_auth_mode=client_auth&x_auth_password=" + p +
                          "&x_auth_username=" + u);
  share_fakes::RecordedRequest request;
  request.method = "POST";
  request.path = kSignIn;
  // The target carries the query, so the provider sees the login in the address it verifies
  // against.
  request.query = "x_auth_mode=client_auth&x_auth_password=" + p + "&x_auth_username=" + u;
  request.target = request.path + "?" + request.query;
  // The key is the consumer secret plus "&" with an empty token secret, and the signature itself
  // is escaped with the service's table before it goes into the header.
  request.headers = {
      {"Content-Type", "application/x-www-form-urlencoded"},
      {"Authorization", "OAuth oauth_nonce=\"" + n +
                            "\", oauth_signature_method=\"HMAC-SHA1\", oauth_timestamp=\"" + t +
                            "\", oauth_consumer_key=\"Qm1jLe3yUb5ZvB5fNs7qJc\", oauth_signature=\"" +
                            servicesOwnEscaping(quilt::signText(base, std::string(kConsumerSecret) + "&")) +
                            "\", oauth_version=\"1.0\""}};
  return request;
}

// Replaces the fake's canned sign-in and status replies with an OAuth provider that checks them,
// so a signing mistake fails the post rather than passing unnoticed.
struct TwitterWithProvider : TwitterView {
  share_test::OAuthProvider provider;
  // One entry per checked call, "sign-in ..." or "status ...", with "valid" or the provider's
  // reason.
  std::vector<std::string> verdicts;
  // The login the provider accepts; each test sets these before sending.
  std::string user, password;

  void SetUp() override {
    TwitterView::SetUp();
    // Skipped when the provider's library is missing; any other nonzero start fails the setup.
    const int started = provider.start();
    if (started == share_test::kProviderSkipped) GTEST_SKIP() << "oauthlib is not installed";
    ASSERT_EQ(started, 0);
    provider.addClient("Qm1jLe3yUb5ZvB5fNs7qJc", kConsumerSecret);
    // Secrets the provider issues end with this awkward text, so the status signature must escape
    // the token secret correctly to pass.
    provider.endSecretsWith(share_test::kAwkwardSecretEnding);
    // The sign-in answered by the provider, the status checked by it as a protected resource.
    fake.onPath(kSignIn, [this](const share_fakes::RecordedRequest& request) {
      // The provider is given the full address, query included, and the login currently held in
      // user and password.
      const auto answer = provider.xAuthAccessToken(request, fake.url(request.target), user, password);
      verdicts.push_back("sign-in " + (answer.verdict.valid ? "valid" : answer.verdict.reason));
      // A refused sign-in gets 401, which the view must treat as a failed login.
      return answer.verdict.valid ? CannedReply::text(200, answer.reply) : CannedReply::text(401, "refused");
    });
    fake.onPath(kStatus, [this](const share_fakes::RecordedRequest& request) {
      // The status is always answered with 200; only a valid signature gets an id, so a bad one
      // shows up as the view's upload failure alert.
      const auto verdict = provider.verifyResource(request, fake.url(request.target));
      verdicts.push_back("status " + (verdict.valid ? "valid" : verdict.reason));
      return CannedReply::text(
          200, verdict.valid ? "<status><id>5</id></status>" : "<hash><error>no</error></hash>", "text/xml");
    });
    // Every host's upload simply succeeds, so only the signed calls can fail.
    for (const HostRoad& road : kRoads)
      fake.onPath(road.path, CannedReply::text(200, road.reply, "text/xml"));
  }
};

TEST_F(TwitterWithProvider, TheSignInAndTheStatusPassWithAwkwardLoginsAndCaptions) {
  struct Case {
    std::string user, password, caption;
  };
  // Logins and captions with "@", blanks, "|", "+", "=", "&", "%", "~", non-ASCII letters, an
  // emoji and brackets, all of which must be escaped correctly to verify.
  const std::vector<Case> cases = {
      {"maker@example.org", "pa ss word", "Our quilt"},
      {"quilt maker", "pipe|line+plus", "100% cotton & more: a|b"},
      {"w\xc3\xb6rd", "k=v&x=y%20~", "\xf0\x9f\xa7\xb5 thread (1) [2] *3* 'q' \"d\" #tag"},
      {"plain", "plain", "plain"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.password);
    user = c.user;
    password = c.password;
    verdicts.clear();
    recorder->results.clear();
    makeView();
    // i % 3 cycles through the hosts, so the four cases use mobypicture, twitpic, yfrog, then
    // mobypicture again.
    choose(static_cast<int>(i % kRoads.size()));
    view->textField("user")->setText(c.user);
    view->textField("password")->setText(c.password);
    setCaption(c.caption);
    EXPECT_EQ(send(), "");
    // Exactly one sign-in and one status per post, and both verified.
    EXPECT_EQ(verdicts, (std::vector<std::string>{"sign-in valid", "status valid"}));
    EXPECT_EQ(recorder->results, std::vector<bool>{true});
  }
  // The provider is no pushover: a wrong password is refused and nothing is posted.
  password = "another";
  // The provider now expects "another" while fill() types kPassword, so the sign-in must be
  // refused.
  verdicts.clear();
  makeView();
  fill();
  EXPECT_EQ(send(), localizedText("ERROR_LOGIN_ERROR_TITLE") + "|" + localizedText("ERROR_LOGIN_ERROR_MSG"));
  // Nothing after the refused sign-in reaches the provider, and its reason is recorded.
  EXPECT_EQ(verdicts, (std::vector<std::string>{"sign-in wrong user name or password"}));
}

// Calls the provider directly with requests built by signInAsTheServiceEscapedIt, with no view
// involved; only a login without reserved characters verifies.
TEST_F(TwitterWithProvider, TheServicesOwnEscapingFailsWhereTheLoginHoldsReservedCharacters) {
  struct Case {
    std::string user, password;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"quiltmaker", "plain", true},
      {"maker@example.org", "plain", false},  // "%40" escaped once where the base string needs "%2540"
      {"quiltmaker", "pa ss", false},         // "+" in the address is a blank to the provider
      {"quiltmaker", "a,b", false},
  };
  for (const Case& c : cases) {
    user = c.user;
    password = c.password;
    // The request is signed for the address without the query, while the provider is given the
    // target with it.
    const auto request = signInAsTheServiceEscapedIt(fake.url(kSignIn), c.user, c.password);
    const auto answer = provider.xAuthAccessToken(request, fake.url(request.target), c.user, c.password);
    EXPECT_EQ(answer.verdict.valid, c.accepted)
        << c.user << " " << c.password << ": " << answer.verdict.reason;
  }
}

// The registry must build a Twitter view for the Twitter share target, and the fixture's view must
// have the layout the share screen expects.
TEST_F(TwitterView, TheShareScreenMakesItForItsButton) {
  quilt::ShareServiceRegistry registry;
  quilt::registerShareServices(registry);
  EXPECT_TRUE(std::dynamic_pointer_cast<Twitter>(
      registry.make(quilt::kShareTwitter, gfx::Rect(0, 0, 320, 480), database)));
  // Frames as the view lays them out at the size placeServiceView gives it.
  EXPECT_EQ(view->textField("password")->frame(), gfx::Rect(103, 244, 217, 30));
  EXPECT_EQ(view->textLimitLabel()->frame(), gfx::Rect(270, 65, 30, 20));
  EXPECT_EQ(view->clearCaptionButton()->frame().origin, (gfx::Point{275, 135}));
  EXPECT_EQ(view->captionLabel("host")->text(), localizedText("THIRDPARTY_TITLE"));
  // The share screen hands the keyboard over once the view has slid in: it goes to the caption.
  EXPECT_TRUE(view->needInitialKeyboardOpen());
  view->showKeyboard(true);
  EXPECT_TRUE(view->textView("caption")->isFirstResponder());
}

}  // namespace

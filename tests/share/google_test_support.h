// What the tests of the views signed in to Google share: the fake service standing in for the account
// service, the web albums and the blogs (their host settings pointed at it), its fixture replies, the
// alert a failed reply shows, and the list picker's rows tapped as a user would.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/localized_text.h"
#include "foundation/service_endpoints.h"
#include "platform/core/user_defaults.h"
#include "platform/ui/controls/table_view_cell.h"
#include "share/kit/alert_text.h"
#include "share/pickers/list_picker.h"
#include "tests/share/fakes/fake_service.h"
#include "tests/share/fakes/false_successes.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"

namespace share_test {

inline const char* const kClientLoginRoute = "/accounts/ClientLogin";

inline std::string googleFixture(const std::string& name) {
  std::ifstream file(std::string(QUILT_FIXTURE_DIR) + "/share/google/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  EXPECT_FALSE(text.str().empty()) << name;
  return text.str();
}

inline share_fakes::CannedReply signedInReply(const std::string& token) {
  return share_fakes::CannedReply::text(
      200, "SID=sid-" + token + "\nLSID=lsid-" + token + "\nAuth=" + token + "\n");
}

inline share_fakes::CannedReply atomReply(int status, const std::string& body) {
  return share_fakes::CannedReply::text(status, body, "application/atom+xml");
}

// What a failed upload or post shows for a reply: "ERROR" with the reply's own words as an alert shows
// them, or, for a reply without words, the failure the other services show.
inline std::string failedReplyAlert(const share_fakes::CannedReply& reply) {
  const bool wordless = reply.body.find_first_not_of(" \t\r\n") == std::string::npos;
  return quilt::localizedText("ERROR") + "|" +
         (wordless ? quilt::localizedText("ERROR_UPLOAD_FAIL_MSG") : quilt::readableAlertText(reply.body));
}

// The entry cut off right after its date: what the success test looks for is there, the rest is not.
inline share_fakes::CannedReply cutAfterDate(const share_fakes::CannedReply& entry) {
  share_fakes::CannedReply cut = entry;
  const size_t at = entry.body.find("</published>");
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) cut.body.resize(at + std::string("</published>").size());
  return cut;
}

struct GoogleServiceScreen : HeadlessShareScreen {
  share_fakes::FakeService fake;
  std::string database;

  void pointHostsAtFake() {
    auto& defaults = core::UserDefaults::standard();
    for (const char* key :
         {quilt::kGoogleAccountHostSetting, quilt::kPicasaHostSetting, quilt::kBloggerHostSetting})
      defaults.set(key, core::Value(fake.baseURL()));
  }
  void TearDown() override {
    auto& defaults = core::UserDefaults::standard();
    for (const char* key :
         {quilt::kGoogleAccountHostSetting, quilt::kPicasaHostSetting, quilt::kBloggerHostSetting})
      defaults.remove(key);
    HeadlessShareScreen::TearDown();
  }
  std::string freshDatabase(const std::string& name) {
    database = scratchRoot() + "/" + name + ".sqlite";
    std::filesystem::remove(database);
    return database;
  }
  // The picker over the view once its slide-in has ended (null when none opened).
  std::shared_ptr<quilt::ListPicker> pickerAfterSlide(const std::shared_ptr<quilt::ListPicker>& picker) {
    if (picker) host.advance(picker->style().slideSeconds + 0.05);
    return picker;
  }
  void tapRow(quilt::ListPicker& picker, int row) {
    const auto cell = picker.tableView()->cellForRowAtIndexPath({0, row});
    ASSERT_TRUE(cell);
    host.tap(cell->convertRectToView(cell->bounds(), nullptr).center());
    host.runPending();
  }
  void tapCancel(quilt::ListPicker& picker) {
    const auto left = picker.navigationBar()->leftView();
    ASSERT_TRUE(left);
    host.tap(left->convertRectToView(left->bounds(), nullptr).center());
    host.runPending();
  }
  std::string rowText(quilt::ListPicker& picker, int row, int tag) {
    const auto cell = picker.tableView()->cellForRowAtIndexPath({0, row});
    if (!cell) return "";
    const auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(tag));
    return label ? label->text() : "";
  }
  // Waits for the work under the overlay to end and the overlay to go.
  bool overlayGone(const quilt::ShareView& view) {
    return runBoth([&] { return !view.progressHUD(); }, 30);
  }
  // Sends from the view and waits for the failure: the alert it showed; no success mark, nothing finished.
  std::string sendAndAwaitFailure(const quilt::ShareView& view) {
    std::shared_ptr<quilt::MBProgressHUD> hud;
    const std::string alert = sendAndAwaitAlert(view, &hud);
    EXPECT_TRUE(hud);
    if (hud) {
      EXPECT_NE(hud->labelText(), quilt::localizedText("UPLOAD_COMPLETE"));
    }
    EXPECT_TRUE(recorder->results.empty());
    return alert;
  }
  std::string alertOf(const std::string& titleKey, const std::string& message) {
    return quilt::localizedText(titleKey) + "|" + message;
  }
};

}  // namespace share_test

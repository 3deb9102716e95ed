// How the share screen looks over the editor, compared with stored captures (tests/fixtures/share): the
// strip, the full grid and the page control, on the 480- and the 568-point phone, and the grid of the
// application before its services are built. QUILT_UPDATE_FIXTURES=1 writes them anew.
#include <gtest/gtest.h>

#include "tests/graphics/pixel_compare.h"
#include "tests/share/share_screen_test_support.h"

namespace share_test {
namespace {

testing::AssertionResult matchesScreen(host::HeadlessHost& host, const std::string& name) {
  host.advance(2);
  const std::string suffix = ui::Screen::main().bounds().height() == 568 ? "_568" : "_480";
  return matchesFixture(host.captureScreen(), "share/" + name + suffix);
}

TEST_F(ShareScreen, CaptureEveryService) {
  showButtons();
  EXPECT_TRUE(matchesScreen(*host, "share_screen"));
}

TEST_F(TallShareScreen, CaptureEveryService) {
  showButtons();
  EXPECT_TRUE(matchesScreen(*host, "share_screen"));
}

class ShareScreenBeforeServices : public ShareScreen {
 protected:
  std::shared_ptr<quilt::ShareServiceRegistry> services() override { return nullptr; }
};

TEST_F(ShareScreenBeforeServices, CaptureDeviceTargetsOnly) {
  showButtons();
  EXPECT_TRUE(matchesScreen(*host, "share_screen_device_targets"));
}

}  // namespace
}  // namespace share_test

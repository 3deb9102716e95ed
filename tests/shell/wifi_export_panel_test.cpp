// The Wi-Fi export panel as main() hands it to the share screen: the Wi-Fi library's panel over the frame,
// whose close reaches the share screen with the panel while the share screen holds it, and no one after.
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/headless/headless_host.h"
#include "shell/wifi_export_panel.h"
#include "tests/shell/shell_test_support.h"
#include "wifi/wifi_export_view.h"

namespace {

TEST(WiFiExportPanelTest, TheWiFiPanelOverTheFrameTellsItsCloseWhileItIsHeld) {
  host::HeadlessHost host{2, static_cast<double>(shell_test::screenHeight())};
  const quilt::ExportFiles files{{1024, 768},
                                 "/nowhere/Quiltorama_20130501093000.jpg",
                                 "/nowhere/Thumbnial.jpg",
                                 "/nowhere/Thumbnial2X.jpg"};
  std::vector<ui::View*> closed;
  auto panel = quilt::makeWiFiExportPanel({0, 480, 320, 480}, files,
                                          [&closed](ui::View& view) { closed.push_back(&view); });
  ASSERT_TRUE(panel);
  auto view = std::dynamic_pointer_cast<quilt::WIFIExportView>(panel->view());
  ASSERT_TRUE(view) << "not the Wi-Fi library's panel";
  EXPECT_EQ(view->frame(), gfx::Rect(0, 480, 320, 480));

  view->buttonClicked();  // the Close button's action
  EXPECT_EQ(closed, std::vector<ui::View*>{view.get()});

  // Once the share screen lets the panel go, a late close reaches no one.
  panel.reset();
  view->buttonClicked();
  EXPECT_EQ(closed.size(), 1u);
}

}  // namespace

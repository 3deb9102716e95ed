// Saved gallery works made on disk for the gallery tests: folders of Documents/local/gallery named by
// date and time, each with its image.png, thumb.png and meta.plist, and a gallery screen presented over a
// plain root on the headless phone.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/file_utilities.h"
#include "platform/core/files.h"
#include "platform/core/property_list.h"
#include "platform/core/run_loop.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image_codecs.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "shell/album_controller.h"
#include "tests/shell/shell_test_support.h"

namespace shell_test {

// The colour of work n's picture, so captures tell the works apart.
inline gfx::Color workColour(int n) {
  static const gfx::Color colours[] = {
      gfx::Color::fromRGB255(242, 102, 90), gfx::Color::fromRGB255(47, 167, 160),
      gfx::Color::fromRGB255(246, 196, 69), gfx::Color::fromRGB255(111, 183, 233),
      gfx::Color::fromRGB255(184, 138, 90)};
  return colours[n % 5];
}

// A picture of width x height pixels: the colour with a paper-white band across it.
inline std::vector<uint8_t> picturePNG(int width, int height, gfx::Color colour) {
  gfx::ImageContext drawing({static_cast<double>(width), static_cast<double>(height)}, 1);
  drawing.context().setFillColor(colour);
  drawing.context().fillRect({0, 0, static_cast<double>(width), static_cast<double>(height)});
  drawing.context().setFillColor(gfx::Color::fromRGB255(250, 247, 240));
  drawing.context().fillRect({0, height * 0.4, static_cast<double>(width), height * 0.2});
  auto png = gfx::encodePNG(*drawing.takeImage());
  EXPECT_TRUE(png.has_value());
  return png ? *png : std::vector<uint8_t>{};
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  ASSERT_TRUE(core::writeFileAtomically(path, bytes)) << path;
}

inline core::Dictionary workMeta(const std::string& title, int rate) {
  return core::Dictionary{{"theme", core::Value("MultiPhoto")}, {"type", core::Value("Stripe")},
                          {"pinking", core::Value("Wave")},     {"photos", core::Value(int64_t{4})},
                          {"quality", core::Value(true)},       {"date", core::Value("2013.05.01")},
                          {"rate", core::Value(int64_t{rate})}, {"title", core::Value(title)},
                          {"tutorial", core::Value(false)}};
}

inline void writeMeta(const std::string& folder, const core::Value& meta) {
  auto bytes = core::serializePropertyList(meta, core::PropertyListFormat::Xml);
  ASSERT_TRUE(bytes);
  writeBytes(folder + "/meta.plist", *bytes);
}

// The folder of saved work n (0 the oldest): its name sorts after every older one.
inline std::string workFolder(int n) {
  char name[64];
  std::snprintf(name, sizeof name, "2013-05-01 10:%02d:%02d +0000", n / 60, n % 60);
  return quilt::documentPath("local/gallery/") + name;
}

// Saved work n with every file; the picture is 260 x 200 pixels, its thumbnail 75 x 58.
inline std::string makeWork(int n, const std::string& title = "", int rate = 0) {
  const std::string folder = workFolder(n);
  std::filesystem::create_directories(folder);
  writeBytes(folder + "/image.png", picturePNG(260, 200, workColour(n)));
  writeBytes(folder + "/thumb.png", picturePNG(75, 58, workColour(n)));
  writeMeta(folder, core::Value(workMeta(title, rate)));
  return folder;
}

inline void makeWorks(int count) {
  for (int n = 0; n < count; ++n) makeWork(n, "Work " + std::to_string(n + 1), n % 6);
}

// What the gallery told the screen that opened it.
struct RecordingAlbumDelegate : quilt::AlbumControllerDelegate {
  void albumControllerDidClose(ui::ViewController&) override { ++closed; }
  void albumControllerDidDoneWithDirectoryGotoShare(ui::ViewController&, const std::string& directory,
                                                    bool gotoShare) override {
    chosenFolder = directory;
    chosenShare = gotoShare;
  }
  int closed = 0;
  std::string chosenFolder;
  bool chosenShare = false;
};

class GalleryTest : public testing::Test {
 protected:
  void SetUp() override { resetApplicationData(); }

  // A window with a plain root that presents the gallery, as the home screen does.
  // Without samples: the saved works only.
  static quilt::AlbumList savedWorksOnly() {
    quilt::AlbumList list = quilt::makeAlbumList();
    list.folders.resize(static_cast<size_t>(list.workCount()));
    list.tutorialCount = 0;
    return list;
  }
  void openGallery(bool settleAfter = true,
                   std::function<quilt::AlbumList()> listSource = quilt::makeAlbumList) {
    window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    host.advance(0.05);
    album = std::make_shared<quilt::AlbumController>(std::move(listSource));
    album->setDelegate(delegate);
    root->presentViewController(album, false);
    if (settleAfter) settle();
  }
  void settle() { host.advance(1.0); }
  // Scrolls to the page and taps it: its panel flips in.
  std::shared_ptr<quilt::AlbumPanelView> openPanel(int page) {
    album->scrollView()->setContentOffset({page * quilt::AlbumController::kPageWidth, 0});
    tapView(host, album->pages()[static_cast<size_t>(page)]);
    host.advance(0.5);
    return album->backPanel();
  }
  // Lets the loading thread finish everything queued.
  void waitForLoader() {
    ASSERT_TRUE(album->loader());
    const bool idle = core::RunLoop::main().runUntil([&] { return album->loader()->isIdle(); }, 20);
    ASSERT_TRUE(idle) << "the loader did not finish";
    host.runPending();
  }
  std::vector<int> range(int first, int last) {
    std::vector<int> pages;
    for (int i = first; i <= last; ++i) pages.push_back(i);
    return pages;
  }

  host::HeadlessHost host{2, static_cast<double>(screenHeight())};
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::ViewController> root;
  std::shared_ptr<quilt::AlbumController> album;
  std::shared_ptr<RecordingAlbumDelegate> delegate = std::make_shared<RecordingAlbumDelegate>();
};

}  // namespace shell_test
